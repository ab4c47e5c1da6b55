// The tiled picture of one pane on an 80 x 80 colour puzzle, single-threaded, in a 1600 x 1000
// viewport: a full redraw at each zoom, one zoom step, a scroll by a screen, one changed cell
// and a cross-hair move, each painted into a window-sized image as the view paints; and the
// store's memory against three times the viewport's pixels over a zoom from 5 % to 500 %.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "bench_puzzles.h"
#include "view/puzzle_renderer.h"
#include "view/qt/qpainter_canvas.h"
#include "view/qt/tile_store.h"

using namespace quadrill;

namespace {

const QSize kViewport(1600, 1000);

struct Pane {
  PuzzleModel model = BenchColourPuzzle();
  PuzzleStyle style;
  DrawingResources resources = DescribeDrawingResources(style, model.palette);
  PuzzleViewState view;
  PuzzleLayout layout;
  QtTextMeasurer measurer;
  TiledPicture tiles;
  QImage window{kViewport, QImage::Format_RGB32};  // the viewport's backing store
  QPoint scroll;                                   // the picture's pixel at the window's top-left

  explicit Pane(int zoom) { Zoom(zoom); }
  RenderScene Scene() const {
    return RenderScene{model, style, resources, layout, view, true, false, true, RenderOptions{}};
  }
  // What a zoom command does: lay out, new tiles for the new geometry.
  void Zoom(int zoom) {
    view.zoomPercent = zoom;
    RecalcLayout(layout, LayoutInput::Of(model, style, zoom, pane::Whole), measurer);
    tiles.SetGeometry(layout, 0, kViewport);
  }
  QSize Picture() const { return tiles.PictureSize(); }
  // The viewport's pixels at `at`, kept within the scroll range.
  void ScrollTo(QPoint at) {
    const QSize pic = Picture();
    scroll = QPoint(std::clamp(at.x(), 0, std::max(0, pic.width() - kViewport.width())),
                    std::clamp(at.y(), 0, std::max(0, pic.height() - kViewport.height())));
  }
  void Centre() {
    ScrollTo(QPoint((Picture().width() - kViewport.width()) / 2, (Picture().height() - kViewport.height()) / 2));
  }
  // A paint of the window part `exposed` (window pixels), as paintEvent does.
  void Paint(const QRect &exposed = QRect(QPoint(0, 0), kViewport)) {
    const RenderScene scene = Scene();
    const PuzzleRenderer renderer(scene);
    QPainter p(&window);
    p.setClipRect(exposed);
    tiles.Paint(p, -scroll, QRegion(exposed.translated(scroll)), renderer, 1.0);
    p.end();
    tiles.EndFrame();
  }
  QRect WindowRect(const Rect &logical) const {
    return tiles.Mapping().Map(logical).translated(-scroll).adjusted(-1, -1, 1, 1);
  }
  void Report(benchmark::State &state) const {
    state.counters["zoom"] = view.zoomPercent;
    state.counters["picturePx"] = Picture().width();
    state.counters["side"] = tiles.Side();
    state.counters["storeMB"] = tiles.Store().Bytes() / 1048576.0;
    state.counters["limitMB"] = 3.0 * 4 * kViewport.width() * kViewport.height() / 1048576.0;
  }
};

// A full redraw of the viewport: every tile dropped (as after a change of the whole document)
// and the visible ones drawn again. The texts are laid out already (a warm cache).
void BM_FullRedraw(benchmark::State &state) {
  Pane pane(static_cast<int>(state.range(0)));
  state.range(1) ? pane.Centre() : pane.ScrollTo({0, 0});
  pane.Paint();
  for (auto _ : state) {
    pane.tiles.Invalidate();
    pane.Paint();
    benchmark::ClobberMemory();
  }
  pane.Report(state);
  state.SetLabel(state.range(1) ? "centre" : "top-left, clues");
}
BENCHMARK(BM_FullRedraw)
    ->ArgsProduct({{5, 25, 50, 100, 200, 300, 400, 500}, {0, 1}})
    ->ArgNames({"zoom", "centre"})
    ->Unit(benchmark::kMillisecond);

// One zoom step (5 %) and back, each a new layout and new tiles with cold sprite caches, the
// viewport kept at the picture's centre.
void BM_ZoomStep(benchmark::State &state) {
  const int zoom = static_cast<int>(state.range(0));
  Pane pane(zoom);
  pane.Centre();
  pane.Paint();
  bool up = true;
  for (auto _ : state) {
    pane.Zoom(up ? zoom + 5 : zoom);
    pane.Centre();
    pane.Paint();
    up = !up;
    benchmark::ClobberMemory();
  }
  pane.Report(state);
}
BENCHMARK(BM_ZoomStep)
    ->Arg(100)
    ->Arg(200)
    ->Arg(295)
    ->Arg(400)
    ->Arg(495)
    ->ArgName("zoom")
    ->Unit(benchmark::kMillisecond);

// Ctrl++ from 100 % to 500 % in 5 % steps, as a user zooms: the mean and the slowest step, and
// the store's largest size on the way.
void BM_ZoomSweep(benchmark::State &state) {
  double slowest = 0, largest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Pane pane(100);
    pane.Centre();
    pane.Paint();
    state.ResumeTiming();
    for (int zoom = 105; zoom <= 500; zoom += 5) {
      const auto t0 = std::chrono::steady_clock::now();
      pane.Zoom(zoom);
      pane.Centre();
      pane.Paint();
      slowest =
          std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      largest = std::max(largest, static_cast<double>(pane.tiles.Store().Bytes()));
    }
  }
  state.counters["stepMs"] =
      benchmark::Counter(80.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["slowestStepMs"] = slowest;
  state.counters["largestStoreMB"] = largest / 1048576.0;
  state.counters["limitMB"] = 3.0 * 4 * kViewport.width() * kViewport.height() / 1048576.0;
}
BENCHMARK(BM_ZoomSweep)->Unit(benchmark::kMillisecond)->Iterations(3);

// A scroll by one screen (the viewport's height, down; back to the top at the bottom), the
// tiles that come into view drawn as they come.
void BM_ScrollByScreen(benchmark::State &state) {
  Pane pane(static_cast<int>(state.range(0)));
  pane.ScrollTo({pane.Picture().width() / 3, 0});
  pane.Paint();
  for (auto _ : state) {
    const int y = pane.scroll.y() + kViewport.height();
    pane.ScrollTo({pane.scroll.x(), y > pane.Picture().height() - kViewport.height() ? 0 : y});
    pane.Paint();
    benchmark::ClobberMemory();
  }
  pane.Report(state);
}
BENCHMARK(BM_ScrollByScreen)->Arg(100)->Arg(200)->Arg(300)->Arg(500)->ArgName("zoom")->Unit(benchmark::kMillisecond);

// One cell changes: it is logged, and the paint of its square redraws it in its tile.
void BM_CellChange(benchmark::State &state) {
  Pane pane(static_cast<int>(state.range(0)));
  const CellPos cell{40, 41};
  pane.ScrollTo(pane.tiles.Mapping().Map(pane.layout.GridCell(cell.row, cell.col)).topLeft() - QPoint(800, 500));
  pane.Paint();
  const uint8_t values[] = {3, cell::Cross, 5 | cell::GuessFlag, cell::Unknown};
  size_t i = 0;
  for (auto _ : state) {
    pane.model.Cell(cell.row, cell.col) = values[i++ % 4];
    // The renderer is made for each change, as the view does after the model changed.
    const RenderScene scene = pane.Scene();
    const PuzzleRenderer renderer(scene);
    const std::vector<Rect> rects = renderer.CellRects(std::span(&cell, 1));
    pane.tiles.Redraw(rects);
    pane.Paint(pane.WindowRect(rects.front()));
    benchmark::ClobberMemory();
  }
  pane.Report(state);
  state.SetLabel("one cell, renderer and paint included");
}
BENCHMARK(BM_CellChange)->Arg(100)->Arg(300)->Arg(500)->ArgName("zoom")->Unit(benchmark::kMicrosecond);

// The cross-hair moves to the next row and column: the strips of both are painted.
void BM_CrossHairMove(benchmark::State &state) {
  Pane pane(static_cast<int>(state.range(0)));
  // The middle of the grid in the middle of the window.
  pane.ScrollTo(pane.tiles.Mapping().Map(pane.layout.GridCell(40, 40)).topLeft() - QPoint(800, 500));
  pane.view.crossHairRow = pane.view.crossHairCol = 40;
  pane.Paint();
  int row = 40;
  for (auto _ : state) {
    const int old = pane.view.crossHairRow;
    row = row == 40 ? 41 : 40;
    pane.view.crossHairRow = pane.view.crossHairCol = row;
    const RenderScene scene = pane.Scene();
    const PuzzleRenderer renderer(scene);
    QRegion exposed;
    for (const Rect &r : renderer.CrossHairMoveRects(old, old))
      exposed += pane.WindowRect(r).intersected(QRect(QPoint(0, 0), kViewport));
    for (const QRect &r : exposed) pane.Paint(r);
    benchmark::ClobberMemory();
  }
  pane.Report(state);
}
BENCHMARK(BM_CrossHairMove)->Arg(100)->Arg(300)->Arg(500)->ArgName("zoom")->Unit(benchmark::kMicrosecond);

// The store's size over every zoom from 5 % to 500 %, each viewed at three places.
void BM_StoreMemory(benchmark::State &state) {
  double largest = 0, ratio = 0;
  for (auto _ : state) {
    Pane pane(5);
    for (int zoom = 5; zoom <= 500; zoom += 5) {
      pane.Zoom(zoom);
      for (QPoint at : {QPoint(0, 0), QPoint(pane.Picture().width() / 2, pane.Picture().height() / 2),
                        QPoint(pane.Picture().width(), pane.Picture().height())}) {
        pane.ScrollTo(at);
        pane.Paint();
        largest = std::max(largest, static_cast<double>(pane.tiles.Store().Bytes()));
      }
    }
    ratio = largest / (4.0 * kViewport.width() * kViewport.height());
  }
  state.counters["largestStoreMB"] = largest / 1048576.0;
  state.counters["viewportsOfPixels"] = ratio;  // at most 3
}
BENCHMARK(BM_StoreMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
