// CPuzzleDoc files: new, open, serialize by kind, the save flow with its format check, close.
#include <algorithm>
#include <limits>

#include "common/strings.h"
#include "formats/archive.h"
#include "formats/file_formats.h"
#include "document/doc_templates.h"
#include "document/puzzle_doc.h"
#include "document/solver_control.h"

namespace quadrill {

namespace {

// The extension of the file-name part from its last dot, the dot included; empty when none.
// A dot in a folder's name is no extension.
std::string ExtensionOfName(const std::string &path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return path.substr(dot);
}

}  // namespace

void CPuzzleDoc::newDocument() {
  if (solverRunning_) StopSolve(true);
  clearUndo();
  summary = SummaryInfo{};
  summary.author = s_.env.UserName();
  summary.comments = Str(StrId::NewPuzzleComments);
  summary.created = FileTimeFromUnix(s_.env.Now());
  const auto keptPalette = model_.palette;
  model_ = PuzzleModel(options().fullAnalysisDefault);
  model_.palette = keptPalette;
  achievements.clear();
  editNumbers = guessMode = solverUsed_ = progressPending = false;
  hintRowsNext = true;
  clock_.Start(s_.env.Now());
  fileKind = FileKind::Native;
  path_.clear();
  title_ = Str(StrId::Untitled);
  modified_ = false;
  updateTitle();
  ResetVariantSelection();
  // The views draw with the resources: a new puzzle has those of the style it starts with.
  buildDrawingResources();
  updateAllViews();
}

void CPuzzleDoc::takeFileData(PuzzleFileData &&d, FileKind kind) {
  model_ = std::move(d.model);
  style = d.style;
  style.palette = model_.palette;
  clock_.RunFrom(s_.env.Now(), d.elapsedSeconds);
  achievements = std::move(d.achievements);
  if (d.hasSummary) summary = std::move(d.summary);
  fileKind = kind;
  editNumbers = guessMode = solverUsed_ = false;
}

bool CPuzzleDoc::applyDefaultStyleAfterLoad() {
  const int colours = model_.ColourCount();
  const DocOptions o = options();
  if ((colours == 2 && o.applyDefaultStyleMono) || (colours > 2 && o.applyDefaultStyleColour))
    return loadDefaultStyle();
  return false;
}

bool CPuzzleDoc::openDocument(const std::string &path) {
  if (solverRunning_) StopSolve(true);
  // The file carries neither the search option nor the variant limit, and a foreign file
  // no style: those stay the document's.
  PuzzleFileData d;
  d.style = style;
  d.model.searchEnabled = model_.searchEnabled;
  d.model.variantLimit = model_.variantLimit;
  d.model.palette = model_.palette;
  FileKind kind = fileKind;
  std::string error;
  bool newerVersion = false;
  if (!LoadPuzzleFile(path, d, kind, error, &newerVersion)) {
    if (newerVersion) s_.ui.NewerVersionNotice();
    s_.ui.ShowFileError(ExplainFileError(error, path), "");
    return false;
  }
  summary = SummaryInfo{};
  openedAt = s_.env.Now();
  if (!hasResources_) buildDrawingResources();
  takeFileData(std::move(d), kind);
  refreshMarks();
  clearUndo();
  styleIsDefault = false;
  applyDefaultStyleAfterLoad();
  buildDrawingResources();
  modified_ = false;
  progressPending = true;
  setPathName(path);
  ResetVariantSelection();
  updateAllViews();
  return true;
}

PuzzleFileData CPuzzleDoc::fileData() const {
  PuzzleFileData d;
  d.model = model_;
  d.style = style;
  d.style.palette = model_.palette;
  // The file keeps 32 bits; a clock set far off must not make every save fail.
  d.elapsedSeconds = std::clamp<int64_t>(elapsedSeconds(), 0, std::numeric_limits<int32_t>::max());
  d.achievements = achievements;
  d.summary = summary;
  d.hasSummary = true;
  return d;
}

bool CPuzzleDoc::serialize(std::vector<uint8_t> &bytes, std::string &error) {
  if (solverRunning_) StopSolve(true);
  PuzzleFileData d = fileData();
  return SavePuzzleBytes(d, fileKind, bytes, error);
}

bool CPuzzleDoc::writeFile(const std::string &path, FileKind kind) {
  if (solverRunning_) StopSolve(true);
  // The writers may adapt what they are given (a picture format takes the newest
  // variant as the grid); they work on a copy, so the document stays as it is.
  PuzzleFileData d = fileData();
  std::string error;
  if (!SavePuzzleFile(path, d, kind, error, s_.fileOps ? *s_.fileOps : SystemFileWriteOps())) {
    s_.ui.ShowFileError(ExplainFileError(error, path), "");
    return false;
  }
  return true;
}

bool CPuzzleDoc::saveDocument(const std::string &path) {
  const uint64_t previousSave = summary.lastSaved;
  const std::string previousAuthor = summary.lastAuthor;
  StampSummarySaved(summary, s_.env.Now());
  if (writeFile(path, FileKind::Native)) return true;
  summary.lastSaved = previousSave;
  summary.lastAuthor = previousAuthor;
  return false;
}

bool CPuzzleDoc::canSaveAs(FileKind kind) {
  const SaveRefusalReason refusal = SaveRefusal(model_, kind);
  if (refusal.text) s_.ui.RefuseFormat(*refusal.text, plainTitle());  // a kind that is no format is refused silently
  return !refusal.refused;
}

bool CPuzzleDoc::doSave(std::optional<std::string> path, bool replace, const std::string &proposed) {
  std::string chosen;
  if (path) {
    chosen = *path;
  } else {
    std::string name = proposed.empty() ? path_ : proposed;
    if (name.empty() && replace) name = ProposedFileName(plainTitle());
    if (!s_.manager) return false;
    const CPuzzleDocTemplate *tmpl = s_.manager->templateForKind(fileKind);
    if (!s_.manager->promptFileName(s_.ui, s_.env, name, replace ? StrId::SaveAsCaption : StrId::SaveCopyAsCaption,
                                    false, tmpl))
      return false;
    chosen = name;
  }
  const std::string extension = ExtensionOfName(chosen);
  if (extension.empty()) {
    fileKind = FileKind::Native;
  } else if (const CPuzzleDocTemplate *t = TemplateForExtension(PuzzleTemplates(), extension)) {
    fileKind = t->fileKind;
  }
  if (!canSaveAs(fileKind)) return false;
  // A failed write leaves the target untouched and removes its temporary file, so there
  // is nothing left to delete here.
  const bool ok = fileKind == FileKind::Native ? saveDocument(chosen) : writeFile(chosen, fileKind);
  if (!ok) return false;
  if (replace) {
    modified_ = false;
    setPathName(chosen);
  }
  return true;
}

bool CPuzzleDoc::saveCommand(std::optional<std::string> path, bool replace, const std::string &proposed) {
  const bool pauseHere = model_.solvingMode && !clock_.Paused() && !solverRunning_;
  if (pauseHere) toggleTimerPause();
  setTitle(plainTitle());
  const bool ok = doSave(std::move(path), replace, proposed);
  updateTitle();
  if (pauseHere) toggleTimerPause();
  return ok;
}

bool CPuzzleDoc::save() {
  return saveCommand(path_.empty() ? std::nullopt : std::optional(path_), true);
}

bool CPuzzleDoc::saveKeepingBestTimes() {
  const FileFormat *format = FormatOf(fileKind);
  if (!format || !format->save.dropsBestTimes) return save();
  const size_t slash = path_.find_last_of('/');
  const size_t dot = path_.find_last_of('.');
  const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path_.substr(0, dot)
                                                                                                   : path_;
  return saveCommand(std::nullopt, true, stem + "." + FormatOf(FileKind::Native)->extension);
}

bool CPuzzleDoc::saveAs() {
  return saveCommand(std::nullopt, true);
}

bool CPuzzleDoc::saveCopyAs() {
  return saveCommand(std::nullopt, false);
}

bool CPuzzleDoc::saveModified() {
  if (!modified_) return true;
  setTitle(plainTitle());
  const Answer answer = s_.ui.AskSaveChanges(title_);
  updateTitle();
  if (answer == Answer::Cancel) return false;
  if (answer == Answer::No) return true;
  return save();
}

void CPuzzleDoc::closeDocument() {
  // A running solver is stopped without a report; a finished one's thread is joined.
  stopWorker();
  if (solverRunning_) {
    solverRunning_ = false;
    s_.solvers.Lower();
  }
  clearUndo();
  releaseDrawingResources();
}

}  // namespace quadrill
