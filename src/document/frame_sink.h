// FrameSink: what the document tells the main frame; UiQueue: how a worker reaches the UI thread.
#pragma once

#include <functional>
#include <string>

#include "common/status_panes.h"

namespace quadrill {

class CPuzzleDoc;
class DocView;

// The main frame's side of the frame messages. Called on the user-interface thread only.
class FrameSink {
 public:
  virtual ~FrameSink() = default;

  // Progress changed (user message + 1): the title is already updated; the statistics
  // bar shows these values, taken by the solver when it reported them.
  virtual void ProgressChanged(CPuzzleDoc &doc, int percent, int variants) = 0;
  // Before a run is started from a view (user message + 3 with 1).
  virtual void BarsBeforeRun() = 0;
  // Switches the solving bars for a view (user message + 4): idle is false while a run goes.
  virtual void SwitchSolvingBars(DocView *view, bool idle) = 0;
  // The bars and the menu follow the document's mode.
  virtual void SwitchBarsToMode(CPuzzleDoc &doc) = 0;
  // The solution variants bar re-evaluates its visibility (user message + 43).
  virtual void VariantsBarChanged() = 0;
  // The palette bar's current colour (user message + 9) and its choice (user message + 8).
  virtual int CurrentColour() const { return 0; }
  virtual void SelectColour(int /*colour*/) {}
  // A status bar pane's text; empty clears it.
  virtual void SetStatusPane(StatusPane pane, const std::string &text) = 0;
  // A pane's values as the views send them (user message + 10): four signed bytes packed by
  // PackPaneValues, shown in the pane's own format; kClearPane clears the pane.
  virtual void SetStatusPanePacked(StatusPane pane, int32_t packed);
  // The document's title changed (frame captions, window menu).
  virtual void TitleChanged(CPuzzleDoc &doc) = 0;
  // A document took a new path (the recent-file list).
  virtual void PathChanged(CPuzzleDoc &doc, const std::string &path) = 0;
};

// Runs tasks on the user-interface thread in the order they were posted. Post may be
// called on any thread and never waits for the user-interface thread.
class UiQueue {
 public:
  virtual ~UiQueue() = default;
  virtual void Post(std::function<void()> task) = 0;
};

// The main frame's count of documents whose solver runs. User-interface thread only.
class SolverCounter {
 public:
  void Raise() { ++count_; }
  void Lower() {
    if (count_ > 0) --count_;
  }
  int Count() const { return count_; }

 private:
  int count_ = 0;
};

}  // namespace quadrill
