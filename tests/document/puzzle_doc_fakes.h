// Scripted stand-ins for the document's user interface, main frame, environment and UI queue.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "document/doc_templates.h"
#include "document/puzzle_doc.h"

namespace quadrill::testing {

// Options, a clock the test sets, and the default-style blob kept in memory.
class FakeEnv : public DocEnvironment {
 public:
  DocOptions options;
  int64_t now = 1'700'000'000;
  std::optional<std::vector<uint8_t>> styleBlob;
  int styleSaves = 0;
  std::vector<std::string> solved;  // "w x h, colours, seconds"
  std::string initialDir;
  std::string dataFolder = "/usr/share/quadrill";

  DocOptions Options() const override { return options; }
  void SetOptions(const DocOptions &o) override { options = o; }
  int64_t Now() const override { return now; }
  std::string UserName() const override { return "Тестер"; }
  bool LoadDefaultStyleBlob(std::vector<uint8_t> &blob) const override {
    if (!styleBlob) return false;
    blob = *styleBlob;
    return true;
  }
  bool SaveDefaultStyleBlob(const std::vector<uint8_t> &blob) override {
    styleBlob = blob;
    ++styleSaves;
    return true;
  }
  void RecordSolvedPuzzle(int32_t w, int32_t h, int32_t colours, int64_t seconds) override {
    solved.push_back(std::to_string(w) + "x" + std::to_string(h) + ", " + std::to_string(colours) + ", " +
                     std::to_string(seconds));
  }
  std::string InitialDir() const override { return initialDir; }
  void SetInitialDir(const std::string &folder) override { initialDir = folder; }
  std::string DataFolder() const override { return dataFolder; }
};

// Records what was shown, in order, and answers from scripts (or with the default answer).
class ScriptedUi : public DocumentUi {
 public:
  std::vector<MessageRequest> messages;
  std::vector<std::string> log;  // every message and dialog, as "message 32962" or "dialog warning"
  std::deque<Answer> answers;

  std::deque<bool> warningAnswers;  // AutoSolveWarning; true when empty
  bool dontShowAgain = false;
  std::deque<bool> hintAnswers;  // HintWarning; true when empty
  bool hintDontShowAgain = false;
  std::vector<ColourSumDialog> colourSums;
  std::deque<std::pair<bool, bool>> partialAnswers;  // proceed, search selected
  std::vector<PartiallySolvedDialog> partials;
  std::deque<std::string> paths;  // PromptFileName: the chosen path; empty cancels
  std::vector<FilePromptDialog> prompts;
  std::vector<std::string> titlesAtPrompt;
  std::function<std::string()> titleProbe;  // the document's title while a prompt is open
  std::optional<NewPuzzleStart> newStart = NewPuzzleStart::DrawPicture;
  bool newShowAgain = true;
  bool addRow = true;  // the solved-puzzle flow adds a row
  std::vector<SolvedPuzzleFlow> flows;
  bool activeView = true;

