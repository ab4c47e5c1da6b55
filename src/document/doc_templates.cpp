// The puzzle templates from their document strings, filter strings, prompt folders and new puzzles.
#include "document/doc_templates.h"

#include "common/strings.h"
#include "document/puzzle_doc.h"
#include "formats/file_formats.h"

namespace quadrill {

namespace {

std::vector<std::string> SplitFields(std::string_view text) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    fields.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  fields.resize(7);
  return fields;
}

std::string Entry(const CPuzzleDocTemplate &t) {
  return t.filterName + "|" + t.filterExtension + "|";
}

}  // namespace

CPuzzleDocTemplate MakeTemplate(const FileFormat &format) {
  CPuzzleDocTemplate t;
  t.resourceId = format.templateString ? static_cast<int>(*format.templateString) : 0;
  t.fileKind = format.kind;
  t.formatIndex = format.registrationIndex;
  const std::vector<std::string> f = SplitFields(format.templateString ? Str(*format.templateString) : "");
  t.windowTitle = f[0];
  t.docName = f[1];
  t.fileNewName = f[2];
  t.filterName = f[3];
  t.filterExtension = f[4];
  t.fileTypeId = f[5];
  t.fileTypeName = f[6];
  return t;
}

const std::vector<CPuzzleDocTemplate> &PuzzleTemplates() {
  static const std::vector<CPuzzleDocTemplate> templates = [] {
    std::vector<CPuzzleDocTemplate> all;
    for (const FileFormat &format : FileFormats())
      if (format.templateString) all.push_back(MakeTemplate(format));
    return all;
  }();
  return templates;
}

const CPuzzleDocTemplate *TemplateForExtension(const std::vector<CPuzzleDocTemplate> &templates,
                                               std::string_view extension) {
  for (const auto &t : templates)
    if (!t.filterExtension.empty() && t.filterExtension == extension) return &t;
  return nullptr;
}

std::string BuildFilterString(const std::vector<CPuzzleDocTemplate> &templates, bool open,
                              const CPuzzleDocTemplate *saveTemplate, std::string &defaultExtension) {
  std::string filter;
  defaultExtension.clear();
  if (open) {
    filter += std::string(Str(StrId::AllPuzzleFormats)) + "|";
    bool first = true;
    for (const auto &t : templates) {
      if (t.filterExtension.empty()) continue;
      if (!first) filter += ";";
      filter += t.filterExtension;
      first = false;
    }
    filter += "|";
  }
  for (const auto &t : templates) {
    if (!open && !saveTemplate && t.fileKind != FileKind::Native) continue;
    if (defaultExtension.empty() && t.filterExtension.size() > 1) defaultExtension = t.filterExtension.substr(1);
    filter += Entry(t);
  }
  filter += std::string(Str(StrId::AllFilesFilter)) + "|" + ".*" + "||";
  return filter;
}

std::string ProposedFileName(const std::string &title) {
  std::string name = title.substr(0, title.find_first_of(" #%;/\\"));
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

std::string InitialFolder(std::string &name, const std::string &remembered, const std::string &dataFolder) {
  const size_t slash = name.find_last_of('/');
  if (slash != std::string::npos) {
    std::string folder = slash == 0 ? "/" : name.substr(0, slash);
    name.erase(0, slash + 1);
    return folder;
  }
  if (!remembered.empty()) return remembered;
  return dataFolder + "/" + std::string(Str(StrId::PuzzlesFolder));
}

// --- CPuzzleDocManager ---------------------------------------------------------------------

CPuzzleDocManager::CPuzzleDocManager(std::vector<CPuzzleDocTemplate> templates) : templates_(std::move(templates)) {}

const CPuzzleDocTemplate *CPuzzleDocManager::templateForKind(FileKind kind) const {
  for (const auto &t : templates_)
    if (t.fileKind == kind) return &t;
  return nullptr;
}

bool CPuzzleDocManager::promptFileName(DocumentUi &ui, DocEnvironment &env, std::string &name,
                                       std::optional<StrId> title, bool open, const CPuzzleDocTemplate *tmpl) {
  DocOptions options = env.Options();
  FilePromptDialog dialog;
  if (title) dialog.caption = std::string(Str(*title));
  dialog.fileName = name;
  dialog.initialFolder = InitialFolder(dialog.fileName, env.InitialDir(), env.DataFolder());
  dialog.filter = BuildFilterString(templates_, open, tmpl, dialog.defaultExtension);
  dialog.filterIndex = open ? openFilterIndex : saveFilterIndex;
  dialog.open = open;
  dialog.hideReadOnly = true;
  dialog.pathMustExist = true;
  dialog.fileMustExist = open;
  dialog.sortColumn = options.browserSortColumn;
  dialog.sortAscending = options.browserSortAscending;
  dialog.openInGameMode = options.openInGameMode;
  const bool chosen = ui.PromptFileName(dialog);
  if (dialog.sortColumn != options.browserSortColumn || dialog.sortAscending != options.browserSortAscending ||
      dialog.openInGameMode != options.openInGameMode) {
    options.browserSortColumn = dialog.sortColumn;
    options.browserSortAscending = dialog.sortAscending;
    options.openInGameMode = dialog.openInGameMode;
    env.SetOptions(options);
  }
  if (!chosen) return false;
  name = dialog.fileName;
  const size_t slash = name.find_last_of('/');
  if (slash != std::string::npos) env.SetInitialDir(slash == 0 ? "/" : name.substr(0, slash));
  (open ? openFilterIndex : saveFilterIndex) = dialog.filterIndex;
  return true;
}

std::unique_ptr<CPuzzleDoc> CPuzzleDocManager::newFile(const DocServices &services,
                                                       std::optional<NewPuzzleStart> &start) {
  start.reset();
  if (templates_.empty()) {
    services.ui.CannotCreateDocument();
    return nullptr;
  }
  DocServices own = services;
  own.manager = this;
  auto doc = std::make_unique<CPuzzleDoc>(own, templates_.front().fileKind);
  doc->newDocument();
  DocOptions options = services.env.Options();
  if (!options.chooseModeForNewPuzzle) return doc;
  NewPuzzleDialog dialog;
  dialog.showAgain = options.chooseModeForNewPuzzle;
  start = services.ui.ChooseNewPuzzleStart(dialog);
  if (!start) return doc;
  if (dialog.showAgain != options.chooseModeForNewPuzzle) {
    options.chooseModeForNewPuzzle = dialog.showAgain;
    services.env.SetOptions(options);
  }
  if (*start == NewPuzzleStart::EnterClues)
    doc->enterNumbersEditing();
  else
    doc->enterPictureEditing();
  return doc;
}

}  // namespace quadrill
