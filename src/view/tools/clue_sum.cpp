// The sum text shown while the value tooltip spans several clues of a line.
#include "view/tools/clue_sum.h"

#include <algorithm>

namespace quadrill {

std::string ClueSumText(const ClueLine &line, int k0, int k1) {
  const int hi = std::max(k0, k1), lo = std::min(k0, k1);
  if (lo < 0 || hi >= line.Count()) return {};
  long total = 0;
  std::string text;
  const Clue *before = nullptr;
  for (int k = hi; k >= lo; --k) {
    const Clue &clue = *line.At(k);
    if (before) text += '+';
    if (before && before->colour == clue.colour) {
      text += "(1)+";
      total += 1;
    }
    text += std::to_string(clue.number);
    total += clue.number;
    before = &clue;
  }
  if (hi - lo > 7)
    return std::to_string(line.At(hi)->number) + "+...+" + std::to_string(line.At(lo)->number) + "=" +
           std::to_string(total);
  return text + "=" + std::to_string(total);
}

}  // namespace quadrill
