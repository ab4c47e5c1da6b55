// The small puzzles of the rules dialog's test pages, given as pictures, and how a model is made from one.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "model/puzzle_model.h"

namespace quadrill {

enum class ExampleId { T1, T2, T3, C1, C2 };

// A picture, row 0 at the top: '.' empty, 'X' black (0), 'G' grey (1), 'R' red (4), 'B' blue (12).
struct ExamplePuzzle {
  ExampleId id;
  std::string_view name;
  int width = 0;
  int height = 0;
  int rowClueSlots = 0;
  int colClueSlots = 0;
  std::vector<std::string_view> rows;
};

// T1, T2, T3, C1, C2 in this order.
std::span<const ExamplePuzzle> ExamplePuzzles();
const ExamplePuzzle &GetExamplePuzzle(ExampleId id);

// The palette index a picture letter stands for; 15 (white) for '.' and anything unknown.
uint8_t ExampleCellColour(char letter);

// Paints the picture into the model's grid (made all white first when there is none); the
// model has the puzzle's size already.
void PaintExamplePicture(PuzzleModel &model, const ExamplePuzzle &puzzle);
// The model side of making an example: the size and the clue areas, the picture painted and the
// clues computed from it. The model is in picture mode afterwards.
void SetUpExampleModel(PuzzleModel &model, const ExamplePuzzle &puzzle);

}  // namespace quadrill
