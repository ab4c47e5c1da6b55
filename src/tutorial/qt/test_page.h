// TestYourselfPage: a test page of the rules dialog, its units of text strip, example puzzle and buttons.
#pragma once

#include <QAbstractButton>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "tutorial/qt/example_puzzle_host.h"
#include "tutorial/rules_sections.h"

namespace quadrill {

class HtmlPageHost;

// The program's side of the test pages: the example puzzles' services and the colour hint option.
struct TestPageContext {
  ExampleServices services;
  std::function<bool()> colourPickHint;           // the option showColourPickHint
  std::function<void(bool)> setColourPickHint;
};

// The swatch "Цвет:" of a colour unit: shows the unit's painting colour; a click explains how to
// pick another.
class ExampleColourSwatch : public QAbstractButton {
  Q_OBJECT

 public:
  explicit ExampleColourSwatch(QWidget *parent = nullptr);
  void setColour(uint32_t colourRef);
  uint32_t colourRef() const { return colour_; }
  QSize sizeHint() const override { return {36, 22}; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  uint32_t colour_ = 0;
};

class TestYourselfPage : public QWidget, public ExamplePaletteOwner {
  Q_OBJECT

 public:
  // `testPage` 1 (three black-and-white puzzles) or 2 (two colour ones).
  TestYourselfPage(int testPage, const TestPageContext &context, QWidget *parent = nullptr);
  ~TestYourselfPage() override;

  struct Unit {
    const ExampleUnit *info = nullptr;
    HtmlPageHost *strip = nullptr;
    ExamplePuzzleHost *host = nullptr;
    QPushButton *restart = nullptr;
    QPushButton *hint = nullptr;
    QPushButton *undo = nullptr;
    ExampleColourSwatch *swatch = nullptr;  // test page 2 only
    int colour = 0;                         // the unit's painting colour
  };
  int testPage() const { return testPage_; }
  const std::vector<Unit> &units() const { return units_; }

  int ExampleColour(int hostId) const override;
  void SelectExampleColour(int colour, int hostId) override;

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  // Each strip takes the height of its text at the page's width.
  void FitStrips();
  Unit *UnitOfHost(int hostId);
  void ShowSolved();
  void ExplainColourPick();
  void RefreshSwatch(Unit &unit);

  int testPage_;
  TestPageContext context_;
  std::vector<Unit> units_;
  QTimer fitStrips_;
};

}  // namespace quadrill
