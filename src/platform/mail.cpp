// xdg-email with an absolute path, so that no file name can read as an option.
#include "platform/mail.h"

#include <filesystem>
#include <vector>

#include "common/format_text.h"
#include "common/strings.h"
#include "platform/file_types.h"

namespace quadrill {

bool SendFileByMail(const std::string &path, std::string &error) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (ec || !std::filesystem::is_regular_file(absolute, ec)) {
    error = FormatText(Str(StrId::MailFileNotFound), {path});
    return false;
  }
  if (!RunFromPath("xdg-email", {"--attach", absolute.string()})) {
    error = Str(StrId::MailCannotStart);
    return false;
  }
  return true;
}

}  // namespace quadrill
