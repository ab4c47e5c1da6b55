// CPicture: pictures written by Qt's own writers load with their sizes and pixels; damaged,
// foreign and oversized data loads nothing, keeps the previous picture and says why.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "common/strings.h"
#include "view/import/qt/picture.h"

using namespace quadrill;

namespace {

struct Reported {
  std::vector<std::string> texts;
  CPicture::Reporter Sink() {
    return [this](std::string_view caption, std::string_view text) {
      EXPECT_EQ(caption, "CPicture Error");
      texts.emplace_back(text);
    };
  }
};

QImage Sample(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, x < w / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
  return image;
}

QByteArray Encode(const QImage &image, const char *format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
  return bytes;
}

uint32_t Crc32(const QByteArray &data) {
  uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : data) {
    crc ^= static_cast<uint8_t>(ch);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// A PNG whose header claims w x h pixels, with a first data chunk of two bytes and nothing more.
QByteArray PngHeader(uint32_t w, uint32_t h) {
  const auto be32 = [](uint32_t v) {
    QByteArray b;
    for (int s = 24; s >= 0; s -= 8) b.append(static_cast<char>(v >> s & 0xFF));
    return b;
  };
  const QByteArray ihdr = QByteArray("IHDR") + be32(w) + be32(h) + QByteArray("\x08\x06\x00\x00\x00", 5);
  const QByteArray idat("IDAT\x78\x9c", 6);
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + be32(13) + ihdr + be32(Crc32(ihdr)) + be32(2) + idat +
         be32(Crc32(idat));
}

TEST(Picture, QtWrittenFormatsLoad) {
  struct Case {
    const char *format;
    int w, h;
  };
  // The filter's own kinds, and those of the image plug-ins the program installs.
  const Case cases[] = {{"bmp", 30, 20}, {"png", 30, 20}, {"jpg", 30, 20}, {"ico", 32, 32},
                        {"webp", 30, 20}, {"tiff", 30, 20}};
  for (const Case &c : cases) {
    Reported reported;
    CPicture picture(reported.Sink());
    const QByteArray bytes = Encode(Sample(c.w, c.h), c.format);
    ASSERT_TRUE(picture.LoadFromBuffer(bytes)) << c.format;
    EXPECT_EQ(picture.width(), c.w) << c.format;
    EXPECT_EQ(picture.height(), c.h) << c.format;
    EXPECT_EQ(picture.fileSize(), bytes.size());
    const PixelBuffer pixels = picture.Pixels();
    ASSERT_EQ(pixels.pixels.size(), static_cast<size_t>(c.w * c.h));
    // JPEG is lossy: near red on the left, near blue on the right.
    const uint32_t left = pixels.At(1, c.h / 2), right = pixels.At(c.w - 2, c.h / 2);
    EXPECT_GT((left >> 16) & 0xFF, 200u) << c.format;
    EXPECT_GT(right & 0xFF, 200u) << c.format;
    EXPECT_TRUE(reported.texts.empty());
  }
}

// An SVG drawing (the SVG image plug-in) loads at its own size, drawn into pixels.
TEST(Picture, SvgDrawingLoads) {
  const QByteArray svg(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\">"
      "<rect width=\"15\" height=\"20\" fill=\"#ff0000\"/><rect x=\"15\" width=\"15\" height=\"20\" fill=\"#0000ff\"/></svg>");
  Reported reported;
  CPicture picture(reported.Sink());
  ASSERT_TRUE(picture.LoadFromBuffer(svg)) << "the SVG image plug-in (qt6-svg) is missing";
  EXPECT_EQ(picture.width(), 30);
  EXPECT_EQ(picture.height(), 20);
  const PixelBuffer pixels = picture.Pixels();
  EXPECT_EQ(pixels.At(2, 10), 0xFF0000u);
  EXPECT_EQ(pixels.At(27, 10), 0x0000FFu);
  EXPECT_TRUE(reported.texts.empty());
}

TEST(Picture, GifAndFileSize) {
  // A 1 x 1 red GIF, built by hand since Qt writes none.
  const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0,
                               ',', 0,   0,   0,   0,   1,   0, 1, 0, 0,    2, 2, 'D', 1, 0, ';'};
  Reported reported;
  CPicture picture(reported.Sink());
  QTemporaryDir dir;
  const QString path = dir.filePath("red.gif");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(reinterpret_cast<const char *>(gif), sizeof gif);
  f.close();
  ASSERT_TRUE(picture.LoadFromFile(path));
  EXPECT_EQ(picture.width(), 1);
  EXPECT_EQ(picture.fileSize(), static_cast<qint64>(sizeof gif));
  EXPECT_EQ(picture.Pixels().At(0, 0), 0xFF0000u);
}

TEST(Picture, BadDataLoadsNothingAndKeepsThePicture) {
  const QByteArray png = Encode(Sample(40, 40), "png");
  QByteArray random;
  for (int i = 0; i < 4096; ++i) random.append(static_cast<char>((i * 7919 + 13) % 251));
  struct Case {
    const char *name;
    QByteArray bytes;
    CPicture::Failure failure;
    std::string_view text;
  };
  const Case cases[] = {
      {"truncated png", png.left(png.size() / 2), CPicture::Failure::NotSupported, Str(StrId::PictureNotSupported)},
      {"random bytes", random, CPicture::Failure::NotSupported, Str(StrId::PictureNotSupported)},
      {"empty", QByteArray(), CPicture::Failure::NotSupported, Str(StrId::PictureNotSupported)},
      {"30000 x 30000 header", PngHeader(30000, 30000), CPicture::Failure::NoMemory, Str(StrId::PictureNoMemory)},
  };
  for (const Case &c : cases) {
    Reported reported;
    CPicture picture(reported.Sink());
    ASSERT_TRUE(picture.LoadFromBuffer(Encode(Sample(6, 4), "bmp")));
    const qint64 size = picture.fileSize();
    EXPECT_FALSE(picture.LoadFromBuffer(c.bytes)) << c.name;
    EXPECT_EQ(picture.lastFailure(), c.failure) << c.name;
    ASSERT_EQ(reported.texts.size(), 1u) << c.name;
    EXPECT_EQ(reported.texts[0], c.text) << c.name;
    EXPECT_EQ(picture.width(), 6) << c.name;
    EXPECT_EQ(picture.fileSize(), size) << c.name;
  }
  EXPECT_EQ(Str(StrId::PictureNoMemory), "Can not allocate enough memory\t");
  // Just inside the limit the header alone is no reason to refuse: the missing data is.
  Reported reported;
  CPicture picture(reported.Sink());
  EXPECT_FALSE(picture.LoadFromBuffer(PngHeader(64, 64)));
  EXPECT_EQ(picture.lastFailure(), CPicture::Failure::NotSupported);
}

TEST(Picture, MissingFileReportsNothing) {
  Reported reported;
  CPicture picture(reported.Sink());
  EXPECT_FALSE(picture.LoadFromFile("/nonexistent/picture.png"));
  EXPECT_EQ(picture.lastFailure(), CPicture::Failure::Unreadable);
  EXPECT_FALSE(picture.IsLoaded());
  EXPECT_TRUE(reported.texts.empty());
}

}  // namespace
