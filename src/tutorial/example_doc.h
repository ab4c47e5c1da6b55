// CPuzzleExampleDoc and its template: a puzzle document of the test pages, solved with the picture checked, no times kept.
#pragma once

#include <functional>
#include <memory>

#include "document/puzzle_doc.h"
#include "tutorial/example_puzzles.h"

namespace quadrill {

// A puzzle document whose completion only tells the player: no time is recorded, no player
// record changes, nothing is saved. Everything else (solving mode, undo, hints, line checks)
// is the puzzle document's own.
class CPuzzleExampleDoc : public CPuzzleDoc {
 public:
  // `solved` shows the completion message ("Кроссворд решен").
  CPuzzleExampleDoc(const DocServices &services, std::function<void()> solved);

  // Strict line checks; when every line matches, solving mode ends with the grid kept as the
  // picture and the message is shown. Otherwise only the clues' marks are refreshed.
  bool checkCompletion(DocView *view) override;

  // Undo as the view's undo command does it, with the progress recounted; nothing once the
  // puzzle is solved (it waits for a restart).
  bool undoMove();

 private:
  std::function<void()> solved_;
};

// Makes the example documents, as the puzzle templates make the puzzle documents.
class CPuzzleExampleDocTemplate {
 public:
  // A fresh document ("Безымянный", 15 x 15, empty history).
  std::unique_ptr<CPuzzleExampleDoc> CreateNewDocument(const DocServices &services,
                                                       std::function<void()> solved) const;
};

// Steps of making an example that need no window: after the view exists and the model has its
// size, the picture is painted, the clues computed and the background made white.
void FillExamplePicture(CPuzzleDoc &doc, const ExamplePuzzle &puzzle);
// Then the game starts: solving mode, with the undo state of entering it removed so that undo
// cannot bring the picture back.
void StartExampleGame(CPuzzleDoc &doc, DocView *view);

}  // namespace quadrill
