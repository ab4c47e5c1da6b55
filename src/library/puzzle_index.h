// The puzzle information cache ("pzlindex.dat"): size, colours and progress of every puzzle file seen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quadrill {

// What the browser shows of a puzzle file without reading it.
struct PuzzleInfo {
  int32_t width = 0;
  int32_t height = 0;
  uint8_t colours = 0;      // clue colours: 1 for black and white
  uint8_t percent = 100;    // progress of a game saved mid-solve; 100 when not in progress
  uint8_t timesSolved = 0;  // rows of the best-times table, at most 255
  bool operator==(const PuzzleInfo &) const = default;
  bool inProgress() const { return percent != 100; }
};

// One cached file: 20 bytes in the file, in this order, little-endian.
struct PuzzleIndexEntry {
  uint64_t fileTime = 0;  // FileTimeStamp of the file when it was read
  PuzzleInfo info;
  bool operator==(const PuzzleIndexEntry &) const = default;
};
inline constexpr size_t kPuzzleIndexEntryBytes = 20;
// Above this many entries an update first makes room.
inline constexpr size_t kPuzzleIndexMaxEntries = 4999;

// The file's modification time as nanoseconds since 1970-01-01 UTC (st_mtim), the stamp the
// cache compares for equality; nothing when the file cannot be examined.
std::optional<uint64_t> FileTimeStamp(const std::string &path);

// Folder path -> file name -> entry, with the folders kept from least to most recently updated.
// Folder paths and names are UTF-8; the file stores them as archived strings (code page 1251),
// so a path the code page cannot spell is never cached (it would come back as another name).
class PuzzleIndex {
 public:
  // Whether a file still exists, asked when a full cache prunes its only folder.
  using FileExists = std::function<bool(const std::string &folder, const std::string &name)>;
  PuzzleIndex();
  explicit PuzzleIndex(FileExists exists);

  // Replaces the contents with the stored bytes. Empty bytes give an empty index; bytes that
  // are cut short, carry a tail, repeat a folder or a name, or are otherwise unsound leave the
  // index empty and return false.
  bool load(std::span<const uint8_t> bytes);
  std::vector<uint8_t> save() const;
  // The file forms: a missing file is an empty index (true). Start-up empties an index that
  // holds more than kPuzzleIndexMaxEntries entries.
  bool loadFile(const std::string &path);
  bool saveFile(const std::string &path, std::string &error) const;

  // Allows one pruning during the pass that follows.
  void beginPass() { pruneAllowed_ = true; }
  // The entry's information when its stored time equals `fileTime`; a stale entry is removed.
  std::optional<PuzzleInfo> lookup(const std::string &folder, const std::string &name, uint64_t fileTime);
  // Stores the entry, making the folder the most recently updated and making room when full;
  // false when nothing could be removed (or the texts do not survive the file's code page).
  bool update(const std::string &folder, const std::string &name, uint64_t fileTime, const PuzzleInfo &info);

  size_t size() const { return count_; }
  void clear();
  // Folder paths from least to most recently updated.
  std::vector<std::string> folders() const;
  // The names of a folder in stored order.
  std::vector<std::string> names(const std::string &folder) const;

 private:
  struct Folder {
    std::list<std::pair<std::string, PuzzleIndexEntry>> entries;  // stored order
    std::unordered_map<std::string, std::list<std::pair<std::string, PuzzleIndexEntry>>::iterator> byName;
    std::list<std::string>::iterator order;
  };
  Folder &touch(const std::string &folder);
  void removeFolder(const std::string &folder);
  bool makeRoom(const std::string &folder);

  FileExists exists_;
  std::list<std::string> order_;  // least recently updated first
  std::unordered_map<std::string, Folder> folders_;
  size_t count_ = 0;
  bool pruneAllowed_ = true;
};

// The application's one cache and the lock that lets a browser's workers, old and new, and
// the exit share it.
struct SharedPuzzleIndex {
  std::mutex lock;
  PuzzleIndex index;
};

// Where the cache lives: $XDG_CACHE_HOME/quadrill/pzlindex.dat, or ~/.cache/quadrill/pzlindex.dat;
// empty when neither can be told.
std::string PuzzleIndexPath();

}  // namespace quadrill
