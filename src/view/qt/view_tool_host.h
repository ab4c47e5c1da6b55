// ViewToolHost: the grid tools' access to a CPuzzleView, its document and its main frame.
#pragma once

#include <optional>

#include "view/tools/tool_host.h"

namespace quadrill {

class CPuzzleView;

class ViewToolHost : public ToolHost {
 public:
  explicit ViewToolHost(CPuzzleView &view) : view_(view) {}

  PuzzleModel &Model() override;
  ToolOptions Options() const override;

  void RedrawCell(int row, int col) override;
  void RedrawCellHatched(int row, int col) override;
  void RedrawGridLines() override;
  void RedrawAll() override;
  void Repaint() override;
  void UpdateViews() override;
  void RefreshSizeBar() override;
  void MoveCrossHair(int row, int col) override;
  void TakeFocus() override;

  void SetStatusPane(StatusPane pane, int a, int b, int c, int d) override;
  void ClearStatusPane(StatusPane pane) override;

  void CaptureMouse() override;
  void ReleaseMouse() override;
  void SetCursor(ToolCursor cursor) override;

  void ShowTooltip(std::string_view text) override;
  void HideTooltip() override;

  void PushUndoState() override;
  void MarkModified() override;
  void ResumeTimerIfPaused() override;
  bool CheckCompletion() override;
  uint8_t CurrentColour() override;
  bool ConfirmHint() override;
  void AddHintPenalty() override;
  void ShowMessage(std::string_view caption, std::string_view text) override;
  void SelectPaletteColour(int colour) override { SelectColour(colour); }
  void LiftSelection(int top, int left, int bottom, int right) override;
  bool ConfirmCrop() override;

  // The palette's current colour becomes this one (a click on a clue).
  void SelectColour(int colour);
  // The view showed a cursor of its own (the solver's busy one): the next tool cursor is set again.
  void ForgetCursor() { shownCursor_.reset(); }

 private:
  CPuzzleView &view_;
  bool captured_ = false;
  std::optional<ToolCursor> shownCursor_;  // none: the view set a cursor of its own
};

}  // namespace quadrill
