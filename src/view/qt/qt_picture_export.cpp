// PNG and PDF pictures of the printed form through QPainter.
#include "view/qt/qt_picture_export.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "common/strings.h"
#include "view/qt/qpainter_canvas.h"

namespace quadrill {

namespace {

// The tool has no window: Qt Gui runs on the off-screen platform.
void EnsureGuiApplication() {
  if (QGuiApplication::instance()) return;
  // Errors are one line of the tool's own; Qt's notes about the session would add more.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type == QtFatalMsg) std::fprintf(stderr, "quadrill-cli: %s\n", message.toLocal8Bit().constData());
  });
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "quadrill-cli";
  static char *argv[] = {name, nullptr};
  static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

bool RenderWithQt(const PrintSource &source, PictureFormat format, int zoom, const TextMeasurer &measurer,
                  std::vector<uint8_t> &bytes, std::string &error) {
  EnsureGuiApplication();
  const PuzzleLayout layout = ExportLayout(source, zoom, measurer);
  const int w = std::max(1, source.resources.frame.width);
  const int width = layout.ToPixels(layout.totalSize.cx - 2 * layout.cellSize) + w;
  const int height = layout.ToPixels(layout.totalSize.cy - 2 * layout.cellSize) + w;
  CanvasMapping map;
  map.originX = layout.cellSize;
  map.originY = layout.totalSize.cy - layout.cellSize;
  map.deviceX = -(w / 2);
  map.deviceY = -(w / 2);
  QByteArray data;
  const std::string failed(Str(StrId::PictureNotEncoded));
  // The vector formats: the background, then the printed form through a painter on the device.
  const auto paint = [&](QPaintDevice &device) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    painter.fillRect(QRect(0, 0, width, height), ToQColor(source.model.palette[15]));
    {
      QPainterCanvas canvas(painter, map);
      DrawPrintForm(canvas, source, layout, {0, 0});
    }
    return painter.end();
  };
  if (format == PictureFormat::Png) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(ToQColor(source.model.palette[15]));
    {
      QPainterCanvas canvas(image, map);
      DrawPrintForm(canvas, source, layout, {0, 0});
    }
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // A light compression: the picture is flat colour, and the default level takes twice as long
    // for a few per cent less.
    if (!image.save(&buffer, "PNG", 80)) {
      error = failed;
      return false;
    }
  } else if (format == PictureFormat::Pdf) {
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(kScreenDpi);
    pdf.setPageSize(QPageSize(QSizeF(width * 72.0 / kScreenDpi, height * 72.0 / kScreenDpi), QPageSize::Point));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    if (!paint(pdf)) {
      error = failed;
      return false;
    }
  } else {
    error = failed;
    return false;
  }
  bytes.assign(data.begin(), data.end());
  return true;
}

}  // namespace quadrill
