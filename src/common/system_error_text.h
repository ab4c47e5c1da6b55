// The system's error codes (errno) in the interface's language.
#pragma once

#include <string>

namespace quadrill {

// The reason an errno value names, in Russian: the common file-system causes have their
// own text, any other code is "системная ошибка N".
std::string SystemErrorText(int code);

}  // namespace quadrill
