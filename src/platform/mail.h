// Handing a file to the desktop's mail program as an attachment.
#pragma once

#include <string>

namespace quadrill {

// Starts a new mail with the file attached through xdg-email (never through a shell).
// False with the reason when the file is missing or the mail program could not start.
bool SendFileByMail(const std::string &path, std::string &error);

}  // namespace quadrill
