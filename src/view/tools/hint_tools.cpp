// The row and column hint tools.
#include "view/tools/hint_tools.h"

#include "model/line_solver.h"

namespace quadrill {

void LineHintTool::OnLeftDown(int row, int col, uint8_t) {
  // A click ends measuring; the hint itself never starts a stroke.
  if (countMode) EndCountMode();
  PuzzleModel &m = Model();
  const ToolOptions o = Host().Options();
  const int line = rows_ ? row : col;
  newCells_ = 0;
  int total = 0, done = 0;
  if (!LineSolver::CheckLine(m, rows_, line, total, done, o.autoMarking, false)) {
    outcome_ = HintOutcome::Contradiction;
    return;
  }
  if (!Host().ConfirmHint()) {
    outcome_ = HintOutcome::Cancelled;
    return;
  }
  Host().AddHintPenalty();
  // The undo state must hold the grid before the hint, yet only a hint that decides something may
  // leave one: hint on the grid, and when it changed, put the old grid back just for the push.
  Grid before = m.grid;
  const int n = LineSolver::HintLine(m, rows_, line, o.guessMode);
  if (n <= 0) {
    outcome_ = n == 0 ? HintOutcome::NothingNew : HintOutcome::Contradiction;
    return;
  }
  Grid after = std::move(m.grid);
  m.grid = std::move(before);
  Host().PushUndoState();
  Host().MarkModified();
  m.grid = std::move(after);
  newCells_ = n;
  outcome_ = HintOutcome::Applied;
  LineSolver::CheckAllLines(m, o.autoMarking, false);
  m.ComputeFillPercent(true);
  m.RefreshProgress();
  Host().UpdateViews();
}

ToolCursor LineHintTool::GetCursor() const {
  if (!overGrid) return ToolCursor::None;
  return rows_ ? ToolCursor::HintRow : ToolCursor::HintColumn;
}

}  // namespace quadrill
