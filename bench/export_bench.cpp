// Exporting an 80 x 80 colour puzzle to each picture format (our BMP, WMF and EMF writers; PNG,
// SVG and PDF through Qt) and printing it on one PDF page through QPrinter.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPrinter>
#include <cstdlib>
#include <filesystem>

#include "view/approx_text_measurer.h"
#include "view/picture_export.h"
#include "view/qt/puzzle_printing.h"
#include "view/qt/qpainter_canvas.h"
#include "view/qt/qt_picture_export.h"

using namespace quadrill;

namespace {

PuzzleModel ColourPuzzle() {
  PuzzleModel m;
  m.width = m.height = 80;
  m.rowLines.assign(80, ClueLine{});
  m.colLines.assign(80, ClueLine{});
  m.SetClueAreaSizes(1, 1);
  m.grid.assign(80 * 80, cell::White);
  for (int r = 0; r < 80; ++r)
    for (int c = 0; c < 80; ++c) {
      const int dx = c - 40, dy = r - 40;
      const int v = ((dx * dx + dy * dy) / 90 + (r + 2 * c) / 13) % 9;
      if (v < 6) m.Cell(r, c) = static_cast<uint8_t>(v + 1 + (v > 2 ? 3 : 0));
    }
  m.ComputeCluesFromPicture();
  return m;
}

struct Fixture {
  PuzzleModel model = ColourPuzzle();
  PuzzleStyle style;
  DrawingResources resources = DescribeDrawingResources(style, model.palette);
  PrintSource Source() const { return PrintSource{model, style, resources, 0, true}; }
};

Fixture &Shared() {
  static Fixture f;
  return f;
}

void BM_Export(benchmark::State &state) {
  const Fixture &f = Shared();
  const auto format = static_cast<PictureFormat>(state.range(0));
  const ApproxTextMeasurer m;
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> out;
    std::string error;
    switch (format) {
      case PictureFormat::Bmp: out = BmpPicture(f.Source(), m); break;
      case PictureFormat::Wmf: out = PlaceableMetafile(f.Source(), 100, m); break;
      case PictureFormat::Emf: out = EnhancedMetafileAtZoom(f.Source(), 100, m); break;
      default: RenderWithQt(f.Source(), format, 100, m, out, error);
    }
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  static const char *names[] = {"bmp", "wmf", "emf", "png", "svg", "pdf"};
  state.SetLabel(names[state.range(0)]);
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Export)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_PrintToPdf(benchmark::State &state) {
  const Fixture &f = Shared();
  const std::string path = (std::filesystem::temp_directory_path() / "quadrill-bench-print.pdf").string();
  PrintSettings s;
  s.fileNameText = "puzzle";
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    benchmark::DoNotOptimize(PrintOnPrinter(printer, f.Source(), s));
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_PrintToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