  Answer ShowMessage(const MessageRequest &m) override {
    messages.push_back(m);
    log.push_back("message " + std::to_string(m.id ? static_cast<int>(*m.id) : 0));
    if (answers.empty()) return m.defaultAnswer;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  bool HasActiveView() const override { return activeView; }
  bool AutoSolveWarning(AutoSolveWarningDialog &d) override {
    log.push_back("dialog warning");
    EXPECT_EQ(d.caption, "Автоматическое решение");
    d.dontShowAgain = dontShowAgain;
    if (warningAnswers.empty()) return true;
    const bool a = warningAnswers.front();
    warningAnswers.pop_front();
    return a;
  }
  bool HintWarning(HintWarningDialog &d) override {
    log.push_back("dialog hint");
    d.dontShowAgain = hintDontShowAgain;
    if (hintAnswers.empty()) return true;
    const bool a = hintAnswers.front();
    hintAnswers.pop_front();
    return a;
  }
  void ShowColourSumErrors(const ColourSumDialog &d) override {
    log.push_back("dialog colour sums");
    colourSums.push_back(d);
  }
  bool PartiallySolved(PartiallySolvedDialog &d) override {
    log.push_back("dialog partially solved");
    partials.push_back(d);
    if (partialAnswers.empty()) return false;
    const auto [proceed, search] = partialAnswers.front();
    partialAnswers.pop_front();
    d.searchSelected = search;
    return proceed;
  }
  bool EditProperties(PropertiesDialog &d) override {
    log.push_back("dialog properties");
    d.title = "Заголовок";
    return true;
  }
  bool PromptFileName(FilePromptDialog &d) override {
    log.push_back("dialog prompt");
    prompts.push_back(d);
    if (titleProbe) titlesAtPrompt.push_back(titleProbe());
    if (paths.empty()) return false;
    d.fileName = paths.front();
    paths.pop_front();
    return !d.fileName.empty();
  }
  std::optional<NewPuzzleStart> ChooseNewPuzzleStart(NewPuzzleDialog &d) override {
    log.push_back("dialog new puzzle");
    d.showAgain = newShowAgain;
    return newStart;
  }
  bool RunSolvedPuzzleFlow(const SolvedPuzzleFlow &flow, std::vector<AchievementRecord> &table) override {
    log.push_back("dialog achievements add");
    flows.push_back(flow);
    if (addRow) table.push_back({"Игрок 1", flow.date, flow.seconds});
    return addRow;
  }
  bool ShowAchievements(const std::string &, std::vector<AchievementRecord> &) override {
    log.push_back("dialog achievements");
    return false;
  }
};

// Records the frame messages as short texts.
class RecordingFrame : public FrameSink {
 public:
  std::vector<std::string> events;
  std::vector<std::pair<int, int>> progress;  // percent, variants
  std::vector<std::string> statusTexts;
  std::vector<StatusPane> statusPanes;

  void ProgressChanged(CPuzzleDoc &, int percent, int variants) override {
    progress.emplace_back(percent, variants);
    events.push_back("progress");
  }
  void BarsBeforeRun() override { events.push_back("bars before run"); }
  void SwitchSolvingBars(DocView *, bool idle) override {
    events.push_back(idle ? "solving bars idle" : "solving bars run");
  }
  void SwitchBarsToMode(CPuzzleDoc &) override { events.push_back("bars to mode"); }
  void VariantsBarChanged() override { events.push_back("variants bar"); }
  void SetStatusPane(StatusPane pane, const std::string &text) override {
    events.push_back("status " + std::to_string(static_cast<int>(pane)));
    statusPanes.push_back(pane);
    statusTexts.push_back(text);
  }
  void TitleChanged(CPuzzleDoc &) override {}
  void PathChanged(CPuzzleDoc &, const std::string &) override { events.push_back("path"); }
};

// Tasks posted from any thread, run when the test says so, on the test's thread.
class ManualQueue : public UiQueue {
 public:
  void Post(std::function<void()> task) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      tasks_.push_back(std::move(task));
    }
    posted_.notify_all();
  }
  // Runs what is waiting now; returns how many ran.
  int RunPending() {
    std::deque<std::function<void()>> batch;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      batch.swap(tasks_);
    }
    for (auto &t : batch) t();
    return static_cast<int>(batch.size());
  }
  // Runs tasks as they come until `done` holds; false when the (generous) limit passed.
  bool RunUntil(const std::function<bool()> &done, std::chrono::seconds limit = std::chrono::seconds(120)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!posted_.wait_until(lock, end, [this] { return !tasks_.empty(); })) return done();
      }
      RunPending();
    }
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> tasks_;
};

class TestView : public DocView {
 public:
  int redraws = 0, splitFollows = 0, fits = 0, prepared = 0, cancels = 0;
  void Redraw() override { ++redraws; }
  void SplitPanesFollow() override { ++splitFollows; }
  void FitZoomToWindow() override { ++fits; }
  void PrepareForRun() override { ++prepared; }
  void CancelToolOperation() override { ++cancels; }
  std::vector<std::pair<bool, int>> scrolledTo;  // row or column, line
  void ScrollToLine(bool row, int line) override { scrolledTo.emplace_back(row, line); }
};

