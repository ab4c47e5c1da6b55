// Document templates of the eight puzzle kinds, the prompts' filter strings, and the document manager.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/doc_options.h"
#include "document/document_ui.h"
#include "formats/puzzle_file.h"

namespace quadrill {

class CPuzzleDoc;
struct FileFormat;
struct DocServices;

// One template per file kind. The document string (resources 129-136) holds seven
// fields separated by newlines; they are kept here split.
struct CPuzzleDocTemplate {
  int resourceId = 0;
  FileKind fileKind = FileKind::Native;
  int32_t formatIndex = 0;  // the file-type flag in the options' registerFileTypes
  int32_t solvingMenuId = 404;
  std::string windowTitle, docName, fileNewName, filterName, filterExtension, fileTypeId, fileTypeName;
};

// The template of a format from its document string (empty fields for a format without one).
CPuzzleDocTemplate MakeTemplate(const FileFormat &format);
// The templates of the formats that have one, in the table's order (the .de template last).
const std::vector<CPuzzleDocTemplate> &PuzzleTemplates();
// The first template whose filter extension equals `extension` (with its dot), compared
// case-sensitively; null when none does.
const CPuzzleDocTemplate *TemplateForExtension(const std::vector<CPuzzleDocTemplate> &templates,
                                               std::string_view extension);

// The prompts' filter: pairs of "name|pattern|" ending in "Все файлы (*.*)|.*||". An open
// prompt starts with every format at once; a save prompt offers the native entry only
// without a template, and every template's entry with one. `defaultExtension` receives
// the first template entry's extension without the dot.
std::string BuildFilterString(const std::vector<CPuzzleDocTemplate> &templates, bool open,
                              const CPuzzleDocTemplate *saveTemplate, std::string &defaultExtension);

// The name Save As proposes from a title: cut at the first of " #%;/\", then the extension.
std::string ProposedFileName(const std::string &title);
// Where a prompt starts: the folder part of `name` when it has one (`name` keeps only
// its file part), else the remembered folder, else the shipped puzzles' folder.
std::string InitialFolder(std::string &name, const std::string &remembered, const std::string &dataFolder);

class CPuzzleDocManager {
 public:
  explicit CPuzzleDocManager(std::vector<CPuzzleDocTemplate> templates = PuzzleTemplates());

  const std::vector<CPuzzleDocTemplate> &templates() const { return templates_; }
  // None for the kinds that have no template.
  const CPuzzleDocTemplate *templateForKind(FileKind kind) const;

  // Runs the puzzle browser as the open or save prompt; on OK `name` is the chosen path
  // and its folder and the filter index are remembered. The browser's sort order is
  // taken back whether or not it was confirmed. Without `title` the prompt has no caption of its own.
  bool promptFileName(DocumentUi &ui, DocEnvironment &env, std::string &name, std::optional<StrId> title, bool open,
                      const CPuzzleDocTemplate *tmpl);

  // A new puzzle from the first template: CannotCreateDocument without templates. With the option, the
  // "Новый кроссворд" dialog chooses how it starts; the document is put in picture or
  // clue editing accordingly, and `start` tells the caller (who runs the picture import
  // for ImportPicture).
  std::unique_ptr<CPuzzleDoc> newFile(const DocServices &services, std::optional<NewPuzzleStart> &start);

  int32_t openFilterIndex = 0;
  int32_t saveFilterIndex = 0;

 private:
  std::vector<CPuzzleDocTemplate> templates_;
};

}  // namespace quadrill
