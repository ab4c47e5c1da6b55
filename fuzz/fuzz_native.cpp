// libFuzzer target: the native puzzle reader on any bytes; what it accepts must write and reread the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/native_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace quadrill;
  const std::vector<uint8_t> bytes(data, data + size);
  PuzzleFileData puzzle;
  std::string error;
  if (!ReadNativePuzzle(bytes, puzzle, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  // Every file the program writes must open again, and a second round changes nothing.
  std::vector<uint8_t> once, twice;
  if (!WriteNativePuzzle(puzzle, once, error)) __builtin_trap();
  PuzzleFileData again;
  if (!ReadNativePuzzle(once, again, error)) __builtin_trap();
  if (!WriteNativePuzzle(again, twice, error) || twice != once) __builtin_trap();
  return 0;
}
