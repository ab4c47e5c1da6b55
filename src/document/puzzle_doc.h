// CPuzzleDoc: the puzzle document (the model with its file kind, modes, clock, undo, style and solver runs).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/commands.h"
#include "document/doc_options.h"
#include "formats/safe_write.h"
#include "document/document_ui.h"
#include "document/frame_sink.h"
#include "document/puzzle_doc_style.h"
#include "document/game_clock.h"
#include "document/undo_history.h"
#include "formats/puzzle_file.h"
#include "model/puzzle_model.h"
#include "model/solver_engine.h"

namespace quadrill {

class CPuzzleDocManager;
class SolverWorker;

// What the document needs from each view that shows it.
class DocView {
 public:
  virtual ~DocView() = default;

  // The view's current variant: a 1-based position in the document's variants (newest
  // first), 0 for none. While the model has variants the view draws that one.
  int variantIndex = 0;

  virtual void Redraw() {}
  // The other panes of the view's splitter take its variant (and refresh).
  virtual void SplitPanesFollow() {}
  // Fits the zoom to the window, at most 100 %.
  virtual void FitZoomToWindow() {}
  // Ends clue editing and commits a floating picture selection before a run.
  virtual void PrepareForRun() {}
  // Before a change of mode: hides the clue cursor and drops a floating picture selection back
  // into the picture.
  virtual void EndEditGestures() {}
  // Cancels a tool operation in progress before undo or redo.
  virtual void CancelToolOperation() {}
  // Brings a hinted row (or column) into view.
  virtual void ScrollToLine(bool /*row*/, int /*line*/) {}
};

// The application's services a document works with; they outlive it.
struct DocServices {
  DocEnvironment &env;
  DocumentUi &ui;
  FrameSink &frame;
  UiQueue &queue;
  SolverCounter &solvers;
  CPuzzleDocManager *manager = nullptr;  // the save prompt; without one only Save to a known path works
  FileWriteOps *fileOps = nullptr;       // the file system calls of a save; null for the real ones
};

// How a solver run ended, as the frame and the result messages know it.
enum class RunOutcome : int {
  Stopped = 0,
  PartlySolved = 1,        // "Решено не полностью"
  Solved = 2,              // the single solution
  SolvedWithVariants = 3,  // several solutions listed
  LimitReached = 4,
  NoSolution = 5,
};


// Menu resources the document offers.
inline constexpr int kEditingMenu = 129;
inline constexpr int kSolvingMenu = 404;

// The document is the model. Everything here runs on the user-interface thread; while
// the solver runs, its worker owns the model and the rules keep the main thread off it.
// The rules dialog's example puzzles derive from it for a completion of their own.
class CPuzzleDoc : private ProgressListener {
 public:
  static constexpr size_t kMaxUndoStates = UndoHistory::kMaxStates;

  explicit CPuzzleDoc(const DocServices &services, FileKind kind = FileKind::Native);
  // Stops a running solver first (closeDocument).
  virtual ~CPuzzleDoc();
  CPuzzleDoc(const CPuzzleDoc &) = delete;
  CPuzzleDoc &operator=(const CPuzzleDoc &) = delete;
  // The application's services, for the rules kept beside the document (the mail).
  const DocServices &services() const { return s_; }

  // The puzzle the document holds.
  PuzzleModel &model() { return model_; }
  const PuzzleModel &model() const { return model_; }

  // --- Title, path, modified flag, views -------------------------------------------
  const std::string &title() const { return title_; }
  void setTitle(const std::string &title);
  // The title without the "{...}" decoration.
  std::string plainTitle() const;
  const std::string &pathName() const { return path_; }
  // Takes the path and its file name as the title; re-sends the progress of a freshly
  // opened puzzle in solving mode.
  void setPathName(const std::string &path);
  bool isModified() const { return modified_; }
  void setModified(bool modified = true) { modified_ = modified; }

  void addView(DocView *view);
  void removeView(DocView *view);
  const std::vector<DocView *> &views() const { return views_; }
  void updateAllViews();
  // In solving mode, the numbers' crossed-out marks follow the "Пометка чисел" option: under
  // automatic marking every number the grid satisfies is crossed out. Views call it when
  // the document or the options changed, before they draw.
  void refreshMarks();

