// RecentFileList: the four most recent files, kept under "Recent File List"/"File%d".
#pragma once

#include <string>
#include <vector>

#include "platform/settings_store.h"

namespace quadrill {

class RecentFileList {
 public:
  static constexpr size_t kEntries = 4;
  static constexpr size_t kMenuChars = 30;

  void Read(const SettingsStore &store);
  void Write(SettingsStore &store) const;
  // The path moves to the front; the oldest falls off.
  void Add(const std::string &path);
  void Remove(size_t index);
  const std::vector<std::string> &entries() const { return entries_; }
  // The menu's name of an entry: the path when short, else "…/" and the file name, cut to 30 characters.
  static std::string MenuName(const std::string &path);

 private:
  std::vector<std::string> entries_;
};

}  // namespace quadrill
