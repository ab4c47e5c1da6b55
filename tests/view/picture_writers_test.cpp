// The picture writers on bytes: the placeable metafile header and records, the BMP headers,
// colour table and strides, and the enhanced metafile's header and records.
#include <gtest/gtest.h>

#include <map>

#include "export_fixture.h"
#include "view/approx_text_measurer.h"
#include "view/byte_writer.h"
#include "view/emf_canvas.h"
#include "view/picture_export.h"
#include "view/raster_canvas.h"
#include "view/wmf_canvas.h"

namespace quadrill {
namespace {

int16_t S16(const std::vector<uint8_t> &b, size_t at) {
  return static_cast<int16_t>(ReadU16(b, at));
}

TEST(PlaceableHeader, FieldsAndTheXorOfTheTenWordsBefore) {
  const std::vector<uint8_t> h = PlaceableHeader(300, 300, 9300, -2, 1440);
  ASSERT_EQ(h.size(), 22u);
  EXPECT_EQ(ReadU32(h, 0), 0x9AC6CDD7u);
  EXPECT_EQ(ReadU16(h, 4), 0);
  EXPECT_EQ(S16(h, 6), 300);
  EXPECT_EQ(S16(h, 8), 300);
  EXPECT_EQ(S16(h, 10), 9300);
  EXPECT_EQ(S16(h, 12), -2);
  EXPECT_EQ(ReadU16(h, 14), 1440);
  EXPECT_EQ(ReadU32(h, 16), 0u);
  // 0xCDD7 ^ 0x9AC6 ^ 0 ^ 300 ^ 300 ^ 9300 ^ 0xFFFE ^ 1440 ^ 0 ^ 0, worked out by hand.
  EXPECT_EQ(ReadU16(h, 20), 0xCDD7 ^ 0x9AC6 ^ 9300 ^ 0xFFFE ^ 1440);
}

TEST(PlaceableMetafile, HeaderBoundingBoxInTwipsAndWellFormedRecords) {
  const test::ExportFixture f(test::ColourPicture(12, 9));
  const ApproxTextMeasurer m;
  const std::vector<uint8_t> b = PlaceableMetafile(f.Source(), 100, m);
  const PuzzleLayout l = ExportLayout(f.Source(), 100, m);
  ASSERT_GT(b.size(), 22u + 18u);
  EXPECT_EQ(S16(b, 6), l.cellSize);
  EXPECT_EQ(S16(b, 8), l.cellSize);
  EXPECT_EQ(S16(b, 10), l.totalSize.cx - l.cellSize);
  EXPECT_EQ(S16(b, 12), l.totalSize.cy - l.cellSize);
  EXPECT_EQ(ReadU16(b, 14), 1440);
  // The metafile header: in memory, nine words, version 3, its size in words.
  EXPECT_EQ(ReadU16(b, 22), 1);
  EXPECT_EQ(ReadU16(b, 24), 9);
  EXPECT_EQ(ReadU16(b, 26), 0x0300);
  EXPECT_EQ(ReadU32(b, 28) * 2, b.size() - 22);
  const uint32_t maxRecord = ReadU32(b, 34);
  size_t at = 22 + 18;
  uint32_t largest = 0, records = 0;
  uint16_t last = 0xFFFF;
  std::map<uint16_t, int> seen;
  while (at < b.size()) {
    const uint32_t words = ReadU32(b, at);
    ASSERT_GE(words, 3u);
    last = ReadU16(b, at + 4);
    ++seen[last];
    largest = std::max(largest, words);
    at += words * 2;
    ++records;
  }
  EXPECT_EQ(at, b.size());
  EXPECT_EQ(last, meta::Eof);
  EXPECT_EQ(maxRecord, largest);
  for (uint16_t f : {meta::SetWindowOrg, meta::SetWindowExt, meta::Rectangle, meta::LineTo, meta::ExtTextOut,
                     meta::CreatePenIndirect, meta::CreateBrushIndirect, meta::CreateFontIndirect})
    EXPECT_GT(seen[f], 0) << std::hex << f;
  EXPECT_GT(records, 100u);
}

TEST(PlaceableMetafile, LargePicturesCountInAMultipleOfTwipsToStayWithinSixteenBits) {
  EXPECT_EQ(MetafileUnitScale({32000, 100}), 1);
  EXPECT_EQ(MetafileUnitScale({32001, 100}), 2);
  EXPECT_EQ(MetafileUnitScale({100, 183000}), 6);
  const test::ExportFixture f(test::ColourPicture(80, 80));
  const ApproxTextMeasurer m;
  const std::vector<uint8_t> b = PlaceableMetafile(f.Source(), 300, m);
  const PuzzleLayout l = ExportLayout(f.Source(), 300, m);
  const int k = MetafileUnitScale(l.totalSize);
  ASSERT_GT(k, 1);
  EXPECT_EQ(ReadU16(b, 14), 1440 / k);
  EXPECT_EQ(S16(b, 10), (l.totalSize.cx - l.cellSize) / k);
}

struct BmpCase {
  int width, height;
  bool sixteen;
  uint32_t stride;
};

TEST(Bmp, HeadersPaletteAndStrides) {
  const std::vector<Colour> table = [] {
    std::vector<Colour> t;
    for (int i = 0; i < 24; ++i) t.push_back(static_cast<Colour>(i * 10 | (255 - i * 10) << 8 | i << 16));
    return t;
  }();
  const BmpCase cases[] = {{5, 3, false, 8}, {8, 2, false, 8}, {1, 1, false, 4},
                           {3, 2, true, 8},  {2, 2, true, 4},  {7, 1, true, 16}};
  for (const BmpCase &c : cases) {
    std::vector<Colour> pixels(static_cast<size_t>(c.width * c.height));
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = table[i % 24];
    const std::vector<uint8_t> b = EncodeBmp(c.width, c.height, pixels, table, c.sixteen);
    const uint32_t colours = c.sixteen ? 0 : 24;
    const uint32_t offset = 54 + 4 * colours;
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.sixteen ? " 16" : " 8"));
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(ReadU32(b, 2), b.size());
    EXPECT_EQ(ReadU32(b, 6), 0u);
    EXPECT_EQ(ReadU32(b, 10), offset);
    EXPECT_EQ(ReadU32(b, 14), 40u);
    EXPECT_EQ(static_cast<int>(ReadU32(b, 18)), c.width);
    EXPECT_EQ(static_cast<int>(ReadU32(b, 22)), c.height);
    EXPECT_EQ(ReadU16(b, 26), 1);
    EXPECT_EQ(ReadU16(b, 28), c.sixteen ? 16 : 8);
    EXPECT_EQ(ReadU32(b, 30), 0u);
    EXPECT_EQ(ReadU32(b, 34), c.stride * static_cast<uint32_t>(c.height));
    EXPECT_EQ(ReadU32(b, 38), 0u);
    EXPECT_EQ(ReadU32(b, 42), 0u);
    EXPECT_EQ(ReadU32(b, 46), colours);
    EXPECT_EQ(ReadU32(b, 50), 0u);
    ASSERT_EQ(b.size(), offset + c.stride * static_cast<uint32_t>(c.height));
    for (uint32_t i = 0; i < colours; ++i) {
      EXPECT_EQ(b[54 + 4 * i], Blue(table[i]));
      EXPECT_EQ(b[55 + 4 * i], Green(table[i]));
      EXPECT_EQ(b[56 + 4 * i], Red(table[i]));
      EXPECT_EQ(b[57 + 4 * i], 0);
    }
    // The first stored row is the bottom one; padding bytes are zero.
    for (int y = 0; y < c.height; ++y) {
      const size_t row = offset + static_cast<size_t>(y) * c.stride;
      const int picRow = c.height - 1 - y;
      for (int x = 0; x < c.width; ++x) {
        const Colour px = pixels[static_cast<size_t>(picRow * c.width + x)];
        if (c.sixteen)
          EXPECT_EQ(ReadU16(b, row + 2 * static_cast<size_t>(x)),
                    (Red(px) >> 3) << 10 | (Green(px) >> 3) << 5 | (Blue(px) >> 3));
        else
          EXPECT_EQ(b[row + static_cast<size_t>(x)], (picRow * c.width + x) % 24);
      }
      for (size_t pad = static_cast<size_t>(c.width) * (c.sixteen ? 2 : 1); pad < c.stride; ++pad)
        EXPECT_EQ(b[row + pad], 0);
    }
  }
}

