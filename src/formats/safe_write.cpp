// The safe write over POSIX calls: O_EXCL temporary file, fsync, rename, and clean-up on failure.
#include "formats/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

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
};

std::string Reason(const char *what, int code) {
  return code != 0 ? std::string(what) + ": " + std::strerror(code) : std::string(what);
}

}  // namespace

FileWriteOps &SystemFileWriteOps() {
  static SystemOps ops;
  return ops;
}

bool WriteFileSafely(const std::string &path, const std::vector<uint8_t> &bytes, std::string &error,
                     FileWriteOps &ops) {
  std::error_code ec;
  fs::path target(path);
  if (fs::is_symlink(target, ec)) {
    const fs::path real = fs::weakly_canonical(target, ec);
    if (!ec) target = real;
  }
  if (fs::is_directory(target, ec)) {
    error = "это папка: " + path;
    return false;
  }
  // A new file gets the usual permissions (less the umask); a replaced one keeps its own.
  unsigned mode = 0666;
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists) mode = old.st_mode & 07777;

  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::random_device random;
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    temporary = (folder / ("." + target.filename().string() + "." + suffix + ".tmp")).string();
    fd = ops.CreateNew(temporary, mode);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = Reason(("не удалось создать временный файл в " + folder.string()).c_str(), errno);
    return false;
  }
  if (exists) static_cast<void>(::fchmod(fd, static_cast<mode_t>(mode)));  // the umask may have narrowed it

  const char *failed = nullptr;
  int why = 0;
  auto fail = [&](const char *what) {
    if (!failed) {
      failed = what;
      why = errno;
    }
  };
  errno = 0;
  if (!ops.Write(fd, bytes.data(), bytes.size()))
    fail("ошибка записи");
  else if (!ops.Sync(fd))
    fail("ошибка записи на диск");
  if (!ops.Close(fd)) fail("ошибка закрытия файла");
  if (!failed && !ops.Rename(temporary, target.string())) fail("не удалось заменить файл");
  if (failed) {
    ops.Remove(temporary);
    error = Reason(failed, why);
    return false;
  }
  // The rename itself reaches the disk with the folder's entry.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    static_cast<void>(::fsync(dir));
    ::close(dir);
  }
  return true;
}

}  // namespace quadrill
