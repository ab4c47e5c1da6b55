// The puzzle browser's workers without windows: the listing of a folder in two phases (names,
// then puzzle information through the cache) and the preview of one file, with the generations
// that make the results of an old folder or an old selection stale.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "formats/puzzle_file.h"
#include "library/browser_rules.h"
#include "library/puzzle_index.h"

namespace quadrill {

// Shared by a browser and its workers; it outlives the browser for as long as a worker holds it.
struct BrowserSync {
  std::atomic<uint64_t> currentListing{0};  // the generation whose results are wanted; 0: none
  std::atomic<uint64_t> lastGeneration{0};
  std::atomic<int> activeWorkers{0};
  std::mutex doneLock;
  std::condition_variable allDone;

  // A new generation, made current.
  uint64_t startGeneration();
  bool isCurrent(uint64_t generation) const { return currentListing.load() == generation; }
  // Makes every worker stale.
  void stopAll() { currentListing.store(0); }
  // Waits until no worker runs; false when `ms` passed first.
  bool waitAllDone(int ms);
};

// Where a listing worker's results go, from the worker's thread; a sink passes them on to the
// window's thread without waiting for it.
class ListingSink {
 public:
  virtual ~ListingSink() = default;
  // Rows in the order of their indexes, which count from 0 in the order of the enumeration.
  virtual void rowsFound(uint64_t generation, std::vector<BrowserRow> rows) = 0;
  // The enumeration ended; `failed` when the folder could not be read.
  virtual void listingDone(uint64_t generation, int count, bool failed) = 0;
  // Row `index` with its type name and, when it could be read, its puzzle information.
  virtual void rowInfo(uint64_t generation, int index, BrowserRow row) = 0;
  virtual void progress(uint64_t generation, int value) = 0;
  virtual void infoDone(uint64_t generation) = 0;
};

struct ListingTask {
  std::string folder;   // absolute path
  std::string pattern;  // the filter's pattern text
  uint64_t generation = 0;
  std::shared_ptr<BrowserSync> sync;
  std::shared_ptr<SharedPuzzleIndex> index;  // may be null: no cache
  std::shared_ptr<ListingSink> sink;
  // The type description of a file or folder that is not a puzzle; called on the worker's thread.
  std::function<std::string(const std::string &path, bool folder)> typeName;
  bool showHidden = false;  // names starting with "." are skipped unless set
};

// The listing worker's whole run, on the calling thread: phase 1 sends the names (folders and
// the files the filter lets through, in batches as the folder is read), phase 2 the information of every row,
// looked up in the cache by the file's time or read from the file and cached. Stops at the first
// check that finds its generation stale; a file that cannot be read gets no information.
// Counts itself among the sync's active workers while it runs.
void RunListing(const ListingTask &task);

// What the preview of a file shows.
enum class PreviewPicture { Blank, NotAvailable, Cells };
struct PreviewData {
  bool loaded = false;  // false: a blank picture and empty texts
  PreviewPicture picture = PreviewPicture::Blank;
  int width = 0, height = 0;     // of the picture, cells
  std::vector<uint32_t> pixels;  // the palette's colour (0x00BBGGRR) per cell, rows from the top
  std::string sizeText, coloursText, title, author;
  uint64_t created = 0, changed = 0;  // 100-nanosecond intervals since 1601 (0: unknown)
  std::vector<AchievementRecord> bestTimes;
};
// Loads a file for its preview. When puzzles open for playing the picture stays blank (the best
// times are what is shown); a puzzle whose picture is not to be seen (saved mid-solve, or without
// a picture and stored solution) says so.
PreviewData MakePreview(const std::string &path, bool forPlaying);

}  // namespace quadrill
