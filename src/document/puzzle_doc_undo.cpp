// CPuzzleDoc's undo history: states of the whole model in its own serialised form, at most 100.
#include "document/puzzle_doc.h"
#include "model/model_state.h"

namespace quadrill {

// The model's own state (style, summary and achievements are not undone), followed by
// one byte for hintRowsNext.
std::vector<uint8_t> CPuzzleDoc::undoState() const {
  std::vector<uint8_t> bytes = SerializeModelState(model_);
  bytes.push_back(hintRowsNext ? 1 : 0);
  return bytes;
}

void CPuzzleDoc::restoreUndoState(const std::vector<uint8_t> &state) {
  if (state.empty()) return;
  if (RestoreModelState(std::span(state).first(state.size() - 1), model_)) hintRowsNext = state.back() != 0;
}

// The file kind stays: an edit does not decide the format the puzzle is saved in.
void CPuzzleDoc::pushUndoState() { undo_.Push(undoState()); }

bool CPuzzleDoc::canUndo() const { return undo_.CanUndo() && !solverRunning_ && !clock_.Paused(); }

bool CPuzzleDoc::canRedo() const { return undo_.CanRedo() && !solverRunning_ && !clock_.Paused(); }

bool CPuzzleDoc::undo() {
  if (!canUndo()) return false;
  for (DocView *v : views_) v->CancelToolOperation();
  if (undo_.AtLast()) {
    // The state being left goes into the history too, so that redo can come back to it.
    pushUndoState();
    undo_.Back();
  }
  restoreUndoState(undo_.AtPosition());
  undo_.Back();
  setModified();
  updateAllViews();
  updateTitle();
  return true;
}

bool CPuzzleDoc::redo() {
  if (!canRedo()) return false;
  for (DocView *v : views_) v->CancelToolOperation();
  undo_.Forward();
  restoreUndoState(undo_.AfterPosition());
  setModified();
  updateAllViews();
  updateTitle();
  return true;
}

void CPuzzleDoc::clearUndo() { undo_.Clear(); }

}  // namespace quadrill
