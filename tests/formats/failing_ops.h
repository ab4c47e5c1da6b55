// The real file-system calls of a safe write, except that one chosen step fails.
#pragma once

#include <cerrno>
#include <string>
#include <vector>

#include "formats/safe_write.h"

namespace quadrill::testing {

// Stands in for the file operations of a safe write: calls are passed to SystemFileWriteOps, so
// real files change, and the step named in fail reports failure with a fitting errno. Tests set
// fail before the write and afterwards read created and syncedFolders to see which paths were
// touched. Remove has no failing step, so cleanup still reaches the disk.
class FailingOps : public FileWriteOps {
 public:
  enum class Step { None, Create, Write, Sync, Close, Rename, SyncFolder };
  // Leaves out None and SyncFolder, so a loop over it does not cover a failing folder sync.
  static constexpr Step kSteps[] = {Step::Create, Step::Write, Step::Sync, Step::Close, Step::Rename};
  Step fail = Step::None;
  std::vector<std::string> created;
  std::vector<std::string> syncedFolders;

  int CreateNew(const std::string &path, unsigned mode) override {
    if (fail == Step::Create) {
      errno = ENOSPC;
      return -1;
    }
    created.push_back(path);
    return SystemFileWriteOps().CreateNew(path, mode);
  }
  // A failing write still writes half its bytes.
  bool Write(int fd, const uint8_t *data, size_t size) override {
    if (fail != Step::Write) return SystemFileWriteOps().Write(fd, data, size);
    SystemFileWriteOps().Write(fd, data, size / 2);
    // Set after the real write, which could otherwise overwrite errno.
    errno = EIO;
    return false;
  }
  bool Sync(int fd) override {
    if (fail != Step::Sync) return SystemFileWriteOps().Sync(fd);
    errno = EIO;
    return false;
  }
  bool Close(int fd) override {
    // The descriptor is really closed even when failure is reported, so the failing case leaks
    // none.
    const bool closed = SystemFileWriteOps().Close(fd);
    if (fail != Step::Close) return closed;
    errno = EIO;
    return false;
  }
  bool Rename(const std::string &from, const std::string &to) override {
    if (fail != Step::Rename) return SystemFileWriteOps().Rename(from, to);
    errno = EXDEV;
    return false;
  }
  void Remove(const std::string &path) override { SystemFileWriteOps().Remove(path); }
  bool SyncFolder(const std::string &folder) override {
    // Recorded before the outcome is chosen, so failed attempts are listed too.
    syncedFolders.push_back(folder);
    if (fail != Step::SyncFolder) return SystemFileWriteOps().SyncFolder(folder);
    errno = EIO;
    return false;
  }
};

}  // namespace quadrill::testing