TEST(Bmp, NearestEntryOfTheColourTable) {
  const std::vector<Colour> table = {0x000000, 0xFFFFFF, 0x0000FF};
  const std::vector<uint8_t> b = EncodeBmp(3, 1, {0x101010, 0xF0F0F0, 0x2020D0}, table, false);
  EXPECT_EQ(b[54 + 12], 0);
  EXPECT_EQ(b[54 + 13], 1);
  EXPECT_EQ(b[54 + 14], 2);
}

TEST(Bmp, GradientStyleGivesSixteenBitsElseEightWithTheTwentyFourColours) {
  const ApproxTextMeasurer m;
  for (bool gradient : {true, false}) {
    const test::ExportFixture f(test::ColourPicture(10, 7), gradient);
    const std::vector<uint8_t> b = BmpPicture(f.Source(), m);
    const PuzzleLayout l = ExportLayout(f.Source(), 100, m);
    const int w = f.resources.frame.width;
    EXPECT_EQ(static_cast<int>(ReadU32(b, 18)), l.ToPixels(l.totalSize.cx - 2 * l.cellSize) + w);
    EXPECT_EQ(static_cast<int>(ReadU32(b, 22)), l.ToPixels(l.totalSize.cy - 2 * l.cellSize) + w);
    EXPECT_EQ(ReadU16(b, 28), gradient ? 16 : 8);
    EXPECT_EQ(ReadU32(b, 46), gradient ? 0u : 24u);
    if (!gradient) {
      const std::vector<Colour> table = BmpColourTable(f.model, f.style);
      ASSERT_EQ(table.size(), 24u);
      EXPECT_EQ(table[16], f.style.highlightLine.colour);
      EXPECT_EQ(table[21], f.style.backgroundColor);
      EXPECT_EQ(table[23], f.style.textColor2);
      for (size_t i = 0; i < 24; ++i) EXPECT_EQ(b[56 + 4 * i], Red(table[i])) << i;
    }
  }
  const test::ExportFixture f(test::ColourPicture(10, 7), true);
  EXPECT_EQ(ReadU16(BmpPicture(f.Source(), m, false), 28), 8);  // no gradient service
}

