// Drawing an 80 x 80 colour puzzle at 300 % into a QImage through the QPainter canvas: the
// whole picture, one changed cell and one cross-hair move.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>

#include "bench_puzzles.h"
#include "view/puzzle_renderer.h"
#include "view/qt/qpainter_canvas.h"

using namespace quadrill;

namespace {

struct Fixture {
  PuzzleModel model = BenchColourPuzzle();
  PuzzleStyle style;
  DrawingResources resources = DescribeDrawingResources(style, model.palette);
  PuzzleViewState view;
  PuzzleLayout layout;
  QImage image;
  QtDrawCache cache;

  Fixture() {
    view.zoomPercent = 300;
    RecalcLayout(layout, LayoutInput::Of(model, style, view.zoomPercent, pane::Whole), QtTextMeasurer());
    image = MakePictureImage(layout, model.palette[15]);
  }
  RenderScene Scene() const {
    return RenderScene{model, style, resources, layout, view, true, false, true, RenderOptions{}};
  }
  void Report(benchmark::State &state) const {
    int clues = 0;
    for (const ClueLine &l : model.rowLines) clues += l.Count();
    for (const ClueLine &l : model.colLines) clues += l.Count();
    state.counters["clues"] = clues;
    state.counters["L"] = model.rowClueSlots;
    state.counters["T"] = model.colClueSlots;
    state.counters["px"] = image.width();
  }
};

Fixture &Shared() {
  static Fixture f;
  return f;
}

// For scale: only clearing the picture, the least any full redraw has to write.
void BM_ClearPictureOnly(benchmark::State &state) {
  Fixture &f = Shared();
  for (auto _ : state) {
    f.image.fill(Qt::white);
    benchmark::ClobberMemory();
  }
  f.Report(state);
}
BENCHMARK(BM_ClearPictureOnly)->Unit(benchmark::kMillisecond);

// The whole picture in bands, one thread each (state.range(0) threads).
void BM_FullRedraw(benchmark::State &state) {
  Fixture &f = Shared();
  const RenderScene scene = f.Scene();
  const PuzzleRenderer renderer(scene);
  const int threads = static_cast<int>(state.range(0));
  std::vector<QtDrawCache> caches;
  const CanvasMapping mapping = CanvasMapping::ForLayout(f.layout);
  RedrawInBands(renderer, f.image, mapping, f.layout.Whole(), caches, threads);  // texts laid out once
  for (auto _ : state) {
    RedrawInBands(renderer, f.image, mapping, f.layout.Whole(), caches, threads);
    benchmark::ClobberMemory();
  }
  f.Report(state);
}
BENCHMARK(BM_FullRedraw)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullRedrawColdCache(benchmark::State &state) {
  Fixture &f = Shared();
  const RenderScene scene = f.Scene();
  const PuzzleRenderer renderer(scene);
  for (auto _ : state) {
    QtDrawCache cache;
    QPainterCanvas canvas(f.image, CanvasMapping::ForLayout(f.layout), &cache);
    renderer.RedrawAll(canvas);
  }
  f.Report(state);
}
BENCHMARK(BM_FullRedrawColdCache)->Unit(benchmark::kMillisecond);

void BM_CellChange(benchmark::State &state) {
  Fixture &f = Shared();
  QPainterCanvas canvas(f.image, CanvasMapping::ForLayout(f.layout), &f.cache);
  const CellPos cell{40, 41};
  uint8_t values[] = {3, cell::Cross, 5 | cell::GuessFlag, cell::Unknown};
  size_t i = 0;
  for (auto _ : state) {
    // The renderer is made for each change, as the view does after the model changed.
    f.model.Cell(cell.row, cell.col) = values[i++ % 4];
    const RenderScene scene = f.Scene();
    const PuzzleRenderer renderer(scene);
    benchmark::DoNotOptimize(renderer.RedrawCells(canvas, std::span(&cell, 1)));
  }
  state.SetLabel("one cell, renderer included");
}
BENCHMARK(BM_CellChange)->Unit(benchmark::kMicrosecond);

void BM_CrossHairMove(benchmark::State &state) {
  Fixture &f = Shared();
  QPainterCanvas canvas(f.image, CanvasMapping::ForLayout(f.layout), &f.cache);
  int row = 10;
  for (auto _ : state) {
    const int old = f.view.crossHairRow;
    f.view.crossHairRow = row;
    f.view.crossHairCol = row;
    row = row == 10 ? 11 : 10;
    const RenderScene scene = f.Scene();
    const PuzzleRenderer renderer(scene);
    benchmark::DoNotOptimize(renderer.MoveCrossHair(canvas, old, old));
  }
  f.view.crossHairRow = f.view.crossHairCol = -1;
}
BENCHMARK(BM_CrossHairMove)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
