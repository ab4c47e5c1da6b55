// The puzzle information cache: lookup and staleness, eviction and pruning, the file form.
#include "library/puzzle_index.h"

#include "formats/safe_write.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <thread>

using namespace quadrill;

namespace {

PuzzleInfo Info(int32_t w, int32_t h, uint8_t colours = 1, uint8_t percent = 100, uint8_t solved = 0) {
  return PuzzleInfo{w, h, colours, percent, solved};
}

// An index whose files all exist except those named in `gone`.
struct FakeDisk {
  std::set<std::string> gone;
  PuzzleIndex index{
      [this](const std::string &folder, const std::string &name) { return !gone.count(folder + "/" + name); }};
};

// Fills folders f0, f1, ... with `perFolder` entries each, "n0", "n1", ...
void Fill(PuzzleIndex &index, int folders, int perFolder) {
  for (int f = 0; f < folders; ++f)
    for (int n = 0; n < perFolder; ++n)
      ASSERT_TRUE(index.update("/f" + std::to_string(f), "n" + std::to_string(n) + ".jcd", 7, Info(f + 2, n + 2)));
}

TEST(PuzzleIndex, LookupFindsOnlyTheSameTimeAndDropsAStaleEntry) {
  PuzzleIndex index;
  ASSERT_TRUE(index.update("/p", "a.jcd", 100, Info(20, 20)));
  EXPECT_EQ(index.lookup("/p", "a.jcd", 100), Info(20, 20));
  EXPECT_EQ(index.lookup("/q", "a.jcd", 100), std::nullopt);
  EXPECT_EQ(index.lookup("/p", "b.jcd", 100), std::nullopt);
  EXPECT_EQ(index.size(), 1u);
  EXPECT_EQ(index.lookup("/p", "a.jcd", 101), std::nullopt);  // the file changed
  EXPECT_EQ(index.size(), 0u);
  EXPECT_EQ(index.lookup("/p", "a.jcd", 100), std::nullopt);  // and its entry is gone
}

TEST(PuzzleIndex, UpdateOverwritesAndMovesTheFolderLast) {
  PuzzleIndex index;
  ASSERT_TRUE(index.update("/a", "x.jcd", 1, Info(5, 5)));
  ASSERT_TRUE(index.update("/b", "x.jcd", 1, Info(6, 6)));
  ASSERT_TRUE(index.update("/c", "x.jcd", 1, Info(7, 7)));
  EXPECT_EQ(index.folders(), (std::vector<std::string>{"/a", "/b", "/c"}));
  ASSERT_TRUE(index.update("/a", "x.jcd", 2, Info(9, 9, 3, 40, 2)));
  EXPECT_EQ(index.folders(), (std::vector<std::string>{"/b", "/c", "/a"}));
  EXPECT_EQ(index.size(), 3u);
  EXPECT_EQ(index.lookup("/a", "x.jcd", 2), Info(9, 9, 3, 40, 2));
}

TEST(PuzzleIndex, AFullIndexEvictsTheLeastRecentlyUpdatedFolder) {
  PuzzleIndex index;
  Fill(index, 5, 1000);  // 5000 entries: above the cap
  ASSERT_EQ(index.size(), 5000u);
  ASSERT_TRUE(index.update("/f2", "new.jcd", 1, Info(3, 3)));  // f2 moves last, f0 goes
  EXPECT_EQ(index.folders(), (std::vector<std::string>{"/f1", "/f3", "/f4", "/f2"}));
  EXPECT_EQ(index.size(), 4001u);
  EXPECT_EQ(index.lookup("/f0", "n0.jcd", 7), std::nullopt);
  // A new folder when full: the first folder goes and the new one comes last.
  PuzzleIndex full;
  Fill(full, 2, 2500);
  ASSERT_TRUE(full.update("/g", "a.jcd", 1, Info(2, 2)));
  EXPECT_EQ(full.folders(), (std::vector<std::string>{"/f1", "/g"}));
  EXPECT_EQ(full.size(), 2501u);
}

TEST(PuzzleIndex, AnOverwriteNeedsNoRoom) {
  PuzzleIndex index;
  Fill(index, 2, 2500);
  ASSERT_TRUE(index.update("/f1", "n0.jcd", 8, Info(4, 4)));
  EXPECT_EQ(index.size(), 5000u);
  EXPECT_EQ(index.folders().size(), 2u);
}

TEST(PuzzleIndex, TheOnlyFolderIsPrunedOncePerPass) {
  FakeDisk disk;
  Fill(disk.index, 1, 5000);
  for (int n = 0; n < 10; ++n) disk.gone.insert("/f0/n" + std::to_string(n) + ".jcd");
  disk.index.beginPass();
  ASSERT_TRUE(disk.index.update("/f0", "fresh.jcd", 1, Info(2, 2)));
  EXPECT_EQ(disk.index.size(), 4991u);
  EXPECT_EQ(disk.index.lookup("/f0", "n3.jcd", 7), std::nullopt);
  EXPECT_EQ(disk.index.lookup("/f0", "n10.jcd", 7), Info(2, 12));
  // Fill up again: within the same pass no second pruning, so nothing more is stored.
  for (int n = 0; disk.index.size() <= kPuzzleIndexMaxEntries; ++n)
    ASSERT_TRUE(disk.index.update("/f0", "more" + std::to_string(n), 1, Info(2, 2)));
  for (int n = 10; n < 20; ++n) disk.gone.insert("/f0/n" + std::to_string(n) + ".jcd");
  EXPECT_FALSE(disk.index.update("/f0", "refused.jcd", 1, Info(2, 2)));
  EXPECT_EQ(disk.index.size(), 5000u);
  disk.index.beginPass();  // the next pass may prune again
  EXPECT_TRUE(disk.index.update("/f0", "stored.jcd", 1, Info(2, 2)));
  EXPECT_EQ(disk.index.size(), 4991u);
}

TEST(PuzzleIndex, NothingToRemoveMeansNothingStored) {
  FakeDisk disk;
  Fill(disk.index, 1, 5000);
  disk.index.beginPass();
  EXPECT_FALSE(disk.index.update("/f0", "x.jcd", 1, Info(2, 2)));
  EXPECT_EQ(disk.index.size(), 5000u);
  // A new folder that could not be stored leaves no empty folder behind, and the old one
  // was evicted first: the new entry then fits.
  EXPECT_TRUE(disk.index.update("/other", "x.jcd", 1, Info(2, 2)));
  EXPECT_EQ(disk.index.folders(), std::vector<std::string>{"/other"});
}

TEST(PuzzleIndex, TextsTheFileCannotSpellAreNotCached) {
  PuzzleIndex index;
  EXPECT_TRUE(index.update("/дом/кроссворды", "Ёж.jcd", 1, Info(2, 2)));
  EXPECT_FALSE(index.update("/home/日本", "a.jcd", 1, Info(2, 2)));
  EXPECT_FALSE(index.update("/home", std::string("bad\xff.jcd"), 1, Info(2, 2)));
  EXPECT_EQ(index.size(), 1u);
}

// The bytes of a small index written by hand from the file layout.
std::vector<uint8_t> HandMadeFile() {
  return {
      2,    0,    0,    0,                             // two folders
      2,    '/',  'a',  1,    0,    0,    0,           // "/a", one entry
      5,    'x',  '.',  'j',  'c',  'd',               // "x.jcd"
      0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11,  // time
      20,   0,    0,    0,    15,   0,    0,    0,     // 20 x 15
      3,    40,   2,    0,                             // 3 colours, 40 %, solved twice, reserved
      2,    '/',  0xE4, 0,    0,    0,    0,           // "/д" (code page 1251), no entries
  };
}

TEST(PuzzleIndexFile, TheLayoutIsReadAndWrittenByteForByte) {
  PuzzleIndex index;
  const auto bytes = HandMadeFile();
  ASSERT_TRUE(index.load(bytes));
  EXPECT_EQ(index.folders(), (std::vector<std::string>{"/a", "/д"}));
  EXPECT_EQ(index.lookup("/a", "x.jcd", 0x1122334455667788ull), Info(20, 15, 3, 40, 2));
  ASSERT_TRUE(index.load(bytes));
  EXPECT_EQ(index.save(), bytes);
}

TEST(PuzzleIndexFile, RoundTripKeepsOrderOfFoldersAndNames) {
  std::mt19937 rng(5);
  for (int round = 0; round < 20; ++round) {
    PuzzleIndex index;
    const int updates = static_cast<int>(rng() % 200);
    for (int u = 0; u < updates; ++u)
      index.update("/f" + std::to_string(rng() % 7), "n" + std::to_string(rng() % 40), rng(),
                   Info(static_cast<int32_t>(rng() % 80), static_cast<int32_t>(rng() % 80), static_cast<uint8_t>(rng()),
                        static_cast<uint8_t>(rng() % 101), static_cast<uint8_t>(rng())));
    const auto bytes = index.save();
    PuzzleIndex again;
    ASSERT_TRUE(again.load(bytes));
    EXPECT_EQ(again.folders(), index.folders());
    for (const auto &f : index.folders()) EXPECT_EQ(again.names(f), index.names(f));
    EXPECT_EQ(again.size(), index.size());
    EXPECT_EQ(again.save(), bytes);
  }
}

TEST(PuzzleIndexFile, EveryTruncationIsIgnored) {
  PuzzleIndex source;
  Fill(source, 3, 4);
  const auto bytes = source.save();
  for (size_t n = 1; n < bytes.size(); ++n) {
    PuzzleIndex index;
    EXPECT_FALSE(index.load(std::span(bytes).first(n))) << n;
    EXPECT_EQ(index.size(), 0u);
    EXPECT_TRUE(index.folders().empty());
  }
}

TEST(PuzzleIndexFile, DamagedFilesAreIgnored) {
  const std::vector<std::vector<uint8_t>> cases = {
      {0xFF, 0xFF, 0xFF, 0xFF},                              // more folders than bytes
      {1, 0, 0, 0, 1, 'a', 0xFF, 0xFF, 0xFF, 0x7F},          // more entries than bytes
      {1, 0, 0, 0, 1, 'a', 0, 0, 0, 0, 9},                   // a tail after the last folder
      {2, 0, 0, 0, 1, 'a', 0, 0, 0, 0, 1, 'a', 0, 0, 0, 0},  // a folder twice
  };
  for (const auto &bytes : cases) {
    PuzzleIndex index;
    index.update("/kept", "x", 1, Info(2, 2));
    EXPECT_FALSE(index.load(bytes));
    EXPECT_EQ(index.size(), 0u);
  }
  // A name twice in one folder.
  auto twice = HandMadeFile();
  twice[7] = 2;
  const std::vector<uint8_t> entry(twice.begin() + 11, twice.begin() + 37);
  twice.insert(twice.begin() + 37, entry.begin(), entry.end());
  PuzzleIndex index;
  EXPECT_FALSE(index.load(twice));
}

TEST(PuzzleIndexFile, RandomBytesNeverCrashAndLeaveASoundIndex) {
  std::mt19937 rng(11);
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> bytes(rng() % 64);
    for (auto &b : bytes) b = static_cast<uint8_t>(rng() % 4 == 0 ? rng() % 3 : rng());
    PuzzleIndex index;
    if (index.load(bytes) && !bytes.empty()) {
      EXPECT_EQ(index.save(), bytes);  // what is accepted is exactly what was read
    } else {
      EXPECT_EQ(index.size(), 0u);
    }
  }
}

class PuzzleIndexOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("pzlindex-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const char *name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

TEST_F(PuzzleIndexOnDisk, AMissingFileIsAnEmptyIndexAndSavingMakesItsFolder) {
  PuzzleIndex index;
  EXPECT_TRUE(index.loadFile(Path("none.dat")));
  EXPECT_EQ(index.size(), 0u);
  index.update("/p", "a.jcd", 3, Info(4, 5));
  std::string error;
  const std::string nested = Path("cache/quadrill/pzlindex.dat");
  ASSERT_TRUE(index.saveFile(nested, error)) << error;
  PuzzleIndex again;
  ASSERT_TRUE(again.loadFile(nested));
  EXPECT_EQ(again.lookup("/p", "a.jcd", 3), Info(4, 5));
}

TEST_F(PuzzleIndexOnDisk, ACacheOf5000EntriesIsDiscardedAtStart) {
  for (int entries : {4999, 5000, 5001}) {
    // Two folders written one after the other: a cache of any size, as another program might leave.
    PuzzleIndex first, second;
    Fill(first, 1, 2500);
    for (int n = 0; n < entries - 2500; ++n) ASSERT_TRUE(second.update("/g", "m" + std::to_string(n), 1, Info(2, 2)));
    std::vector<uint8_t> bytes = {2, 0, 0, 0};
    for (const PuzzleIndex *part : {&first, &second}) {
      const auto b = part->save();
      bytes.insert(bytes.end(), b.begin() + 4, b.end());
    }
    std::string error;
    ASSERT_TRUE(WriteFileSafely(Path("big.dat"), bytes, error)) << error;
    PuzzleIndex loaded;
    EXPECT_TRUE(loaded.loadFile(Path("big.dat")));
    EXPECT_EQ(loaded.size(), entries == 4999 ? 4999u : 0u) << entries;
  }
}

TEST_F(PuzzleIndexOnDisk, ADamagedFileStartsEmpty) {
  std::ofstream(Path("bad.dat"), std::ios::binary) << "not an index at all";
  PuzzleIndex index;
  index.update("/p", "a", 1, Info(2, 2));
  EXPECT_FALSE(index.loadFile(Path("bad.dat")));
  EXPECT_EQ(index.size(), 0u);
}

TEST_F(PuzzleIndexOnDisk, TwoSavingAtOnceLeaveOneWholeFile) {
  PuzzleIndex a, b;
  Fill(a, 3, 50);
  Fill(b, 7, 20);
  const std::string path = Path("pzlindex.dat");
  std::vector<std::thread> savers;
  for (const PuzzleIndex *index : {&a, &b})
    savers.emplace_back([index, &path] {
      for (int i = 0; i < 20; ++i) {
        std::string error;
        EXPECT_TRUE(index->saveFile(path, error)) << error;
      }
    });
  for (auto &t : savers) t.join();
  PuzzleIndex loaded;
  ASSERT_TRUE(loaded.loadFile(path));
  EXPECT_TRUE(loaded.save() == a.save() || loaded.save() == b.save());
  size_t files = 0;
  for (const auto &e : std::filesystem::directory_iterator(dir_)) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);  // no temporary file is left
}

