// The shipped sample puzzles: their text pictures, and the puzzle file each one becomes.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "formats/puzzle_file.h"

namespace quadrill {

// A puzzle drawn as text. The file holds "key: value" lines, an empty line, then one line
// per row: '.' a white cell, '#' or '0' black, '1'-'9' and 'a'-'e' that palette entry.
// Keys: "title" (required, UTF-8), "author", and "colour N #rrggbb" lines that set palette
// entry N (1-14) when the default one does not suit the picture.
struct SamplePicture {
  std::string title;
  std::string author = "Quadrill";
  std::vector<std::string> rows;
  std::array<uint32_t, kPaletteSize> palette = kDefaultPalette;
};

// False with a one-line reason in `error` for a malformed text or a picture outside the
// model's sizes.
bool ParseSamplePicture(std::string_view text, SamplePicture &out, std::string &error);

// The model with the picture in its grid and the clues computed from it, and the summary
// with the title and the author.
PuzzleFileData MakeSamplePuzzle(const SamplePicture &picture);

// "07-boat.txt" with the title T is shipped as "07 T.jcd": the number keeps
// the order from easy to hard in a listing sorted by name.
std::string SampleFileName(const std::string &sourceName, const SamplePicture &picture);

}  // namespace quadrill
