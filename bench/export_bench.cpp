// Exporting an 80 x 80 colour puzzle to each picture format (our BMP, WMF, EMF and SVG writers;
// PNG and PDF through Qt) and printing it on one PDF page through QPrinter.
#include <benchmark/benchmark.h>

#include <QPrinter>
#include <cstdlib>
#include <filesystem>

#include "bench_puzzles.h"
#include "view/approx_text_measurer.h"
#include "view/picture_export.h"
#include "view/qt/puzzle_printing.h"
#include "view/qt/qpainter_canvas.h"
#include "view/qt/qt_picture_export.h"

using namespace quadrill;

namespace {

struct Fixture {
  PuzzleModel model = BenchColourPicture();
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
      case PictureFormat::Svg: out = SvgPicture(f.Source(), m, 100, "puzzle"); break;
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
