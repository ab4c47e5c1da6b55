// The puzzle information cache: eviction by least recently updated folder, and its file form.
#include "library/puzzle_index.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "formats/archive.h"
#include "formats/codepage1251.h"
#include "formats/safe_write.h"

namespace quadrill {

namespace {

// The file's texts go through code page 1251: only texts that come back unchanged are cached.
bool SurvivesArchive(const std::string &text) {
  return Cp1251ToUtf8(Utf8ToCp1251(text)) == text;
}

bool DefaultExists(const std::string &folder, const std::string &name) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::path(folder) / name, ec);
}

void WriteEntry(ArchiveWriter &out, const PuzzleIndexEntry &e) {
  out.UInt32(static_cast<uint32_t>(e.fileTime));
  out.UInt32(static_cast<uint32_t>(e.fileTime >> 32));
  out.Int32(e.info.width);
  out.Int32(e.info.height);
  out.Byte(e.info.colours);
  out.Byte(e.info.percent);
  out.Byte(e.info.timesSolved);
  out.Byte(0);
}

PuzzleIndexEntry ReadEntry(ArchiveReader &in) {
  PuzzleIndexEntry e;
  const uint64_t low = in.UInt32();
  const uint64_t high = in.UInt32();
  e.fileTime = low | (high << 32);
  e.info.width = in.Int32();
  e.info.height = in.Int32();
  e.info.colours = in.Byte();
  e.info.percent = in.Byte();
  e.info.timesSolved = in.Byte();
  in.Byte();  // reserved
  return e;
}

}  // namespace

std::optional<uint64_t> FileTimeStamp(const std::string &path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  const int64_t ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return static_cast<uint64_t>(ns);
}

std::string PuzzleIndexPath() {
  const char *cache = std::getenv("XDG_CACHE_HOME");
  std::string base;
  if (cache && cache[0] == '/') {
    base = cache;
  } else {
    const char *home = std::getenv("HOME");
    if (!home || home[0] != '/') return {};
    base = std::string(home) + "/.cache";
  }
  return base + "/quadrill/pzlindex.dat";
}

PuzzleIndex::PuzzleIndex() : exists_(DefaultExists) {}
PuzzleIndex::PuzzleIndex(FileExists exists) : exists_(std::move(exists)) {}

void PuzzleIndex::clear() {
  order_.clear();
  folders_.clear();
  count_ = 0;
}

std::vector<std::string> PuzzleIndex::folders() const {
  return {order_.begin(), order_.end()};
}

std::vector<std::string> PuzzleIndex::names(const std::string &folder) const {
  std::vector<std::string> out;
  const auto it = folders_.find(folder);
  if (it == folders_.end()) return out;
  for (const auto &[name, entry] : it->second.entries) out.push_back(name);
  return out;
}

PuzzleIndex::Folder &PuzzleIndex::touch(const std::string &folder) {
  auto it = folders_.find(folder);
  if (it == folders_.end()) {
    order_.push_back(folder);
    it = folders_.emplace(folder, Folder{}).first;
    it->second.order = std::prev(order_.end());
  } else if (std::next(it->second.order) != order_.end()) {
    order_.splice(order_.end(), order_, it->second.order);
  }
  return it->second;
}

void PuzzleIndex::removeFolder(const std::string &folder) {
  const auto it = folders_.find(folder);
  if (it == folders_.end()) return;
  count_ -= it->second.entries.size();
  order_.erase(it->second.order);
  folders_.erase(it);
}

bool PuzzleIndex::makeRoom(const std::string &folder) {
  // The least recently updated folder goes whole; the folder being updated is last in the list.
  bool removed = false;
  while (!removed && order_.size() > 1) {
    const size_t before = count_;
    removeFolder(order_.front());
    removed = count_ < before;
  }
  if (removed || !pruneAllowed_) return removed;
  // Only this folder is left: drop the entries of files that are gone, once per pass.
  pruneAllowed_ = false;
  Folder &f = folders_.at(folder);
  for (auto e = f.entries.begin(); e != f.entries.end();) {
    if (exists_(folder, e->first)) {
      ++e;
      continue;
    }
    f.byName.erase(e->first);
    e = f.entries.erase(e);
    --count_;
    removed = true;
  }
  return removed;
}

