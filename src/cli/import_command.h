// quadrill-cli import: a picture file turned into a puzzle, as the program's import wizard does.
#pragma once

#include <string>
#include <vector>

namespace quadrill {

// import IMAGE OUT [--width W] [--height H] [--colour] [--brightness B]; returns the exit code.
int ImportCommand(const std::vector<std::string> &args);

}  // namespace quadrill
