// The browser's workers without windows: the two phases of a listing, the cache, staleness
// with workers old and new on one cache, and the preview of a file.
#include "library/browser_listing.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "document/puzzle_doc_fakes.h"

using namespace quadrill;
using quadrill::testing::SetClues;
using quadrill::testing::SetPicture;

namespace {

namespace fs = std::filesystem;

// Everything a listing sent, in order.
class RecordingSink : public ListingSink {
 public:
  void rowsFound(uint64_t, std::vector<BrowserRow> rows) override {
    std::lock_guard<std::mutex> lock(m);
    for (auto &r : rows) found.push_back(std::move(r));
  }
  void listingDone(uint64_t, int n, bool f) override {
    std::lock_guard<std::mutex> lock(m);
    count = n;
    failed = f;
  }
  void rowInfo(uint64_t, int index, BrowserRow row) override {
    std::lock_guard<std::mutex> lock(m);
    info.emplace_back(index, std::move(row));
  }
  void progress(uint64_t, int value) override {
    std::lock_guard<std::mutex> lock(m);
    progressValues.push_back(value);
  }
  void infoDone(uint64_t) override { done = true; }

  std::mutex m;
  std::vector<BrowserRow> found;
  std::vector<std::pair<int, BrowserRow>> info;
  std::vector<int> progressValues;
  int count = -1;
  bool failed = false;
  std::atomic<bool> done{false};
};

class BrowserListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quadrill-listing-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sub");
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string &name, PuzzleFileData data) {
    std::string error;
    const std::string path = (dir_ / name).string();
    EXPECT_TRUE(SavePuzzleFile(path, data, FileKind::Native, error)) << error;
    return path;
  }
  std::string WritePicture(const std::string &name, const std::vector<std::string> &rows, int solved = 0) {
    PuzzleFileData data;
    SetPicture(data.model, rows);
    data.achievements.resize(static_cast<size_t>(solved));
    return Write(name, data);
  }
  ListingTask Task(std::shared_ptr<RecordingSink> sink, std::shared_ptr<SharedPuzzleIndex> index,
                   std::shared_ptr<BrowserSync> sync = std::make_shared<BrowserSync>(),
                   const std::string &pattern = ".jcd") {
    ListingTask t;
    t.folder = dir_.string();
    t.pattern = pattern;
    t.sync = std::move(sync);
    t.generation = t.sync->startGeneration();
    t.index = std::move(index);
    t.sink = std::move(sink);
    t.typeName = [](const std::string &, bool folder) { return std::string(folder ? "Folder" : "File"); };
    return t;
  }
  fs::path dir_;
};

TEST_F(BrowserListingTest, NamesThenInformationThroughTheCache) {
  WritePicture("a.jcd", {"#.", ".#"}, 2);
  WritePicture("b.JCD", {"#1#", "...", "1.1"});
  std::ofstream(dir_ / "junk.jcd") << "damaged";
  std::ofstream(dir_ / "notes.txt") << "x";
  std::ofstream(dir_ / ".hidden.jcd") << "x";
  auto index = std::make_shared<SharedPuzzleIndex>();
  auto sink = std::make_shared<RecordingSink>();
  RunListing(Task(sink, index));
  ASSERT_TRUE(sink->done);
  EXPECT_FALSE(sink->failed);
  ASSERT_EQ(sink->count, 4);  // a.jcd, b.JCD, junk.jcd, sub
  std::map<std::string, BrowserRow> byName;
  for (const auto &[i, row] : sink->info) {
    EXPECT_EQ(row.name, sink->found[static_cast<size_t>(i)].name);
    byName[row.name] = row;
  }
  ASSERT_EQ(byName.size(), 4u);
  EXPECT_TRUE(byName["sub"].isFolder);
  EXPECT_EQ(byName["sub"].typeName, "Folder");
  EXPECT_EQ(byName["a.jcd"].info, (PuzzleInfo{2, 2, 1, 100, 2}));
  EXPECT_EQ(byName["b.JCD"].info, (PuzzleInfo{3, 3, 2, 100, 0}));
  EXPECT_EQ(byName["b.JCD"].extension, ".jcd");
  EXPECT_FALSE(byName["junk.jcd"].hasInfo);
  EXPECT_EQ(byName["junk.jcd"].typeName, PuzzleTypeName("x.jcd"));
  EXPECT_TRUE(std::is_sorted(sink->progressValues.begin(), sink->progressValues.end()));
  EXPECT_LE(sink->progressValues.back(), kBrowserProgressSteps);
  EXPECT_EQ(index->index.size(), 2u);
  EXPECT_EQ(sink->found.size(), 4u);

  // The second pass believes the cache: an entry changed by hand shows.
  const auto time = FileTimeStamp((dir_ / "a.jcd").string());
  index->index.update(dir_.string(), "a.jcd", *time, PuzzleInfo{9, 9, 1, 100, 7});
  auto again = std::make_shared<RecordingSink>();
  RunListing(Task(again, index));
  int seen = 0;
  for (const auto &[i, row] : again->info) {
    if (row.name != "a.jcd") continue;
    EXPECT_EQ(row.info.width, 9);
    ++seen;
  }
  EXPECT_EQ(seen, 1);
}

