// The native .jcd puzzle file: a compound file with "Contents" and the summary stream.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/puzzle_file.h"

namespace quadrill {

// Reads a .jcd file (or a plain "Contents" stream). On failure returns false with
// the user-facing message in `error`, the reason after it in parentheses (a sector chain
// that loops, data that end early, a width out of range), and leaves `out` untouched. `versionNotice`, when
// given, tells whether the failure calls for the notice NewerVersionNotice first.
bool ReadNativePuzzle(const std::vector<uint8_t> &bytes, PuzzleFileData &out, std::string &error,
                      bool *versionNotice = nullptr);
// Writes a compound file holding "Contents" (version 5) and the summary stream. On
// failure `error` is the message of a failed save with the reason in parentheses.
bool WriteNativePuzzle(PuzzleFileData &data, std::vector<uint8_t> &bytes, std::string &error);
// Whether the bytes start with the compound file signature.
bool IsCompoundFile(const std::vector<uint8_t> &bytes);

}  // namespace quadrill
