// The example puzzles' pictures: three black-and-white ones for the first test page, two colour ones for the second.
#include "tutorial/example_puzzles.h"

#include <stdexcept>

namespace quadrill {

namespace {

// Keeps the built-in pictures in one table and turns them into puzzle models. SetUpExampleModel
// takes the full path: it sizes the model, paints the picture letter by letter through
// ExampleCellColour and has the model compute its clues from the cells. The table is built on
// first use and lives until the program ends, so the references and spans handed out stay valid.
const std::vector<ExamplePuzzle> &Table() {
  static const std::vector<ExamplePuzzle> table = {
      {ExampleId::T1, "T1", 3, 3, 2, 1, {"XXX", "X.X", "..X"}},
      {ExampleId::T2, "T2", 7, 6, 3, 2, {".XXXXX.", "XX.X.XX", "...X...", "...X...", "...X...", "..XX..."}},
      {ExampleId::T3, "T3", 7, 7, 2, 2,
       {"...XX..", "...XXX.", "...XX..", "...X...", "XX...XX", ".XXXXX.", "..XXXX."}},
      {ExampleId::C1, "C1", 4, 4, 3, 2, {".BB.", "BBBB", "B..B", "BRRB"}},
      {ExampleId::C2, "C2", 8, 6, 5, 4,
       {"BBBBB...", "B.GGGB..", "B.XXXXB.", "B......B", "BXXBBXXB", ".XX..XX."}},
  };
  return table;
}

}  // namespace

std::span<const ExamplePuzzle> ExamplePuzzles() {
  return Table();
}

const ExamplePuzzle &GetExamplePuzzle(ExampleId id) {
  for (const ExamplePuzzle &p : Table())
    if (p.id == id) return p;
  throw std::out_of_range("no such example puzzle");
}

uint8_t ExampleCellColour(char letter) {
  switch (letter) {
    case 'X':
      return 0;
    case 'G':
      return 1;
    case 'R':
      return 4;
    case 'B':
      return 12;
    default:
      return 15;
  }
}

void PaintExamplePicture(PuzzleModel &model, const ExamplePuzzle &puzzle) {
  model.GetGrid(true);
  // Both sizes bound the loops, so a smaller model takes only the top-left part of the picture.
  // The row strings must cover the declared width and height, as indexing them is unchecked.
  for (int r = 0; r < puzzle.height && r < model.height; ++r)
    for (int c = 0; c < puzzle.width && c < model.width; ++c)
      model.Cell(r, c) = ExampleCellColour(puzzle.rows[static_cast<size_t>(r)][static_cast<size_t>(c)]);
}

void SetUpExampleModel(PuzzleModel &model, const ExamplePuzzle &puzzle) {
  model.Resize(puzzle.width, puzzle.height);
  // The slots are the longest clue lists: the rows of T1 read 3, 1 1 and 1, its columns 2, 1 and
  // 3, hence 2 and 1.
  model.SetClueAreaSizes(puzzle.rowClueSlots, puzzle.colClueSlots);
  PaintExamplePicture(model, puzzle);
  model.ComputeCluesFromPicture();
}

}  // namespace quadrill
