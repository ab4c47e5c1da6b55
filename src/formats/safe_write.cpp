// The safe write over POSIX calls: O_EXCL temporary file, fsync, rename, fsync of the folder, clean-up on failure.
#include "formats/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string_view>

#include "common/format_text.h"
#include "common/printable_text.h"
#include "common/strings.h"
#include "common/system_error_text.h"

namespace quadrill {

namespace fs = std::filesystem;

namespace {

class SystemOps : public FileWriteOps {
 public:
  int CreateNew(const std::string &path, unsigned mode) override {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
  }
  bool Write(int fd, const uint8_t *data, size_t size) override {
    while (size > 0) {
      const ssize_t n = ::write(fd, data, size);
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      data += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  }
  bool Sync(int fd) override { return ::fsync(fd) == 0; }
  bool Close(int fd) override { return ::close(fd) == 0; }
  bool Rename(const std::string &from, const std::string &to) override {
    return ::rename(from.c_str(), to.c_str()) == 0;
  }
  void Remove(const std::string &path) override { ::unlink(path.c_str()); }
  bool SyncFolder(const std::string &folder) override {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    const bool synced = ::fsync(dir) == 0;
    ::close(dir);
    return synced;
  }
};

std::string Reason(std::string what, int code) {
  return code != 0 ? what + ": " + SystemErrorText(code) : what;
}

// Where a write to `path` lands: the path itself, or, through any chain of symbolic
// links, the path the last link names, whether or not a file is there yet (an editor
// writes through a dangling link and creates its target). Nothing when the links go
// round in a circle or deeper than the system would follow them.
std::optional<fs::path> FinalTarget(const fs::path &path) {
  fs::path target = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(target, ec))) return target;
    const fs::path next = fs::read_symlink(target, ec);
    if (ec) return std::nullopt;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return std::nullopt;
}

// The temporary file's name: hidden, in the same folder, and short enough for any file
// name the folder accepts (a name may be up to 255 bytes; the temporary keeps only the
// first bytes of it, cut at a whole UTF-8 character).
std::string TemporaryName(const std::string &name, const char *suffix) {
  size_t keep = std::min<size_t>(name.size(), 32);
  while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  return "." + name.substr(0, keep) + "." + suffix + ".tmp";
}

}  // namespace

std::string PrintablePath(const std::string &path) {
  return PrintableText(path);
}

FileWriteOps &SystemFileWriteOps() {
  static SystemOps ops;
  return ops;
}

bool WriteFileSafely(const std::string &path, const std::vector<uint8_t> &bytes, std::string &error,
                     FileWriteOps &ops) {
  const std::string shown = PrintablePath(path);
  // The rename replaces the final target, so that a link stays a link.
  const std::optional<fs::path> final = FinalTarget(fs::path(path));
  if (!final) {
    error = FormatStr(StrId::SafeWriteLinkLoop, {shown});
    return false;
  }
  const fs::path &target = *final;
  // A new file gets the usual permissions (less the umask); a replaced one keeps its own.
  unsigned mode = 0666;
  struct stat old {};
  const bool exists = ::lstat(target.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) {
    error = FormatStr(StrId::SafeWriteIsFolder, {shown});
    return false;
  }
  // A pipe, a device or a socket is no file to replace: the rename would put a regular
  // file in its place.
  if (exists && !S_ISREG(old.st_mode)) {
    error = FormatStr(StrId::SafeWriteNotRegular, {shown});
    return false;
  }
  if (exists) mode = old.st_mode & 07777;
  // Renaming would replace even a read-only file (and the superuser writes any file);
  // such a file is meant to stay.
  if (exists && (mode & 0222) == 0) {
    error = FormatStr(StrId::SafeWriteReadOnly, {shown});
    return false;
  }

  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::random_device random;
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    temporary = (folder / TemporaryName(target.filename().string(), suffix)).string();
    fd = ops.CreateNew(temporary, mode);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    const int code = errno;
    error = Reason(FormatStr(StrId::SafeWriteNoTemporary, {PrintablePath(folder.string())}), code);
    return false;
  }
  if (exists) static_cast<void>(::fchmod(fd, static_cast<mode_t>(mode)));  // the umask may have narrowed it

  std::optional<StrId> failed;
  int why = 0;
  auto fail = [&](StrId what) {
    if (!failed) {
      failed = what;
      why = errno;
    }
  };
  errno = 0;
  if (!ops.Write(fd, bytes.data(), bytes.size()))
    fail(StrId::SafeWriteWriteFailed);
  else if (!ops.Sync(fd))
    fail(StrId::SafeWriteSyncFailed);
  if (!ops.Close(fd)) fail(StrId::SafeWriteCloseFailed);
  if (!failed && !ops.Rename(temporary, target.string())) fail(StrId::SafeWriteRenameFailed);
  if (failed) {
    ops.Remove(temporary);
    error = Reason(std::string(Str(*failed)), why);
    return false;
  }
  // The rename itself reaches the disk with the folder's entry. The file is replaced by
  // now, so a folder that cannot be flushed does not make the save a failure.
  static_cast<void>(ops.SyncFolder(folder.string()));
  return true;
}

}  // namespace quadrill