  // --- Files ---------------------------------------------------------------------------
  // A new puzzle: fresh summary (author, comments, creation time), empty 15 x 15 model,
  // title "Безымянный", empty undo history.
  void newDocument();
  // Reads the file; on failure shows the reason and leaves the document as it was.
  bool openDocument(const std::string &path);
  // The native compound file at `path`.
  bool saveDocument(const std::string &path);
  // The save flow: prompt when no path is given, the kind from the chosen extension,
  // the format check, then a write that replaces the file only when complete.
  // `proposed` is the name the prompt offers instead of the document's path.
  bool doSave(std::optional<std::string> path, bool replace, const std::string &proposed = {});
  // Whether the puzzle can be written in `kind`; shows the refusal.
  bool canSaveAs(FileKind kind);
  // Save, Save As, Save Copy As, with the timer paused and the
  // title undecorated while they run.
  bool save();
  bool saveAs();
  bool saveCopyAs();
  // The framework's "Сохранить изменения в  %1?"; false when cancelled or the save failed.
  bool saveModified();
  // Stops a running solver (no result is shown) and clears the undo history.
  void closeDocument();
  // What serialize writes: the model, the style, the elapsed time, achievements, summary.
  PuzzleFileData fileData() const;
  // The bytes of the document in its kind; false with the reason when it cannot be written.
  bool serialize(std::vector<uint8_t> &bytes, std::string &error);
  int defaultMenu() const;

  // --- Modes and clock ----------------------------------------------------------------
  void enterSolving(DocView *view);
  void enterPictureEditing();
  void enterNumbersEditing();
  void toggleTimerPause();
  // A message of the editing commands, with the document's title as caption.
  Answer showMessage(StrId id, MessageIcon icon, MessageButtons buttons, Answer defaultAnswer = Answer::Ok);
  bool timerPaused() const { return clock_.Paused(); }
  const GameClock &clock() const { return clock_; }
  // The seconds the clock shows.
  int64_t elapsedSeconds() const;
  // Zero elapsed time with the timer paused (a puzzle just opened in game mode).
  void resetClockPaused();
  // After a change of a cell in solving mode; true when the puzzle was found solved.
  virtual bool checkCompletion(DocView *view);

  // --- Solving by hand (puzzle_doc_play.cpp) -----------------------------------------
  // The hint warning when the option asks for it; its check box switches the option off.
  // True to go on.
  bool confirmHint();
  // Ten minutes more on the clock, which runs afterwards.
  void addHintPenalty();
  // The step hint: the first line, rows or columns as last time, that the line solver can advance.
  // True when a hint was given.
  bool stepHint(DocView *view, bool askFirst = true, bool scrollToLine = true);
  // Cross out every unknown cell, accept or cancel the guesses.
  void crossOutUnknownCommand(DocView *view);
  // Starts the game again after a question: the grid empty, no number crossed out, the clock at
  // zero and paused until the first move. Undo brings the grid back, not the clock.
  void restartGameCommand();
  void acceptGuessesCommand(DocView *view);
  void cancelGuessesCommand();
  void toggleGuessMode();
  // A click on the clue at `slot` (0 next to the grid) of a line while solving. The right
  // button, or any button under automatic marking, picks the clue's colour (PickColour,
  // with `colour` set); a left click under manual marking crosses the number out or back
  // in, a move of its own with an undo state (Toggled). None when there is no such clue.
  enum class ClueClick { None, PickColour, Toggled };
  ClueClick clueClicked(bool row, int line, int slot, bool rightButton, uint8_t &colour);
  // Removes the undo state just pushed, for a move that ended up changing nothing.
  void dropLastUndoState();

  // --- Undo history -------------------------------------------------------------------
  void pushUndoState();
  bool undo();
  bool redo();
  void clearUndo();
  bool canUndo() const;
  bool canRedo() const;
  size_t undoCount() const { return undo_.Size(); }
  // Index of the undo position in the history, -1 for none.
  int undoPosition() const { return undo_.Position(); }

  // Removes the "{...}" suffix and, while solving or running, appends the progress or
  // the variant count.
  void updateTitle();

  // --- Commands ------------------------------------------------------------------------
  // The enabling and checking rules of the document's state; `view` matters for the
  // variant commands. The view adds what it alone knows (the clipboard).
  CommandState commandState(Command id, const DocView *view = nullptr) const;
  // The status bar asks for its panes as the menu does for commands.
  CommandState paneState(StatusPane pane) const;
  void toggleFullAnalysis();
  void editProperties();
  void showAchievements();

