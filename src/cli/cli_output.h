// What every command of quadrill-cli shares: the exit codes and the one-line error.
#pragma once

#include <string>

namespace quadrill {

constexpr int kExitOk = 0;
constexpr int kExitRefused = 1;
constexpr int kExitBadInput = 2;

// One line on standard error. The file name and the reason may hold outside text (a name with
// a newline or an escape sequence, an argument as typed), so control characters are shown
// escaped and the line stays one line. Returns `code`.
int Fail(int code, const std::string &file, const std::string &reason);

}  // namespace quadrill
