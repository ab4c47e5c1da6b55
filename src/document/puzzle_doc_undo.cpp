// CPuzzleDoc's undo history: whole-model states in the native serialization, at most 100.
#include "formats/native_format.h"
#include "document/puzzle_doc.h"

namespace quadrill {

// The native file of the model alone (style, summary and achievements are not undone),
// followed by one byte for hintRowsNext. A model the writer refuses leaves only that byte.
std::vector<uint8_t> CPuzzleDoc::undoState() const {
  PuzzleFileData d;
  d.model = static_cast<const PuzzleModel &>(*this);
  std::vector<uint8_t> bytes;
  std::string error;
  if (!WriteNativePuzzle(d, bytes, error)) bytes.clear();
  bytes.push_back(hintRowsNext ? 1 : 0);
  return bytes;
}

void CPuzzleDoc::restoreUndoState(const std::vector<uint8_t> &state) {
  if (state.empty()) return;
  hintRowsNext = state.back() != 0;
  PuzzleFileData d;
  std::string error;
  if (state.size() == 1 || !ReadNativePuzzle(std::vector<uint8_t>(state.begin(), state.end() - 1), d, error)) return;
  PuzzleModel &m = d.model;
  rowLines = std::move(m.rowLines);
  colLines = std::move(m.colLines);
  rowClueSlots = m.rowClueSlots;
  colClueSlots = m.colClueSlots;
  grid = std::move(m.grid);
  width = m.width;
  height = m.height;
  knownCells = m.knownCells;
  solvingMode = m.solvingMode;
  variants = std::move(m.variants);
  snapshot = std::move(m.snapshot);
  rowErrors = m.rowErrors;
  colErrors = m.colErrors;
  solvedPercent = m.solvedPercent;
  PuzzleModel::SetProgress(m.Progress());
}

void CPuzzleDoc::pushUndoState() {
  undo_.erase(undo_.begin() + (undoPos_ + 1), undo_.end());
  if (undo_.size() >= kMaxUndoStates) {
    undo_.pop_front();
    --undoPos_;
  }
  fileKind = FileKind::Native;
  undo_.push_back(undoState());
  undoPos_ = static_cast<int>(undo_.size()) - 1;
}

bool CPuzzleDoc::canUndo() const {
  return !undo_.empty() && undoPos_ >= 0 && !solverRunning_ && !timerPaused;
}

bool CPuzzleDoc::canRedo() const {
  const int last = static_cast<int>(undo_.size()) - 1;
  return undo_.size() >= 2 && !solverRunning_ && !timerPaused && undoPos_ != last && undoPos_ + 1 != last;
}

bool CPuzzleDoc::undo() {
  if (!canUndo()) return false;
  for (DocView *v : views_) v->CancelToolOperation();
  if (undoPos_ == static_cast<int>(undo_.size()) - 1) {
    // The state being left goes into the history too, so that redo can come back to it.
    pushUndoState();
    --undoPos_;
  }
  restoreUndoState(undo_[static_cast<size_t>(undoPos_)]);
  --undoPos_;
  setModified();
  updateAllViews();
  updateTitle();
  return true;
}

bool CPuzzleDoc::redo() {
  if (!canRedo()) return false;
  for (DocView *v : views_) v->CancelToolOperation();
  ++undoPos_;
  restoreUndoState(undo_[static_cast<size_t>(undoPos_) + 1]);
  setModified();
  updateAllViews();
  updateTitle();
  return true;
}

void CPuzzleDoc::clearUndo() {
  undo_.clear();
  undoPos_ = -1;
}

}  // namespace quadrill
