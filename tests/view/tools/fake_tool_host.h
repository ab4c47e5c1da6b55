// A ToolHost for tests: a real model, scripted answers and a log of every call.
#pragma once

#include <string>
#include <vector>

#include "view/tools/tool_host.h"

namespace quadrill::testing {

class FakeToolHost : public ToolHost {
 public:
  FakeToolHost(int width, int height) {
    model.Resize(width, height);
    model.GetGrid(true);
    model.solvingMode = true;
  }

  PuzzleModel &Model() override { return model; }
  ToolOptions Options() const override { return options; }
  void RedrawCell(int row, int col) override { Log("cell " + std::to_string(row) + "," + std::to_string(col)); }
  void RedrawCellHatched(int row, int col) override { Log("hatch " + std::to_string(row) + "," + std::to_string(col)); }
  void RedrawGridLines() override {}
  void RedrawAll() override { Log("redrawAll"); }
  void Repaint() override {}
  void UpdateViews() override { Log("updateViews"); }
  void RefreshSizeBar() override { Log("sizeBar"); }
  void MoveCrossHair(int row, int col) override { crossHair = {row, col}; }
  void TakeFocus() override { ++focusTaken; }
  void SetStatusPane(StatusPane pane, int a, int b, int, int) override {
    Log("pane " + PaneName(pane) + " " + std::to_string(a) + "x" + std::to_string(b));
  }
  void ClearStatusPane(StatusPane) override {}
  static std::string PaneName(StatusPane pane) {
    switch (pane) {
      case StatusPane::CellPosition:
        return "cell";
      case StatusPane::ShapeSize:
        return "shape";
      case StatusPane::ClueValue:
        return "clue";
      default:
        return "other";
    }
  }
  void CaptureMouse() override { ++captures; }
  void ReleaseMouse() override {}
  void SetCursor(ToolCursor c) override { cursor = c; }
  void ShowTooltip(std::string_view text) override { tooltip = text; }
  void HideTooltip() override { tooltip.clear(); }
  void PushUndoState() override { undo.push_back(model.grid); }
  void MarkModified() override { modified = true; }
  void ResumeTimerIfPaused() override {}
  bool CheckCompletion() override {
    ++completionChecks;
    return false;
  }
  uint8_t CurrentColour() override { return colour; }
  bool ConfirmHint() override {
    ++confirmations;
    return confirm;
  }
  void AddHintPenalty() override { ++penalties; }
  void ShowMessage(std::string_view caption, std::string_view text) override {
    messages.push_back(std::string(caption) + "|" + std::string(text));
  }

  void Log(std::string s) { log.push_back(std::move(s)); }

  PuzzleModel model;
  ToolOptions options;
  uint8_t colour = 0;
  bool confirm = true;
  std::vector<Grid> undo;  // the grid as each undo state saw it
  bool modified = false;
  int captures = 0;
  int completionChecks = 0;
  std::pair<int, int> crossHair{-1, -1};
  int focusTaken = 0;
  int confirmations = 0;
  int penalties = 0;
  ToolCursor cursor = ToolCursor::None;
  std::string tooltip;
  std::vector<std::string> messages;
  std::vector<std::string> log;
};

}  // namespace quadrill::testing
