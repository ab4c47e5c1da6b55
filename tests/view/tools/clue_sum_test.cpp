// The sum text of a span of clues against a count made from the reading-order clues.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/tools/clue_sum.h"

using namespace quadrill;

namespace {

// Clues in reading order as {number, colour}.
ClueLine Line(const std::vector<std::pair<int, int>> &clues) {
  ClueLine line;
  for (auto [n, c] : clues) line.clues.push_back({n, static_cast<uint8_t>(c), false});
  return line;
}

}  // namespace

TEST(ClueSum, ByTable) {
  struct Case {
    std::vector<std::pair<int, int>> clues;
    int k0, k1;
    std::string text;
  } cases[] = {
      // The clues 3, 1, 2 of a black-and-white row, from the 3 (farthest) to the 2.
      {{{3, 0}, {1, 0}, {2, 0}}, 2, 0, "3+(1)+1+(1)+2=8"},
      {{{3, 0}, {1, 0}, {2, 0}}, 0, 2, "3+(1)+1+(1)+2=8"},
      {{{3, 0}, {1, 0}, {2, 0}}, 1, 0, "1+(1)+2=4"},
      {{{3, 0}, {1, 0}, {2, 0}}, 1, 1, "1=1"},
      // Different colours need no gap between them.
      {{{2, 4}, {2, 0}, {2, 0}}, 2, 0, "2+2+(1)+2=7"},
      // Eight clues still spell out; nine take the short form.
      {{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}},
       7,
       0,
       "1+(1)+2+(1)+3+(1)+4+(1)+5+(1)+6+(1)+7+(1)+8=43"},
      {{{9, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}}, 0, 8, "9+...+8=53"},
      {{{9, 1}, {1, 0}, {2, 1}, {3, 0}, {4, 1}, {5, 0}, {6, 1}, {7, 0}, {8, 1}}, 8, 0, "9+...+8=45"},
      // A position outside the line gives no text.
      {{{3, 0}}, 0, 1, ""},
      {{{3, 0}}, -1, 0, ""},
  };
  for (const Case &c : cases) EXPECT_EQ(ClueSumText(Line(c.clues), c.k0, c.k1), c.text) << c.text;
}