TEST(FileTimeStampTest, ChangesWithTheFileAndIsMissingForNoFile) {
  const auto path = std::filesystem::temp_directory_path() / "pzlindex-stamp-test";
  std::ofstream(path) << "a";
  const auto before = FileTimeStamp(path.string());
  ASSERT_TRUE(before.has_value());
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(3));
  const auto after = FileTimeStamp(path.string());
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(*after - *before, 3'000'000'000ull);
  std::filesystem::remove(path);
  EXPECT_EQ(FileTimeStamp(path.string()), std::nullopt);
}

TEST(PuzzleIndexPathTest, FollowsTheCacheHome) {
  const char *old = std::getenv("XDG_CACHE_HOME");
  const std::string saved = old ? old : "";
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "/";
  setenv("XDG_CACHE_HOME", "/tmp/cachehome", 1);
  EXPECT_EQ(PuzzleIndexPath(), "/tmp/cachehome/quadrill/pzlindex.dat");
  setenv("XDG_CACHE_HOME", "relative", 1);  // a relative base is ignored, as XDG's base directories say
  setenv("HOME", "/tmp/homeless", 1);
  EXPECT_EQ(PuzzleIndexPath(), "/tmp/homeless/.cache/quadrill/pzlindex.dat");
  setenv("HOME", home.c_str(), 1);
  if (old) {
    setenv("XDG_CACHE_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_CACHE_HOME");
  }
}

}  // namespace
