// ExamplePuzzleHost and its frame and view: one example puzzle of a test page, solved in a reduced puzzle view.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "document/frame_sink.h"
#include "tutorial/example_doc.h"
#include "view/qt/puzzle_view_widget.h"

namespace quadrill {

class CrsCellToolPixel;

// What a test page answers its puzzles: the current painting colour of the unit of a host, and a
// new one picked from a clue (the colour first, the host's control id second).
class ExamplePaletteOwner {
 public:
  virtual ~ExamplePaletteOwner() = default;
  virtual int ExampleColour(int hostId) const = 0;            // message 1033
  virtual void SelectExampleColour(int colour, int hostId) = 0;  // message 1032
};

// What the example puzzles share with the program: its environment, messages and queue.
struct ExampleServices {
  DocEnvironment &env;
  DocumentUi &ui;
  UiQueue &queue;
  SolverCounter &solvers;
  CPuzzleView::OptionsSource renderOptions;
};

// The puzzle view of a test page: the layout, drawing and input of the puzzle view, but input
// only while the puzzle is being solved, no scroll bars, no fitting to the window.
class CPuzzleExampleView : public CPuzzleView {
  Q_OBJECT

 public:
  CPuzzleExampleView(CPuzzleDoc &doc, CPuzzleView::OptionsSource options, QWidget *parent);
  // The whole picture's size in device-independent pixels.
  QSize PictureSize() const;

  void FitZoomToWindow() override {}
  void ScrollToLine(bool, int) override {}

 protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void keyReleaseEvent(QKeyEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;

 private:
  bool Playing() const;
};

class ExamplePuzzleHost;

// The plain frame without caption between the host and the view. It takes the frame messages
// of its view: there are no bars, and the palette requests go on to the host.
class CPuzzleExampleFrame : public QWidget, public FrameSink {
  Q_OBJECT

 public:
  explicit CPuzzleExampleFrame(ExamplePuzzleHost &host);

  void ProgressChanged(CPuzzleDoc &, int, int) override {}
  void BarsBeforeRun() override {}
  void SwitchSolvingBars(DocView *, bool) override {}
  void SwitchBarsToMode(CPuzzleDoc &) override {}
  void VariantsBarChanged() override {}
  int CurrentColour() const override;
  void SelectColour(int colour) override;
  void SetStatusPane(StatusPane, const std::string &) override {}
  void TitleChanged(CPuzzleDoc &) override {}
  void PathChanged(CPuzzleDoc &, const std::string &) override {}

 private:
  ExamplePuzzleHost &host_;
};

// A child window over a host control of a test page, owning one example puzzle.
class ExamplePuzzleHost : public QWidget {
  Q_OBJECT

 public:
  ExamplePuzzleHost(int controlId, ExamplePaletteOwner *owner, const ExampleServices &services,
                    QWidget *parent = nullptr);
  ~ExamplePuzzleHost() override;

  int controlId() const { return controlId_; }

  // Makes the document, the frame and the view, the model of the given size and clue areas, and
  // chooses the single-cell solving tool. Null when no document could be made.
  CPuzzleExampleDoc *createExamplePuzzle(int width, int height, int rowClueSlots, int colClueSlots);
  // The whole making of a built-in puzzle: created, painted, sized to its picture, then in
  // solving mode with every painted cell checked against the picture.
  void setUp(const ExamplePuzzle &puzzle);

  CPuzzleExampleDoc *document() const { return doc_.get(); }
  CPuzzleExampleView *view() const { return view_; }
  CPuzzleExampleFrame *frame() const { return frame_; }
  CrsCellToolPixel *pixelTool() const;

  // The unit's buttons: "Сначала", "Подсказка", "<< Отмена".
  void restart();
  bool hint();
  bool undo();

  // The palette requests of the frame, passed on to the page with the host's control id.
  int RequestColour() const;
  void PassColour(int colour);

 signals:
  // Every line matches its clues: the page shows the completion message.
  void solved();

 private:
  void CheckAgainstSolution();

  int controlId_;
  ExamplePaletteOwner *owner_;
  ExampleServices services_;
  CPuzzleExampleDocTemplate template_;
  CPuzzleExampleFrame *frame_ = nullptr;
  CPuzzleExampleView *view_ = nullptr;
  // The document outlives its view: the view goes first in the destructor.
  std::unique_ptr<CPuzzleExampleDoc> doc_;
};

}  // namespace quadrill