  // --- Style (puzzle_doc_style.cpp holds the rules) ------------------------------------
  void setDefaultStyle();
  bool loadDefaultStyle();
  bool saveDefaultStyle();
  void buildDrawingResources();
  void releaseDrawingResources();
  bool hasDrawingResources() const { return hasResources_; }
  const DrawingResources &drawingResources() const { return resources_; }
  // The style dialog: opening releases the resources; each change marks the document;
  // "Применить" redraws with the changes; closing rebuilds and redraws.
  void beginStyleDialog();
  void styleChanged();
  bool applyStyleChanges();
  void endStyleDialog();
  // The default-style menu: its first item applies the default style; the other two return
  // whether to close the style dialog and open the default style dialog.
  void applyDefaultStyleItem();
  bool configureDefaultStyleItem();
  bool copyStyleToDefaultItem();

  // --- Solver run control (solver_control.cpp) ---------------------------------------
  // The view commands start, continue and stop with their confirmations and bar messages.
  void startSolveCommand(DocView *view);
  void continueSolveCommand(DocView *view);
  void stopSolveCommand(DocView *view);
  // The document's part; true when a run was started.
  bool StartSolve(DocView *view);
  bool ContinueSolve(DocView *view);
  void StopSolve(bool wait);
  void AdoptCurrentVariant(DocView *view);
  void ResetVariantSelection();
  // The next and the previous variant on a view.
  bool nextVariant(DocView *view);
  bool previousVariant(DocView *view);
  // "Вариант %d из %d  " while the view has a current variant, else empty.
  std::string variantStatusText(const DocView *view) const;
  bool solverRunning() const { return solverRunning_; }
  // The application options as the document rules read them (the view's tools need a few).
  DocOptions appOptions() const { return options(); }
  bool solverUsed() const { return solverUsed_; }


  // --- State ----------------------------------------------------------------------------
  FileKind fileKind;
  bool editNumbers = false;
  bool guessMode = false;
  bool hintRowsNext = true;
  bool styleIsDefault = true;
  bool progressPending = false;
  std::vector<AchievementRecord> achievements;
  SummaryInfo summary;
  int64_t openedAt = 0;  // when the document was opened; the summary has no such property
  PuzzleStyle style;

 private:
  DocOptions options() const { return s_.env.Options(); }
  SolverOptions solverOptions() const;
  std::string caption() const { return title_; }
  void freshSummary();
  void takeFileData(PuzzleFileData &&data, FileKind kind);
  bool applyDefaultStyleAfterLoad();
  bool saveCommand(std::optional<std::string> path, bool replace, const std::string &proposed = {});
  // After a game added best times: Save, or when the file's format has no room for them,
  // Save As with the .jcd beside the file proposed, so that nothing earned is lost.
  bool saveKeepingBestTimes();
  bool writeFile(const std::string &path, FileKind kind);
  std::vector<uint8_t> undoState() const;
  void restoreUndoState(const std::vector<uint8_t> &state);
  bool showColourSumErrors();
  bool confirmAutoSolve();
  // A whole-grid command of solving by hand: the clock resumes, an undo state, the change, then
  // the checks and redraws; false when the puzzle is not being played.
  bool applyGridCommand(void (PuzzleModel::*change)());
  // The title and the frame follow every progress the model is given.
  void ProgressSet(int percent) override;
  RunOutcome outcomeOf(SolveResult result) const;
  void startWorker(bool continueRun, bool lowest);
  // Stops a run and takes back the puzzle as the run left it.
  void stopWorker();
  void adoptWorkerModel();
  void onWorkerProgress(int percent, int variants);
  void onWorkerFinished(SolveResult result);
  void finishRun(RunOutcome code);

  DocServices s_;
  PuzzleModel model_;
  std::string title_;
  std::string path_;
  bool modified_ = false;
  std::vector<DocView *> views_;

  UndoHistory undo_;
  GameClock clock_;

  bool hasResources_ = false;
  DrawingResources resources_;
  bool styleUnapplied_ = false;

  bool solverRunning_ = false;
  bool solverUsed_ = false;
  // The title's and the bar's values while a run goes, as the worker last reported them.
  int shownProgress_ = 0;
  int shownVariants_ = 0;
  std::unique_ptr<SolverWorker> worker_;
};

}  // namespace quadrill