// Everything a document needs, owned together.
struct DocFixture {
  FakeEnv env;
  ScriptedUi ui;
  RecordingFrame frame;
  ManualQueue queue;
  SolverCounter solvers;
  CPuzzleDocManager manager;
  DocServices Services(FileWriteOps *ops = nullptr) { return {env, ui, frame, queue, solvers, &manager, ops}; }
};

// A picture from text rows: '.' white, '#' black (0), a hexadecimal digit that palette
// index; the clues are computed from it.
inline void SetPicture(PuzzleModel &m, const std::vector<std::string> &rows) {
  m.FreeGrid();
  m.solvingMode = false;
  m.ClearVariants();
  m.ClearSnapshot();
  m.height = static_cast<int>(rows.size());
  m.width = static_cast<int>(rows.front().size());
  m.rowLines.assign(static_cast<size_t>(m.height), ClueLine{});
  m.colLines.assign(static_cast<size_t>(m.width), ClueLine{});
  m.grid.assign(static_cast<size_t>(m.width) * m.height, cell::White);
  for (int r = 0; r < m.height; ++r)
    for (int c = 0; c < m.width; ++c) {
      const char ch = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
      m.Cell(r, c) = ch == '.'   ? cell::White
                     : ch == '#' ? 0
                                 : static_cast<uint8_t>(std::stoi(std::string(1, ch), nullptr, 16));
    }
  m.ComputeCluesFromPicture();
}

// Clues given line by line (black), with no picture.
inline void SetClues(PuzzleModel &m, const std::vector<std::vector<int>> &rows,
                     const std::vector<std::vector<int>> &cols) {
  m.FreeGrid();
  m.solvingMode = false;
  m.ClearVariants();
  m.ClearSnapshot();
  m.height = static_cast<int>(rows.size());
  m.width = static_cast<int>(cols.size());
  m.rowLines.assign(rows.size(), ClueLine{});
  m.colLines.assign(cols.size(), ClueLine{});
  for (size_t i = 0; i < rows.size(); ++i)
    for (int n : rows[i]) m.rowLines[i].clues.push_back({n, 0, false});
  for (size_t i = 0; i < cols.size(); ++i)
    for (int n : cols[i]) m.colLines[i].clues.push_back({n, 0, false});
}

// Every row and every column holding one black cell: n! solutions.
inline void SetPermutationPuzzle(PuzzleModel &m, int n) {
  SetClues(m, std::vector<std::vector<int>>(static_cast<size_t>(n), {1}),
           std::vector<std::vector<int>>(static_cast<size_t>(n), {1}));
}

// The same on a document's puzzle.
inline void SetPicture(CPuzzleDoc &d, const std::vector<std::string> &rows) { SetPicture(d.model(), rows); }
inline void SetClues(CPuzzleDoc &d, const std::vector<std::vector<int>> &rows,
                     const std::vector<std::vector<int>> &cols) {
  SetClues(d.model(), rows, cols);
}
inline void SetPermutationPuzzle(CPuzzleDoc &d, int n) { SetPermutationPuzzle(d.model(), n); }

// A fresh folder for files, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    const auto base = std::filesystem::temp_directory_path();
    for (int i = 0;; ++i) {
      path_ = base / ("quadrill-doc-" + std::to_string(::getpid()) + "-" + std::to_string(i));
      if (std::filesystem::create_directory(path_)) break;
    }
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string &name) const { return (path_ / name).string(); }
  const std::filesystem::path &Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::vector<uint8_t> ReadBytes(const std::string &path) {
  std::vector<uint8_t> bytes;
  if (FILE *f = std::fopen(path.c_str(), "rb")) {
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
  }
  return bytes;
}

inline std::vector<std::string> FilesIn(const std::filesystem::path &folder) {
  std::vector<std::string> names;
  for (const auto &e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace quadrill::testing
