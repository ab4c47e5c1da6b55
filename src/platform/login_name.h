// Who runs the program: the login name that new puzzles and converted files name as their author.
#pragma once

#include <string>

namespace quadrill {

// The environment's USER or LOGNAME when one names someone, else the account's name (a
// program started without a login shell may have neither variable); empty when none.
std::string LoginName();

}  // namespace quadrill