TEST(Bmp, TheMainFrameAndTheGridLinesLandOnTheirPixels) {
  const ApproxTextMeasurer m;
  PuzzleModel blank = test::ColourPicture(10, 7);
  blank.grid.assign(blank.grid.size(), cell::White);
  const test::ExportFixture f(blank, false);
  PuzzleLayout l;
  const RasterCanvas c = RasterPicture(f.Source(), m, 100, &l);
  const int w = f.resources.frame.width;
  // The main frame's corner is at (w / 2, w / 2).
  EXPECT_EQ(c.At(w / 2, w / 2), f.style.frameLine.colour);
  EXPECT_EQ(c.At(c.Width() - 1 - w / 2, c.Height() - 1 - w / 2), f.style.frameLine.colour);
  auto px = [&](int twipsFromInnerCorner) { return l.ToPixels(twipsFromInnerCorner) + w / 2; };
  // The grid line left of grid column 1, in the middle of grid row 0; beside it the empty cell.
  const int y = px(l.cellSize * l.T + l.cellSize / 2);
  const int x = px(l.cellSize * (l.L + 1));
  EXPECT_TRUE(c.At(x, y) == f.style.gridLine.colour || c.At(x - 1, y) == f.style.gridLine.colour);
  EXPECT_EQ(c.At(x + l.ToPixels(l.cellSize) / 2, y), f.model.palette[15]);
  // The highlighted line after five columns.
  const int hx = px(l.cellSize * (l.L + 5));
  EXPECT_TRUE(c.At(hx, y) == f.style.highlightLine.colour || c.At(hx - 1, y) == f.style.highlightLine.colour);
}