bool PuzzleIndex::update(const std::string &folder, const std::string &name, uint64_t fileTime,
                         const PuzzleInfo &info) {
  if (!SurvivesArchive(folder) || !SurvivesArchive(name)) return false;
  Folder *f = &touch(folder);
  const PuzzleIndexEntry entry{fileTime, info};
  if (auto known = f->byName.find(name); known != f->byName.end()) {
    known->second->second = entry;  // an overwrite adds nothing, so it needs no room
    return true;
  }
  if (count_ > kPuzzleIndexMaxEntries) {
    if (!makeRoom(folder)) {
      if (f->entries.empty()) removeFolder(folder);
      return false;
    }
    f = &folders_.at(folder);
  }
  f->entries.emplace_back(name, entry);
  f->byName.emplace(name, std::prev(f->entries.end()));
  ++count_;
  return true;
}

std::optional<PuzzleInfo> PuzzleIndex::lookup(const std::string &folder, const std::string &name, uint64_t fileTime) {
  const auto f = folders_.find(folder);
  if (f == folders_.end()) return std::nullopt;
  const auto e = f->second.byName.find(name);
  if (e == f->second.byName.end()) return std::nullopt;
  if (e->second->second.fileTime == fileTime) return e->second->second.info;
  f->second.entries.erase(e->second);
  f->second.byName.erase(e);
  --count_;
  return std::nullopt;
}

std::vector<uint8_t> PuzzleIndex::save() const {
  ArchiveWriter out;
  out.UInt32(static_cast<uint32_t>(order_.size()));
  for (const std::string &path : order_) {
    const Folder &f = folders_.at(path);
    out.String(path);
    out.UInt32(static_cast<uint32_t>(f.entries.size()));
    for (const auto &[name, entry] : f.entries) {
      out.String(name);
      WriteEntry(out, entry);
    }
  }
  return out.Release();
}

bool PuzzleIndex::load(std::span<const uint8_t> bytes) {
  clear();
  if (bytes.empty()) return true;
  ArchiveReader in(bytes);
  const uint32_t folderCount = in.UInt32();
  // Every folder takes at least 5 bytes and every entry 21, so no count can ask for more
  // than the bytes hold.
  bool sound = in.Ok() && folderCount <= in.Remaining() / 5;
  for (uint32_t i = 0; sound && i < folderCount; ++i) {
    const std::string path = in.String();
    const uint32_t entryCount = in.UInt32();
    if (!in.Ok() || entryCount > in.Remaining() / (kPuzzleIndexEntryBytes + 1) || folders_.count(path)) {
      sound = false;
      break;
    }
    Folder &f = touch(path);
    for (uint32_t j = 0; j < entryCount; ++j) {
      std::string name = in.String();
      const PuzzleIndexEntry entry = ReadEntry(in);
      if (!in.Ok() || f.byName.count(name)) {
        sound = false;
        break;
      }
      f.entries.emplace_back(std::move(name), entry);
      f.byName.emplace(f.entries.back().first, std::prev(f.entries.end()));
      ++count_;
    }
  }
  if (sound && in.Ok() && in.Remaining() == 0) return true;
  clear();
  return false;
}

bool PuzzleIndex::loadFile(const std::string &path) {
  clear();
  std::ifstream file(path, std::ios::binary);
  if (!file) return true;
  // A cache larger than a full index can be is not ours to read.
  constexpr std::streamoff kLimit = 64 << 20;
  std::vector<uint8_t> bytes;
  char buffer[65536];
  while (file) {
    file.read(buffer, sizeof buffer);
    bytes.insert(bytes.end(), buffer, buffer + file.gcount());
    if (static_cast<std::streamoff>(bytes.size()) > kLimit) return false;
  }
  if (!load(bytes)) return false;
  if (count_ > kPuzzleIndexMaxEntries) clear();
  return true;
}

bool PuzzleIndex::saveFile(const std::string &path, std::string &error) const {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  return WriteFileSafely(path, save(), error);
}

}  // namespace quadrill
