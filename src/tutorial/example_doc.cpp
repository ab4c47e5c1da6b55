// The example document's completion and undo, its template, and starting an example game.
#include "tutorial/example_doc.h"

#include "model/line_solver.h"

namespace quadrill {

CPuzzleExampleDoc::CPuzzleExampleDoc(const DocServices &services, std::function<void()> solved)
    : CPuzzleDoc(services), solved_(std::move(solved)) {}

bool CPuzzleExampleDoc::checkCompletion(DocView * /*view*/) {
  PuzzleModel &m = model();
  if (!m.solvingMode || solverRunning()) return false;
  const bool autoMark = appOptions().autoMarkNumbers;
  if (!LineSolver::CheckAllLines(m, autoMark, true)) {
    LineSolver::CheckAllLines(m, autoMark, false);
    return false;
  }
  m.LeaveSolvingMode(true);
  // Leaving the game cleared the marks; a solved puzzle shows every number crossed out.
  LineSolver::CheckAllLines(m, true, false);
  updateTitle();
  updateAllViews();
  if (solved_) solved_();
  return true;
}

bool CPuzzleExampleDoc::undoMove() {
  // A solved example stays solved until it is restarted: undo would take it back into the game.
  if (!model().solvingMode || !undo()) return false;
  if (model().solvingMode) {
    model().ComputeFillPercent(true);
    updateTitle();
  }
  return true;
}

std::unique_ptr<CPuzzleExampleDoc> CPuzzleExampleDocTemplate::CreateNewDocument(const DocServices &services,
                                                                                 std::function<void()> solved) const {
  auto doc = std::make_unique<CPuzzleExampleDoc>(services, std::move(solved));
  doc->newDocument();
  return doc;
}

void FillExamplePicture(CPuzzleDoc &doc, const ExamplePuzzle &puzzle) {
  PaintExamplePicture(doc.model(), puzzle);
  doc.model().ComputeCluesFromPicture();
  doc.style.backgroundColor = 0xFFFFFF;
  doc.buildDrawingResources();
}

void StartExampleGame(CPuzzleDoc &doc, DocView *view) {
  doc.enterSolving(view);
  doc.clearUndo();
  doc.setModified(false);
}

}  // namespace quadrill