TEST(Emf, HeaderRecordsAlignedToFourAndTheRecordCount) {
  const ApproxTextMeasurer m;
  const test::ExportFixture f(test::ColourPicture(12, 9), true);
  const std::vector<uint8_t> b = EnhancedMetafileAtZoom(f.Source(), 100, m);
  ASSERT_GT(b.size(), 108u);
  EXPECT_EQ(ReadU32(b, 0), emr::Header);
  const uint32_t headerSize = ReadU32(b, 4);
  EXPECT_EQ(headerSize % 4, 0u);
  EXPECT_EQ(ReadU32(b, 40), 0x464D4520u);
  EXPECT_EQ(ReadU32(b, 44), 0x10000u);
  EXPECT_EQ(ReadU32(b, 48), b.size());
  const uint32_t nRecords = ReadU32(b, 52);
  const uint16_t nHandles = ReadU16(b, 56);
  const uint32_t nDescription = ReadU32(b, 60), offDescription = ReadU32(b, 64);
  std::string description;
  for (uint32_t i = 0; i < nDescription; ++i) description += static_cast<char>(ReadU16(b, offDescription + 2 * i));
  EXPECT_EQ(description, std::string(kEmfDescription) + std::string(2, '\0'));
  // Bounds: the inner area and half the frame pen around it, in twips; the frame in 0.01 mm.
  const PuzzleLayout l = ExportLayout(f.Source(), 100, m);
  const int half = f.resources.frame.width * 15 / 2;
  EXPECT_NEAR(static_cast<int32_t>(ReadU32(b, 8)), l.cellSize - half, 15);
  EXPECT_NEAR(static_cast<int32_t>(ReadU32(b, 16)), l.totalSize.cx - l.cellSize + half, 15);
  EXPECT_EQ(static_cast<int32_t>(ReadU32(b, 32)), MulDiv(static_cast<int32_t>(ReadU32(b, 16)), 2540, 1440));

  size_t at = 0;
  uint32_t records = 0, last = 0, handlesSeen = 0;
  std::map<uint32_t, int> seen;
  while (at < b.size()) {
    const uint32_t size = ReadU32(b, at + 4);
    ASSERT_GE(size, 8u);
    ASSERT_EQ(size % 4, 0u) << "record " << ReadU32(b, at) << " at " << at;
    last = ReadU32(b, at);
    ++seen[last];
    if (last == emr::ExtCreatePen || last == emr::CreateBrushIndirect || last == emr::ExtCreateFontIndirectW)
      handlesSeen = std::max(handlesSeen, ReadU32(b, at + 8));
    at += size;
    ++records;
  }
  EXPECT_EQ(at, b.size());
  EXPECT_EQ(records, nRecords);
  EXPECT_EQ(last, emr::Eof);
  EXPECT_EQ(nHandles, handlesSeen + 1);
  for (uint32_t t : {emr::ExtCreatePen, emr::CreateBrushIndirect, emr::ExtCreateFontIndirectW, emr::SelectObject,
                     emr::Rectangle, emr::MoveToEx, emr::LineTo, emr::ExtTextOutW, emr::GradientFill,
                     emr::IntersectClipRect, emr::DeleteObject})
    EXPECT_GT(seen[t], 0) << t;
}

TEST(Emf, ShapesTheCanvasWritesAsTheirRecords) {
  const ApproxTextMeasurer m;
  EmfCanvas c(m, {1440, 1440}, 1440);
  c.FillEllipse({0, 0, 100, 100}, 0x0000FF);
  c.RoundRect({100, 100, 300, 300}, 30, 30, Pen{pen::Solid, 15, 0}, 0xFFFFFF);
  c.Polygon({{0, 0}, {100, 0}, {50, 100}}, 0x00FF00);
  const std::vector<uint8_t> b = c.Finish();
  std::map<uint32_t, int> seen;
  for (size_t at = ReadU32(b, 4); at < b.size(); at += ReadU32(b, at + 4)) ++seen[ReadU32(b, at)];
  EXPECT_EQ(seen[emr::Ellipse], 1);
  EXPECT_EQ(seen[emr::RoundRect], 1);
  EXPECT_EQ(seen[emr::Polygon16], 1);
  EXPECT_EQ(seen[emr::Eof], 1);
}

TEST(Emf, PrintedPageDrawsTheHeaderTextAndIsAsLargeAsThePage) {
  const ApproxTextMeasurer m;
  const test::ExportFixture f(test::ColourPicture(12, 9), false);
  PrintSettings s;
  s.fileNameText = "puzzle";
  const Size page{11906, 16838};
  const std::vector<uint8_t> b = EnhancedMetafile(f.Source(), s, page, m);
  EXPECT_EQ(static_cast<int32_t>(ReadU32(b, 72)), page.cx);  // szlDevice
  EXPECT_EQ(static_cast<int32_t>(ReadU32(b, 76)), page.cy);
  bool found = false;
  for (size_t at = ReadU32(b, 4); at < b.size(); at += ReadU32(b, at + 4)) {
    if (ReadU32(b, at) != emr::ExtTextOutW) continue;
    const uint32_t n = ReadU32(b, at + 44), off = ReadU32(b, at + 48);
    std::string text;
    for (uint32_t i = 0; i < n; ++i) text += static_cast<char>(ReadU16(b, at + off + 2 * i));
    found |= text == "puzzle";
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace quadrill
