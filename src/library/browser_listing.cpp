// The puzzle browser's workers: the two-phase listing of a folder and the preview of a file.
#include "library/browser_listing.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "common/format_text.h"

namespace quadrill {

uint64_t BrowserSync::startGeneration() {
  const uint64_t g = ++lastGeneration;
  currentListing.store(g);
  return g;
}

bool BrowserSync::waitAllDone(int ms) {
  std::unique_lock<std::mutex> lock(doneLock);
  return allDone.wait_for(lock, std::chrono::milliseconds(ms), [this] { return activeWorkers.load() == 0; });
}

namespace {

// Counts a worker among the active ones for its lifetime.
class ActiveWorker {
 public:
  explicit ActiveWorker(BrowserSync &sync) : sync_(sync) { ++sync_.activeWorkers; }
  ~ActiveWorker() {
    std::lock_guard<std::mutex> lock(sync_.doneLock);
    if (--sync_.activeWorkers == 0) sync_.allDone.notify_all();
  }
  ActiveWorker(const ActiveWorker &) = delete;
  ActiveWorker &operator=(const ActiveWorker &) = delete;

 private:
  BrowserSync &sync_;
};

// Rows go to the window in batches: the first one small so that names show at once.
constexpr size_t kFirstBatch = 64;
constexpr size_t kBatch = 1024;

std::string Join(const std::string &folder, const std::string &name) {
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The information of one row: from the cache when its time matches, else read from the file.
void FillInfo(const ListingTask &task, BrowserRow &row) {
  const std::string path = Join(task.folder, row.name);
  const std::optional<uint64_t> time = FileTimeStamp(path);
  if (!time) return;
  // Only plain files are read: a pipe or a device of a puzzle's name would never end.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  if (task.index) {
    std::lock_guard<std::mutex> lock(task.index->lock);
    if (auto info = task.index->index.lookup(task.folder, row.name, *time)) {
      row.hasInfo = true;
      row.info = *info;
      return;
    }
  }
  PuzzleFileData data;
  FileKind kind{};
  std::string error;
  if (!LoadPuzzleFile(path, data, kind, error)) return;
  row.hasInfo = true;
  row.info = InfoOf(data);
  if (!task.index) return;
  std::lock_guard<std::mutex> lock(task.index->lock);
  // A stale worker leaves the cache to the current one.
  if (task.sync->isCurrent(task.generation)) task.index->index.update(task.folder, row.name, *time, row.info);
}

}  // namespace

void RunListing(const ListingTask &task) {
  ActiveWorker active(*task.sync);
  const auto current = [&] { return task.sync->isCurrent(task.generation); };
  if (!current()) return;

  // Phase 1: the names, sent while the folder is read so that a slow folder fills as it goes.
  std::vector<BrowserRow> rows;
  std::error_code ec;
  std::filesystem::directory_iterator it(task.folder, std::filesystem::directory_options::skip_permission_denied, ec);
  if (ec) {
    if (current()) task.sink->listingDone(task.generation, 0, true);
    return;
  }
  size_t sent = 0;
  auto lastSend = std::chrono::steady_clock::now();
  const auto send = [&] {
    task.sink->rowsFound(task.generation,
                         std::vector<BrowserRow>(rows.begin() + static_cast<std::ptrdiff_t>(sent), rows.end()));
    sent = rows.size();
    lastSend = std::chrono::steady_clock::now();
  };
  for (const std::filesystem::directory_iterator end; it != end && current(); it.increment(ec)) {
    if (ec) break;
    BrowserRow row;
    row.name = it->path().filename().string();
    if (!task.showHidden && !row.name.empty() && row.name.front() == '.') continue;
    std::error_code typeError;
    row.isFolder = it->is_directory(typeError);
    if (!row.isFolder && !MatchesFilter(row.name, task.pattern)) continue;
    if (!row.isFolder) row.extension = LowerExtension(row.name);
    rows.push_back(std::move(row));
    const size_t waiting = rows.size() - sent;
    if ((sent == 0 && waiting >= kFirstBatch) || waiting >= kBatch ||
        std::chrono::steady_clock::now() - lastSend > std::chrono::milliseconds(100))
      send();
  }
  if (!current()) return;
  if (sent < rows.size()) send();
  if (!current()) return;
  const int count = static_cast<int>(rows.size());
  task.sink->listingDone(task.generation, count, false);

  // Phase 2: the information, row by row.
  if (task.index) {
    std::lock_guard<std::mutex> lock(task.index->lock);
    task.index->index.beginPass();
  }
  int posted = 0;
  for (int i = 0; i < count; ++i) {
    if (!current()) return;
    BrowserRow &row = rows[static_cast<size_t>(i)];
    const std::string path = Join(task.folder, row.name);
    row.typeName = row.isFolder ? std::string() : PuzzleTypeName(row.name);
    const bool puzzle = !row.typeName.empty();
    if (row.typeName.empty() && task.typeName) row.typeName = task.typeName(path, row.isFolder);
    if (puzzle && !row.isLink) FillInfo(task, row);
    if (!current()) return;
    task.sink->rowInfo(task.generation, i, row);
    const int value = ProgressAfterRow(i, count);
    if (value > posted) {
      posted = value;
      task.sink->progress(task.generation, value);
    }
  }
  if (current()) task.sink->infoDone(task.generation);
}

PreviewData MakePreview(const std::string &path, bool forPlaying) {
  PreviewData p;
  if (path.empty() || path.find('.') == std::string::npos) return p;
  FileKind kind{};
  std::error_code ec;
  if (!KindFromExtension(path, kind) || !std::filesystem::is_regular_file(path, ec)) return p;
  PuzzleFileData data;
  std::string error;
  if (!LoadPuzzleFile(path, data, kind, error)) return p;
  const PuzzleModel &m = data.model;
  p.loaded = true;
  p.sizeText = FormatStr(StrId::BrowserSizeText, {m.width, m.height});
  p.coloursText = std::to_string(m.ColourCount() - 1);
  p.title = data.summary.title;
  p.author = data.summary.author;
  p.created = data.summary.created;
  p.changed = data.summary.lastSaved;
  p.bestTimes = data.achievements;
  if (forPlaying) return p;
  const Grid *cells = nullptr;
  if (!m.solvingMode && m.HasGrid() && !m.IsPictureEmpty())
    cells = &m.grid;
  else if (!m.solvingMode && !m.variants.empty())
    cells = &m.variants.front();
  if (!cells || cells->size() != static_cast<size_t>(m.width) * static_cast<size_t>(m.height)) {
    p.picture = PreviewPicture::NotAvailable;
    return p;
  }
  p.picture = PreviewPicture::Cells;
  p.width = m.width;
  p.height = m.height;
  p.pixels.reserve(cells->size());
  for (uint8_t c : *cells) p.pixels.push_back(m.palette[std::min<size_t>(c & 0x1F, 15)]);
  return p;
}

}  // namespace quadrill
