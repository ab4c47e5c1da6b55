// CPicture: a picture file decoded for the import (BMP, GIF, JPEG, PNG, ICO, CUR and whatever
// else the installed image plug-ins read), its size and its pixels for the conversions.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>
#include <string_view>

#include "view/import/image_convert.h"

namespace quadrill {

class CPicture {
 public:
  enum class Failure { None, Unreadable, NotSupported, NoMemory };
  // Shows an error (caption, text): a critical message box in the program, stderr in quadrill-cli.
  using Reporter = std::function<void(std::string_view caption, std::string_view text)>;

  // The largest decoded picture accepted, in bytes (32-bit pixels); a header asking for more is
  // refused before anything is allocated.
  static constexpr qint64 kMaxDecodedBytes = 256LL * 1024 * 1024;

  explicit CPicture(Reporter reporter);

  // Reads the whole file and decodes it. A file that cannot be opened or read loads nothing and
  // reports nothing. On any failure the previous picture is kept untouched.
  bool LoadFromFile(const QString &path);
  // Decodes the bytes; refused data reports "not supported", a picture too big "no memory".
  bool LoadFromBuffer(const QByteArray &bytes);

  bool IsLoaded() const { return !image_.isNull(); }
  int width() const { return image_.width(); }
  int height() const { return image_.height(); }
  qint64 fileSize() const { return fileSize_; }
  Failure lastFailure() const { return failure_; }
  const QImage &image() const { return image_; }

  // The pixels over white (transparent parts count as the white under them).
  PixelBuffer Pixels() const;

 private:
  bool Fail(Failure failure);

  Reporter reporter_;
  QImage image_;
  qint64 fileSize_ = 0;
  Failure failure_ = Failure::None;
};

// The picture as 0x00RRGGBB pixels over white.
PixelBuffer ToPixelBuffer(const QImage &image);

}  // namespace quadrill
