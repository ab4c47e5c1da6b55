// The recent-file list and its profile entries.
#include "app/qt/recent_files.h"

#include <algorithm>

namespace quadrill {

namespace {
constexpr std::string_view kSection = "Recent File List";

// Characters, not bytes: the names are UTF-8.
std::u32string Decode(const std::string &s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len && i + static_cast<size_t>(k) < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

std::string Encode(const std::u32string &s) {
  std::string out;
  for (char32_t cp : s) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}
}  // namespace

void RecentFileList::Read(const SettingsStore &store) {
  entries_.clear();
  const std::string key = ProfileSection(kSection);
  for (size_t i = 1; i <= kEntries; ++i) {
    const auto text = store.ReadText(key, "File" + std::to_string(i));
    if (text && !text->empty()) entries_.push_back(*text);
  }
}

void RecentFileList::Write(SettingsStore &store) const {
  const std::string key = ProfileSection(kSection);
  if (!store.CreateKey(key)) return;
  for (size_t i = 0; i < kEntries; ++i)
    store.WriteText(key, "File" + std::to_string(i + 1), i < entries_.size() ? entries_[i] : std::string());
}

void RecentFileList::Add(const std::string &path) {
  if (path.empty()) return;
  entries_.erase(std::remove(entries_.begin(), entries_.end(), path), entries_.end());
  entries_.insert(entries_.begin(), path);
  if (entries_.size() > kEntries) entries_.resize(kEntries);
}

void RecentFileList::Remove(size_t index) {
  if (index < entries_.size()) entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

std::string RecentFileList::MenuName(const std::string &path) {
  std::u32string s = Decode(path);
  if (s.size() <= kMenuChars) return path;
  const size_t slash = s.find_last_of(U'/');
  std::u32string name = slash == std::u32string::npos ? s : s.substr(slash + 1);
  std::u32string shown = U"…/" + name;
  if (shown.size() > kMenuChars) shown = name.substr(0, kMenuChars);
  return Encode(shown);
}

}  // namespace quadrill
