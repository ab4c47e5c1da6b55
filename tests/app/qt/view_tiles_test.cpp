// The pane over its tiles in the real window: what the window shows after play, scrolls and
// zooms equals a fresh full drawing, and split panes share the tiles they draw alike.
#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <filesystem>

#include "app/qt/main_frame.h"
#include "app/qt/quadrill_app.h"
#include "app/qt/statistics_bar.h"
#include "app_fixture.h"
#include "view/qt/child_frame.h"
#include "view/qt/puzzle_view_widget.h"

namespace quadrill {
namespace {

class ViewTilesTest : public testing::PuzzleWindowTest {
 protected:
  void Open() {
    const std::string file = SharedFile("rand-25x25-c3-d50-s2-0001.jcross");
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "no " << file;
    OpenPuzzle(QString::fromStdString(file));
    app_->frame()->showNormal();
    app_->frame()->resize(900, 700);
    Settle();
  }
  static void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  // The whole picture of a pane drawn at once, as a fresh view would.
  QImage Fresh(const CPuzzleView &view) const {
    const PuzzleLayout &layout = view.layout();
    QImage image = MakePictureImage(layout, doc_->model().palette[15]);
    QPainterCanvas canvas(image, CanvasMapping::ForLayout(layout));
    const RenderScene scene{doc_->model(),
                            doc_->style,
                            doc_->drawingResources(),
                            layout,
                            view.state(),
                            !doc_->solverRunning() && doc_->model().solvingMode,
                            doc_->solverRunning(),
                            doc_->hintRowsNext,
                            app_->renderOptions()};
    PuzzleRenderer(scene).RedrawAll(canvas);
    return image;
  }
  // What the window shows of the pane: the screen's copy where the platform gives one (so
  // that what a scroll moved counts), else the pane painted afresh.
  QImage Shown(CPuzzleView &view) const {
    Settle();
    QWidget *port = view.viewport();
    const QPoint at = port->mapTo(port->window(), QPoint(0, 0));
    QImage shot;
    if (QScreen *screen = port->screen())
      shot = screen->grabWindow(port->window()->winId(), at.x(), at.y(), port->width(), port->height()).toImage();
    if (shot.size() != port->size()) shot = port->grab().toImage();
    return shot.convertToFormat(QImage::Format_RGB32);
  }
  // Empty when every pixel the pane shows of its picture equals the fresh drawing.
  std::string Compare(CPuzzleView &view) const {
    const QImage shown = Shown(view), fresh = Fresh(view);
    const QPoint origin = view.PictureOrigin();
    int count = 0;
    std::string first;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        const QPoint p = QPoint(x, y) - origin;
        if (!fresh.rect().contains(p)) continue;
        if ((shown.pixel(x, y) & 0xFFFFFF) != (fresh.pixel(p) & 0xFFFFFF) && count++ == 0)
          first = std::to_string(x) + "," + std::to_string(y);
      }
    return count ? std::to_string(count) + " pixels, first at " + first : std::string();
  }
};

TEST_F(ViewTilesTest, TheWindowShowsAFreshDrawingAfterPlayScrollsAndZooms) {
  Open();
  CSplitterWin *splitter = app_->frame()->ChildFrames().front()->splitter();
  splitter->ShareZoom(view_, 300);
  EXPECT_EQ(Compare(*view_), "") << "opened at 300 %";
  view_->verticalScrollBar()->setValue(300);
  EXPECT_EQ(Compare(*view_), "") << "scrolled down";
  Cell(Qt::LeftButton, 3, 3);
  Cell(Qt::RightButton, 4, 5);
  EXPECT_EQ(Compare(*view_), "") << "two cells played";
  MoveTo(view_->CellCenter(5, 6));
  MoveTo(view_->CellCenter(6, 7));
  EXPECT_EQ(Compare(*view_), "") << "cross-hair moved";
  view_->horizontalScrollBar()->setValue(217);
  view_->verticalScrollBar()->setValue(view_->verticalScrollBar()->value() + 41);
  EXPECT_EQ(Compare(*view_), "") << "scrolled across and down a little";
  app_->frame()->OnCommand(Command::ZoomIn);
  EXPECT_EQ(view_->zoomPercent(), 305);
  EXPECT_EQ(Compare(*view_), "") << "zoomed in";
  app_->frame()->OnCommand(Command::ZoomOut);
  app_->frame()->OnCommand(Command::ZoomOut);
  EXPECT_EQ(Compare(*view_), "") << "zoomed out";
  view_->verticalScrollBar()->setValue(0);
  view_->horizontalScrollBar()->setValue(0);
  EXPECT_EQ(Compare(*view_), "") << "back at the top";
  // The store keeps no more than three viewports' pixels.
  const QSize port = view_->viewport()->size();
  EXPECT_LE(view_->Tiles().Store().Bytes(), size_t{3} * 4 * port.width() * port.height());
}

TEST_F(ViewTilesTest, ASplitFindsTheGridTilesTheWholePaneDrew) {
  Open();
  CSplitterWin *splitter = app_->frame()->ChildFrames().front()->splitter();
  splitter->ShareZoom(view_, 200);
  // Tiles are shared between panes of the same tile side, which follows each pane's size: find
  // a window height (the bars above the workspace vary) whose grid pane takes the large tiles.
  // The bar docked on the left in a game takes its width from the workspace.
  const int left = app_->frame()->statisticsBar()->sizeHint().width();
  for (int height = 1000; height <= 1200; height += 10) {
    app_->frame()->resize(1400 + left, height);
    Settle();
    splitter->Split(2, 2);
    Settle();
    const bool large = splitter->Pane(1, 1)->Tiles().Side() == splitter->Pane(0, 0)->Tiles().Side() ||
                       splitter->Pane(1, 1)->Tiles().Side() == 256;
    splitter->Split(1, 1);
    Settle();
    if (large) break;
  }
  view_ = splitter->Pane(0, 0);
  view_->grab();
  splitter->Split(2, 2);
  Settle();
  CPuzzleView *grid = splitter->Pane(1, 1);
  ASSERT_EQ(grid->Tiles().Side(), 256);
  ASSERT_EQ(grid->paneKind(), pane::Grid);
  EXPECT_EQ(grid->Tiles().SharedStore(), splitter->Pane(0, 1)->Tiles().SharedStore());
  grid->grab();
  // The grid pane shows the grid's top-left part, which the unsplit pane showed too: it draws
  // only the tiles along the grid's border, the others it finds.
  const TiledPicture &tiles = grid->Tiles();
  const QRect seen =
      QRect(-grid->PictureOrigin(), grid->viewport()->size()).intersected(QRect(QPoint(0, 0), tiles.PictureSize()));
  const int visible = (seen.right() / tiles.Side() - seen.left() / tiles.Side() + 1) *
                      (seen.bottom() / tiles.Side() - seen.top() / tiles.Side() + 1);
  EXPECT_LT(grid->pictureRedraws(), visible);
  for (CPuzzleView *pane : splitter->Panes()) EXPECT_EQ(Compare(*pane), "") << "pane kind " << pane->paneKind();
  splitter->Split(1, 1);
  Settle();
  EXPECT_EQ(Compare(*splitter->Pane(0, 0)), "") << "unsplit again";
}

}  // namespace
}  // namespace quadrill
