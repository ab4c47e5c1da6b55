// The example puzzle's host window, frame and view: made from a built-in picture, played with the picture checked.
#include "tutorial/qt/example_puzzle_host.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QWheelEvent>

#include "view/puzzle_layout.h"
#include "view/tools/crs_cell_tool.h"

namespace quadrill {

namespace {
// Runs one example puzzle as a widget, joining a document, a frame and a reduced puzzle view.
// setUp builds them, paints the picture, fixes the widget to the picture's size and starts the
// game; restart, hint and undo then act on the document and refresh the view. Colour requests go
// from the frame through the host to the owner, with the control id telling which puzzle asked.
// The view refers to the document, so the host deletes the view first.
constexpr int kExampleZoom = 175;
}  // namespace

CPuzzleExampleView::CPuzzleExampleView(CPuzzleDoc &doc, CPuzzleView::OptionsSource options, QWidget *parent)
    : CPuzzleView(doc, nullptr, std::move(options), parent) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // No sunken client edge.
  setFrameShape(QFrame::NoFrame);
}

QSize CPuzzleExampleView::PictureSize() const {
  // The layout is in twips and is read as it stands, so a caller that changes the zoom has to
  // refresh the view before asking.
  const Size total = layout().totalSize;
  return {TwipsToPixels(total.cx, kScreenDpi), TwipsToPixels(total.cy, kScreenDpi)};
}

bool CPuzzleExampleView::Playing() const {
  return document().model().solvingMode;
}

void CPuzzleExampleView::mousePressEvent(QMouseEvent *event) {
  if (Playing()) CPuzzleView::mousePressEvent(event);
}
void CPuzzleExampleView::mouseMoveEvent(QMouseEvent *event) {
  if (Playing()) CPuzzleView::mouseMoveEvent(event);
}
void CPuzzleExampleView::mouseReleaseEvent(QMouseEvent *event) {
  if (Playing()) CPuzzleView::mouseReleaseEvent(event);
}
void CPuzzleExampleView::mouseDoubleClickEvent(QMouseEvent *event) {
  if (Playing()) CPuzzleView::mouseDoubleClickEvent(event);
}
void CPuzzleExampleView::keyPressEvent(QKeyEvent *event) {
  if (Playing())
    CPuzzleView::keyPressEvent(event);
  else
    event->ignore();
}
void CPuzzleExampleView::keyReleaseEvent(QKeyEvent *event) {
  if (Playing())
    CPuzzleView::keyReleaseEvent(event);
  else
    event->ignore();
}
void CPuzzleExampleView::wheelEvent(QWheelEvent *event) {
  // The whole puzzle is always in view: the page scrolls instead.
  event->ignore();
}

CPuzzleExampleFrame::CPuzzleExampleFrame(ExamplePuzzleHost &host) : QWidget(&host), host_(host) {}

int CPuzzleExampleFrame::CurrentColour() const {
  return host_.RequestColour();
}

void CPuzzleExampleFrame::SelectColour(int colour) {
  host_.PassColour(colour);
}