TEST_F(BrowserListingTest, AnUnreadableFolderFails) {
  auto sink = std::make_shared<RecordingSink>();
  ListingTask t = Task(sink, nullptr);
  t.folder = (dir_ / "missing").string();
  RunListing(t);
  EXPECT_TRUE(sink->failed);
  EXPECT_FALSE(sink->done);
  EXPECT_EQ(t.sync->activeWorkers.load(), 0);
}

TEST_F(BrowserListingTest, PipesAreListedButNeverReadAndOddNamesKeepTheirBytes) {
  ASSERT_EQ(::mkfifo((dir_ / "pipe.jcd").c_str(), 0600), 0);
  const std::string odd = std::string("odd\xff") + ".jcd";  // not UTF-8
  WritePicture(odd, {"#."});
  auto sink = std::make_shared<RecordingSink>();
  RunListing(Task(sink, std::make_shared<SharedPuzzleIndex>()));
  ASSERT_TRUE(sink->done);
  std::map<std::string, BrowserRow> byName;
  for (const auto &[i, row] : sink->info) byName[row.name] = row;
  EXPECT_FALSE(byName.at("pipe.jcd").hasInfo);
  EXPECT_TRUE(byName.at(odd).hasInfo);
  EXPECT_FALSE(MakePreview((dir_ / "pipe.jcd").string(), false).loaded);
  EXPECT_TRUE(MakePreview((dir_ / odd).string(), false).loaded);
}

TEST_F(BrowserListingTest, AStaleListingSendsNothing) {
  WritePicture("a.jcd", {"#."});
  auto sink = std::make_shared<RecordingSink>();
  ListingTask t = Task(sink, nullptr);
  t.sync->stopAll();
  RunListing(t);
  EXPECT_TRUE(sink->found.empty());
  EXPECT_EQ(sink->count, -1);
}

// Workers old and new share one cache while the window side makes them stale at random moments.
TEST_F(BrowserListingTest, OldAndNewWorkersShareTheCache) {
  for (int i = 0; i < 30; ++i) WritePicture("p" + std::to_string(i) + ".jcd", {"#.#.", ".#.#", "##.."});
  auto index = std::make_shared<SharedPuzzleIndex>();
  auto sync = std::make_shared<BrowserSync>();
  std::mt19937 rng(1);
  std::vector<std::thread> workers;
  std::shared_ptr<RecordingSink> last;
  for (int round = 0; round < 8; ++round) {
    last = std::make_shared<RecordingSink>();
    ListingTask t = Task(last, index, sync);
    workers.emplace_back([t] { RunListing(t); });
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
  }
  for (auto &w : workers) w.join();
  EXPECT_TRUE(sync->waitAllDone(1000));
  EXPECT_TRUE(last->done);  // the current one always finishes
  EXPECT_EQ(last->info.size(), 31u);
  std::lock_guard<std::mutex> lock(index->lock);
  EXPECT_EQ(index->index.size(), 30u);
}

TEST_F(BrowserListingTest, PreviewByMode) {
  const std::string picture = WritePicture("pic.jcd", {"#1", ".#"}, 1);
  PuzzleFileData clues;
  SetClues(clues.model, {{1}, {1}}, {{1}, {1}});
  const std::string noPicture = Write("clues.jcd", clues);
  std::ofstream(dir_ / "bad.jcd") << "x";

  const PreviewData editing = MakePreview(picture, false);
  ASSERT_TRUE(editing.loaded);
  EXPECT_EQ(editing.picture, PreviewPicture::Cells);
  EXPECT_EQ(editing.sizeText, "2x2");
  EXPECT_EQ(editing.coloursText, "2");
  ASSERT_EQ(editing.pixels.size(), 4u);
  PuzzleModel defaults;
  EXPECT_EQ(editing.pixels[0], defaults.palette[0]);
  EXPECT_EQ(editing.pixels[1], defaults.palette[1]);
  EXPECT_EQ(editing.pixels[2], defaults.palette[15]);
  EXPECT_EQ(editing.bestTimes.size(), 1u);

  const PreviewData playing = MakePreview(picture, true);
  EXPECT_TRUE(playing.loaded);
  EXPECT_EQ(playing.picture, PreviewPicture::Blank);
  EXPECT_EQ(playing.bestTimes.size(), 1u);

  EXPECT_EQ(MakePreview(noPicture, false).picture, PreviewPicture::NotAvailable);
  for (const std::string &empty : {(dir_ / "bad.jcd").string(), (dir_ / "missing.jcd").string(), std::string(),
                                   (dir_ / "nodot").string(), (dir_ / "x.txt").string()}) {
    const PreviewData p = MakePreview(empty, false);
    EXPECT_FALSE(p.loaded) << empty;
    EXPECT_TRUE(p.sizeText.empty());
  }
}

}  // namespace
