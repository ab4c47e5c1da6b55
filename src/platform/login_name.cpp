// The login name from the environment or the password database.
#include "platform/login_name.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace quadrill {

std::string LoginName() {
  for (const char *variable : {"USER", "LOGNAME"})
    if (const char *name = std::getenv(variable); name && *name) return name;
  if (const passwd *account = getpwuid(getuid()); account && account->pw_name) return account->pw_name;
  return {};
}

}  // namespace quadrill
