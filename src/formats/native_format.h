// The native .jcd puzzle file: a compound file with "Contents" and the summary stream.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/puzzle_file.h"

namespace quadrill {

// The notice to show before the error when a file's version is one this program does not know.
inline constexpr const char *kNewerVersionNotice = "Чтобы открыть этот файл, необходимо обновить версию программы.";

// Reads a .jcd file (or a plain "Contents" stream). On failure returns false with
// the user-facing message in `error` and leaves `out` untouched. `versionNotice`, when
// given, tells whether the failure calls for kNewerVersionNotice first.
bool ReadNativePuzzle(const std::vector<uint8_t> &bytes, PuzzleFileData &out, std::string &error,
                      bool *versionNotice = nullptr);
// Writes a compound file holding "Contents" (version 5) and the summary stream.
bool WriteNativePuzzle(PuzzleFileData &data, std::vector<uint8_t> &bytes, std::string &error);
// Whether the bytes start with the compound file signature.
bool IsCompoundFile(const std::vector<uint8_t> &bytes);

}  // namespace quadrill
