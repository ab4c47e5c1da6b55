// Writing a file so that a failure never damages what was there: temporary file, flush, rename.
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
};

// The real calls.
FileWriteOps &SystemFileWriteOps();

// Writes `bytes` to a new temporary file in the target's folder, flushes it, and only
// then renames it over the target, which a failure at any step leaves exactly as it
// was; the temporary file is then removed. A symbolic link is followed, so the link
// stays; an existing file's permissions carry over. On failure `error` holds the reason.
bool WriteFileSafely(const std::string &path, const std::vector<uint8_t> &bytes, std::string &error,
                     FileWriteOps &ops = SystemFileWriteOps());

}  // namespace quadrill
