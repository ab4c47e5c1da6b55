// The picture file dialog on the offscreen platform: how soon after a camera-sized picture
// (4000 x 3000, JPEG or PNG) is selected its preview and size are shown (target: 300 ms, of
// which 100 ms is the pause before loading); and the whole of it, decoding included, converted
// to 80 x 60 cells.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRadialGradient>
#include <filesystem>

#include "view/import/image_convert.h"
#include "view/import/qt/import_wizard.h"

using namespace quadrill;

namespace {

namespace fs = std::filesystem;

// Like a photograph: a sky-to-ground gradient, a sun, hills and a house, and sensor noise, so
// that the files are as large as a camera's.
QImage Photograph(int variant) {
  QImage image(4000, 3000, QImage::Format_RGB32);
  {
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 3000);
    sky.setColorAt(0, QColor(40 + variant * 30, 90, 170));
    sky.setColorAt(0.6, QColor(230, 200, 150));
    sky.setColorAt(1, QColor(60, 110, 40));
    p.fillRect(image.rect(), sky);
    QRadialGradient sun(2900, 700, 400);
    sun.setColorAt(0, QColor(255, 250, 220));
    sun.setColorAt(1, QColor(255, 200, 120, 0));
    p.setBrush(sun);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(2900, 700), 400, 400);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(50, 100 + variant * 20, 45));
    p.drawEllipse(QRect(-800, 1900, 3600, 2200));
    p.drawEllipse(QRect(1800, 2100, 3600, 2000));
    p.setBrush(QColor(170, 60, 40));
    p.drawRect(1500, 1700, 700, 600);
    p.setBrush(QColor(90, 40, 30));
    p.drawPolygon(QPolygon({QPoint(1400, 1700), QPoint(1850, 1300), QPoint(2300, 1700)}));
  }
  uint32_t seed = 12345u + static_cast<uint32_t>(variant);
  for (int y = 0; y < image.height(); ++y) {
    QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int n = static_cast<int>(seed >> 28) - 8;
      const QRgb c = row[x];
      row[x] =
          qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255), std::clamp(qBlue(c) + n, 0, 255));
    }
  }
  return image;
}

// Two pictures of each kind, so that every selection is of a new file; made once, removed at exit.
struct Photos {
  Photos() : dir(fs::temp_directory_path() / ("quadrill-bench-preview-" + std::to_string(::getpid()))) {
    fs::create_directories(dir);
    for (int v = 0; v < 2; ++v) {
      const QImage image = Photograph(v);
      image.save(Path("jpg", v), "JPEG", 90);
      image.save(Path("png", v), "PNG");
    }
  }
  ~Photos() { fs::remove_all(dir); }
  QString Path(const char *kind, int v) const {
    return QString::fromStdString((dir / ("photo" + std::to_string(v) + "." + kind)).string());
  }
  fs::path dir;
};

Photos &Shared() {
  static Photos photos;
  return photos;
}

void BM_PreviewAfterSelection(benchmark::State &state) {
  Photos &photos = Shared();
  const char *kind = state.range(0) == 0 ? "jpg" : "png";
  CImageFileDlg dialog(nullptr, QString::fromStdString(photos.dir.string()));
  dialog.show();
  int v = 0;
  for (auto _ : state) {
    v = 1 - v;
    const QString path = photos.Path(kind, v);
    // The window thread waits in its event loop, as it does when the user clicks, until the
    // preview has its picture.
    QEventLoop loop;
    QObject::connect(dialog.previewBox(), &PicturePreview::pictureLoaded, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    // What a click in the list does.
    dialog.ShowPreview(path);
    loop.exec();
    QCoreApplication::processEvents();  // the repaint with the picture
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
    if (dialog.sizeLabel()->text() != QStringLiteral("4000x3000")) state.SkipWithError("the preview did not load");
  }
  state.SetLabel(kind);
}
BENCHMARK(BM_PreviewAfterSelection)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The file decoded and converted, as the wizard's page does when it opens.
void BM_DecodeAndConvert(benchmark::State &state) {
  Photos &photos = Shared();
  const QString path = photos.Path("jpg", 0);
  for (auto _ : state) {
    CPicture picture([](std::string_view, std::string_view) {});
    if (!picture.LoadFromFile(path)) state.SkipWithError("not loaded");
    const PixelBuffer pixels = picture.Pixels();
    ImportSettings s;
    s.region = {0, 0, pixels.width - 1, pixels.height - 1};
    s.target = ComputeDefaultSize(pixels.width, pixels.height);
    s.colour = state.range(0) != 0;
    benchmark::DoNotOptimize(ConvertPicture(pixels, s));
  }
}
BENCHMARK(BM_DecodeAndConvert)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
