// quadrill-cli render: the puzzle's picture in the format the output's extension names.
#pragma once

#include <string>
#include <vector>

namespace quadrill {

// render FILE OUT [--zoom PCT] [--solution]; returns the exit code.
int RenderCommand(const std::vector<std::string> &args);

// Whether the picture `render` is asked for (PNG, PDF) is drawn through Qt; the others, and
// every error in the arguments, are the plain tool's.
bool RenderNeedsQt(const std::vector<std::string> &args);

}  // namespace quadrill