ExamplePuzzleHost::ExamplePuzzleHost(int controlId, ExamplePaletteOwner *owner, const ExampleServices &services,
                                     QWidget *parent)
    : QWidget(parent), controlId_(controlId), owner_(owner), services_(services) {
  setCursor(Qt::ArrowCursor);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

ExamplePuzzleHost::~ExamplePuzzleHost() {
  // Members are destroyed before the QWidget base deletes the child widgets, so a view left to its
  // parent would outlive doc_. The frame can wait for the base, since the document that refers to
  // it is gone by then.
  delete view_;
  view_ = nullptr;
  doc_.reset();
}

CPuzzleExampleDoc *ExamplePuzzleHost::createExamplePuzzle(int width, int height, int rowClueSlots, int colClueSlots) {
  delete view_;
  view_ = nullptr;
  doc_.reset();
  // The frame is made once and kept for later calls; only the view and the document are replaced.
  if (!frame_) frame_ = new CPuzzleExampleFrame(*this);
  const DocServices services{services_.env, services_.ui, *frame_, services_.queue, services_.solvers};
  doc_ = template_.CreateNewDocument(services, [this] { emit solved(); });
  if (!doc_) return nullptr;
  doc_->model().Resize(width, height);
  doc_->model().SetClueAreaSizes(rowClueSlots, colClueSlots);
  // The program's drawing options, without the line counts in the margins: in puzzles this
  // small they only crowd the picture.
  auto options = [source = services_.renderOptions] {
    // The source is asked on each call, so the view gets the program's current options rather than
    // a copy from creation time. An empty source gives the defaults.
    RenderOptions o = source ? source() : RenderOptions{};
    o.showNumbersAtEdges = false;
    return o;
  };
  view_ = new CPuzzleExampleView(*doc_, options, frame_);
  frame_->setGeometry(rect());
  view_->setGeometry(frame_->rect());
  frame_->show();
  view_->show();
  view_->ChooseSolveTool(Command::PixelTool);
  return doc_.get();
}

void ExamplePuzzleHost::setUp(const ExamplePuzzle &puzzle) {
  // Without a document there is no view either, and everything below needs both.
  if (!createExamplePuzzle(puzzle.width, puzzle.height, puzzle.rowClueSlots, puzzle.colClueSlots)) return;
  FillExamplePicture(*doc_, puzzle);
  // Small puzzles for a first try: large cells are easier to hit and to read.
  view_->ApplyZoom(kExampleZoom);
  view_->Refresh(true);
  // The host takes the picture's size, keeping its top-left corner.
  const QSize size = view_->PictureSize();
  setFixedSize(size);
  frame_->setGeometry(0, 0, size.width(), size.height());
  view_->setGeometry(0, 0, size.width(), size.height());
  StartExampleGame(*doc_, view_);
  view_->Refresh(true);
  CheckAgainstSolution();
}

CrsCellToolPixel *ExamplePuzzleHost::pixelTool() const {
  return view_ ? dynamic_cast<CrsCellToolPixel *>(view_->SolveTool()) : nullptr;
}

// Needs a view, which both callers have, as createExamplePuzzle makes it together with the
// document. The flag belongs to the tool object, so it is set again after each step that may have
// changed the tool.
void ExamplePuzzleHost::CheckAgainstSolution() {
  if (!pixelTool()) view_->ChooseSolveTool(Command::PixelTool);
  if (CrsCellToolPixel *tool = pixelTool()) tool->checkAgainstSolution = true;
}

void ExamplePuzzleHost::restart() {
  if (!doc_) return;
  // The view drops mouse and key input outside solving mode, so a puzzle that has left it must
  // enter it again to be playable.
  if (!doc_->model().solvingMode) doc_->enterSolving(view_);
  // As "Очистить картинку" clears a game: one undoable change, every cell unknown.
  view_->OnCommand(Command::ClearPicture);
  doc_->guessMode = false;
  // Comes after the clearing, which is itself recorded as a change: otherwise undo would bring the
  // old marks back.
  doc_->clearUndo();
  CheckAgainstSolution();
  view_->Refresh(false);
}

bool ExamplePuzzleHost::hint() {
  if (!doc_) return false;
  const bool given = doc_->stepHint(view_, false, false);
  view_->Refresh(false);
  return given;
}

bool ExamplePuzzleHost::undo() {
  if (!doc_) return false;
  const bool undone = doc_->undoMove();
  if (undone) view_->Refresh(false);
  return undone;
}

int ExamplePuzzleHost::RequestColour() const {
  // Without an owner the answer is 0, the index of black.
  return owner_ ? owner_->ExampleColour(controlId_) : 0;
}

void ExamplePuzzleHost::PassColour(int colour) {
  if (owner_) owner_->SelectExampleColour(colour, controlId_);
}

}  // namespace quadrill
