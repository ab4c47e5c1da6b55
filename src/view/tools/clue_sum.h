// The sum text of a clue span: how many cells the clues between two of one line need at least.
#pragma once

#include <string>

#include "model/puzzle_model.h"

namespace quadrill {

// The clues at positions k0 and k1 (counted from the grid) and all between them, in
// reading order, with "(1)+" for each gap a colour repeat forces: "3+(1)+1+(1)+2=8".
// More than eight clues take the short form "3+...+2=8". Empty when a position is
// outside the line.
std::string ClueSumText(const ClueLine &line, int k0, int k1);

}  // namespace quadrill
