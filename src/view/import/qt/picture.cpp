#include "view/import/qt/picture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <new>

#include "common/strings.h"

namespace quadrill {

CPicture::CPicture(Reporter reporter) : reporter_(std::move(reporter)) {}

bool CPicture::Fail(Failure failure) {
  failure_ = failure;
  if (failure == Failure::NotSupported)
    reporter_(Str(StrId::PictureErrorCaption), Str(StrId::PictureNotSupported));
  else if (failure == Failure::NoMemory)
    reporter_(Str(StrId::PictureErrorCaption), Str(StrId::PictureNoMemory));
  return false;
}

bool CPicture::LoadFromFile(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return Fail(Failure::Unreadable);
  QByteArray bytes;
  try {
    bytes = file.readAll();
  } catch (const std::bad_alloc &) {
    return Fail(Failure::NoMemory);
  }
  if (file.error() != QFileDevice::NoError) return Fail(Failure::Unreadable);
  const qint64 size = bytes.size();
  if (!LoadFromBuffer(bytes)) return false;
  fileSize_ = size;
  return true;
}

bool CPicture::LoadFromBuffer(const QByteArray &bytes) {
  QByteArray data(bytes);
  {
    // The size from the header alone, before anything is decoded (a reader of its own: asking
    // some plug-ins for the size spends the reader).
    QBuffer probe(&data);
    probe.open(QIODevice::ReadOnly);
    const QSize size = QImageReader(&probe).size();
    if (size.isValid() && static_cast<qint64>(size.width()) * size.height() * 4 > kMaxDecodedBytes)
      return Fail(Failure::NoMemory);
  }
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAllocationLimit(static_cast<int>(kMaxDecodedBytes / (1024 * 1024)));
  if (!reader.canRead()) return Fail(Failure::NotSupported);
  QImage image;
  if (!reader.read(&image) || image.isNull()) {
    return Fail(Failure::NotSupported);
  }
  image_ = std::move(image);
  fileSize_ = bytes.size();
  failure_ = Failure::None;
  return true;
}

PixelBuffer CPicture::Pixels() const {
  return ToPixelBuffer(image_);
}

PixelBuffer ToPixelBuffer(const QImage &image) {
  PixelBuffer out;
  if (image.isNull()) return out;
  QImage rgb(image.size(), QImage::Format_RGB32);
  rgb.fill(Qt::white);
  {
    QPainter p(&rgb);
    p.drawImage(0, 0, image);
  }
  out.width = rgb.width();
  out.height = rgb.height();
  out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
    for (int x = 0; x < out.width; ++x)
      out.pixels[static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)] =
          line[x] & 0xFFFFFFu;
  }
  return out;
}

}  // namespace quadrill
