// The error line of quadrill-cli.
#include "cli/cli_output.h"

#include <iostream>

#include "common/printable_text.h"

namespace quadrill {

int Fail(int code, const std::string &file, const std::string &reason) {
  std::cerr << "quadrill-cli: " << (file.empty() ? "" : PrintableText(file) + ": ") << PrintableText(reason) << "\n";
  return code;
}

}  // namespace quadrill
