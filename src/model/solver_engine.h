// SolverEngine: whole-puzzle propagation and exhaustive search for solutions.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <vector>

#include "model/puzzle_model.h"

namespace quadrill {

// The application options a solver run reads.
struct SolverOptions {
  int variantLimit = 1000;    // most solutions stored
  bool rowsFirst = true;      // top-level propagation starts with the rows
  bool ignoreErrors = false;  // top level skips contradictory lines
  bool autoMark = true;       // line checks update the clues' done marks
  // Guess with line logic alone below the top level, as the search first did: slow,
  // kept as the reference that the faster search must match variant for variant.
  bool referenceSearch = false;
  // Threads the full analysis may search on (1: the calling thread alone). Any number
  // gives the same variants in the same order and the same result.
  int threads = 1;
  // How long the full analysis searches on the calling thread alone before it takes the
  // other threads (a search from the start that passes over the variants already kept).
  int aloneMs = 500;
};

// The outcome of a run or of one search level.
enum class SolveResult : int {
  NoSolution = 0,
  Finished = 1,
  LimitReached = 2,
};

// The deepest guess the search makes.
constexpr int kMaxSearchDepth = 600;

// The most threads a run's search uses, and how many the program gives it: the
// machine's hardware threads, at least 1, at most the cap.
constexpr int kMaxSearchThreads = 64;
int DefaultSearchThreads();

// What a run tells as it goes: at every top-level pass and every new variant the
// percentage of known cells and the number of variants found, and while the full
// analysis searches, every so often, also the share of its tree finished so far.
struct SolverProgress {
  int percent = 0;
  int variants = 0;
  bool searching = false;  // the search below the top-level logic is going
  int searchFrom = 0;      // the percentage the top-level logic reached before it
  double treeShare = 0;    // 0..1
  // The figure to show: the percentage, or while searching the logic's percentage with
  // the rest of the way to 100 covered in the share of the tree finished.
  int ShownPercent() const;
};
// Called on the thread that runs the engine.
using SolverProgressFn = std::function<void(const SolverProgress &)>;

class SolverEngine {
 public:
  // A run stops soon after `stop` is requested, leaving what it found so far.
  SolverEngine(PuzzleModel &model, const SolverOptions &options, std::stop_token stop = {},
               SolverProgressFn progress = {})
      : m_(model), options_(options), stop_(std::move(stop)), progress_(std::move(progress)) {}

  // Solves the model's clues. continueFromCurrent keeps the decided cells of the grid;
  // setupOnly only turns the grid into an all-unknown solving state.
  SolveResult Run(bool continueFromCurrent, bool setupOnly);

  // Builds a line's clue words and slack, and marks it dirty.
  static void PrepareLine(ClueLine &line, int length);
  // Fills the model's candidate values (empty first, then clue colours in order of
  // first appearance) and returns their number.
  static int BuildCandidateValues(PuzzleModel &m);

  // One level of propagation and guessing. `start` is a position in the scan order.
  SolveResult Search(bool rowsFirst, bool ignoreErrors, bool topLevel, int start);

  // The cells in scan order: shell by shell, each shell's column part (column s from
  // row s down) then its row part (row s from column s + 1 right). A cell's entry is
  // row * 80 + column, with 0x8000 set for cells of a row part.
  static std::vector<uint16_t> ScanOrder(int width, int height);

 private:
  int Percent() const;
  // Stores the percentage in the model and tells the progress callback.
  void Report();
  // Tells the progress callback the share of the search tree finished, at most a few
  // times a second.
  void ReportShare(double share, bool always);
  bool Stopped() const { return stop_.stop_requested(); }
  bool Propagate(bool rowsFirst, bool ignoreErrors, bool topLevel);
  void ShowWorkingState();
  // The search below the top level on candidate sets; false when it cannot take the
  // working grid (then the line-logic search runs).
  bool SearchSets(SolveResult &result);
  // The lines and grid the line-logic search below works on.
  struct LineLogicScratch {
    std::vector<ClueLine> *rows, *cols;
    std::vector<uint8_t> grid;
  };
  // The number of guesses the line-logic search makes on its way to a solution (given
  // as value indexes, pitch 80), counted up to kMaxSearchDepth. Reads only the working
  // grid, the scan order and the candidate values besides its scratch.
  int LineLogicDepth(const uint16_t *values, LineLogicScratch &scratch) const;
  // The solution's grid, palette values per cell.
  Grid SolutionGrid(const uint16_t *values) const;

  PuzzleModel &m_;
  SolverOptions options_;
  std::stop_token stop_;
  SolverProgressFn progress_;
  bool searching_ = false;
  int searchFrom_ = 0;
  double share_ = 0;
  std::chrono::steady_clock::time_point nextShareReport_;
  std::vector<uint8_t> work_;   // 80 x 80 working grid, row pitch 80
  std::vector<uint8_t> saved_;  // one copy of the used rows per search level
  std::vector<uint16_t> order_;
};

// The step hint's search: from line 0 of the direction rowsFirst names, then the
// other direction, the first line that passes the check and yields new cells gets
// them (HintLine). Returns true with the line's direction and index when a hint was
// given; false when no line yields anything.
bool FindStepHint(PuzzleModel &m, bool rowsFirst, bool guessMode, bool autoMark, bool &hintedRow, int &hintedLine);

}  // namespace quadrill
