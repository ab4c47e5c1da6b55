// A table of the errno values file operations meet, with their texts from the string table.
#include "common/system_error_text.h"

#include <cerrno>
#include <utility>

#include "common/format_text.h"
#include "common/strings.h"

namespace quadrill {

std::string SystemErrorText(int code) {
  static constexpr std::pair<int, StrId> kTexts[] = {
      {EPERM, StrId::ErrnoEperm},
      {ENOENT, StrId::ErrnoEnoent},
      {EINTR, StrId::ErrnoEintr},
      {EIO, StrId::ErrnoEio},
      {ENXIO, StrId::ErrnoEnxio},
      {EBADF, StrId::ErrnoEbadf},
      {ENOMEM, StrId::ErrnoEnomem},
      {EACCES, StrId::ErrnoEacces},
      {EBUSY, StrId::ErrnoEbusy},
      {EEXIST, StrId::ErrnoEexist},
      {EXDEV, StrId::ErrnoExdev},
      {ENODEV, StrId::ErrnoEnodev},
      {ENOTDIR, StrId::ErrnoEnotdir},
      {EISDIR, StrId::ErrnoEisdir},
      {EINVAL, StrId::ErrnoEinval},
      {ENFILE, StrId::ErrnoEnfile},
      {EMFILE, StrId::ErrnoEmfile},
      {ETXTBSY, StrId::ErrnoEtxtbsy},
      {EFBIG, StrId::ErrnoEfbig},
      {ENOSPC, StrId::ErrnoEnospc},
      {ESPIPE, StrId::ErrnoEspipe},
      {EROFS, StrId::ErrnoErofs},
      {EMLINK, StrId::ErrnoEmlink},
      {EPIPE, StrId::ErrnoEpipe},
      {ENAMETOOLONG, StrId::ErrnoEnametoolong},
      {ENOTEMPTY, StrId::ErrnoEnotempty},
      {ELOOP, StrId::ErrnoEloop},
      {EDQUOT, StrId::ErrnoEdquot},
      {ESTALE, StrId::ErrnoEstale},
      {EOVERFLOW, StrId::ErrnoEoverflow},
      {ENOTSUP, StrId::ErrnoEnotsup},
  };
  for (const auto &[value, text] : kTexts)
    if (value == code) return std::string(Str(text));
  return FormatStr(StrId::ErrnoOther, {code});
}

}  // namespace quadrill
