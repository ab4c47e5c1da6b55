// Writing a file so that a failure never damages what was there: temporary file, fsync, rename.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quadrill {

// The file-system calls of a safe write, so that tests can make any of them fail.
class FileWriteOps {
 public:
  virtual ~FileWriteOps() = default;
  // Creates a new file that did not exist; -1 when it cannot (errno tells why).
  virtual int CreateNew(const std::string &path, unsigned mode) = 0;
  virtual bool Write(int fd, const uint8_t *data, size_t size) = 0;
  // Flushes the file's data to the disk.
  virtual bool Sync(int fd) = 0;
  virtual bool Close(int fd) = 0;
  virtual bool Rename(const std::string &from, const std::string &to) = 0;
  virtual void Remove(const std::string &path) = 0;
  // Flushes a folder's entries (the rename) to the disk.
  virtual bool SyncFolder(const std::string &folder) = 0;
};

// The real calls.
FileWriteOps &SystemFileWriteOps();

// Writes `bytes` to a new temporary file in the target's folder, flushes it, and only
// then renames it over the target and flushes the folder. A failure at any step leaves
// the target exactly as it was and removes the temporary file. Symbolic links are
// followed, also to a file that does not exist yet, so the links stay; an existing
// file's permissions carry over. A folder, a pipe, device or socket, a read-only file
// (no write permission for anyone) and links that lead nowhere are refused before
// anything is written. On failure `error` holds the reason, one line (SafeWrite... texts).
bool WriteFileSafely(const std::string &path, const std::vector<uint8_t> &bytes, std::string &error,
                     FileWriteOps &ops = SystemFileWriteOps());

// A path fit for a one-line message: control characters (a newline in a file name) are
// shown escaped (PrintableText).
std::string PrintablePath(const std::string &path);

}  // namespace quadrill
