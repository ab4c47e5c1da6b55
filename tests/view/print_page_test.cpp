// The printed page's rules: header text, zoom, placement, the suggested export name and the
// choice of metafile by extension.
#include "view/print_page.h"

#include <gtest/gtest.h>

#include "export_fixture.h"
#include "view/approx_text_measurer.h"
#include "view/picture_export.h"

namespace quadrill {
namespace {

struct HeaderCase {
  bool file, size, date, comment;
  const char *expected;
};

TEST(PrintHeader, EveryCombinationOfTheFourBoxesInItsOrder) {
  const HeaderCase cases[] = {
      {false, false, false, false, ""},
      {true, false, false, false, "puzzle \n"},
      {false, true, false, false, "(20 x 15) \n"},
      {false, false, true, false, "18.12.2026\n"},
      {false, false, false, true, "hello\n"},
      {true, true, false, false, "puzzle (20 x 15) \n"},
      {true, false, true, false, "puzzle 18.12.2026\n"},
      {true, false, false, true, "puzzle \nhello\n"},
      {false, true, true, false, "(20 x 15) 18.12.2026\n"},
      {false, true, false, true, "(20 x 15) \nhello\n"},
      {false, false, true, true, "18.12.2026\nhello\n"},
      {true, true, true, false, "puzzle (20 x 15) 18.12.2026\n"},
      {true, true, false, true, "puzzle (20 x 15) \nhello\n"},
      {true, false, true, true, "puzzle 18.12.2026\nhello\n"},
      {false, true, true, true, "(20 x 15) 18.12.2026\nhello\n"},
      {true, true, true, true, "puzzle (20 x 15) 18.12.2026\nhello\n"},
  };
  for (const HeaderCase &c : cases) {
    PrintSettings s;
    s.printFileName = c.file, s.printSize = c.size, s.printDate = c.date, s.printComment = c.comment;
    s.fileNameText = "puzzle", s.sizeText = "20 x 15", s.dateText = "18.12.2026", s.commentText = "hello";
    EXPECT_EQ(PrintHeaderText(s), c.expected) << c.file << c.size << c.date << c.comment;
  }
}

TEST(PrintHeader, EmptyFileNameOrCommentAddsNothing) {
  PrintSettings s;
  s.printFileName = true;
  EXPECT_EQ(PrintHeaderText(s), "");
  s.printComment = true;  // nothing before it, nothing in it: no line break either
  EXPECT_EQ(PrintHeaderText(s), "");
  s.printSize = true;
  s.sizeText = "5 x 5";
  EXPECT_EQ(PrintHeaderText(s), "(5 x 5) \n\n");
}

TEST(PrintPage, TwentyByFifteenWithOnlyTheFileNameCentresItAboveThePuzzle) {
  const test::ExportFixture f(test::ColourPicture(20, 15));
  PrintSettings s;  // the defaults: only "Имя файла"
  s.fileNameText = "puzzle";
  const ApproxTextMeasurer m;
  const Size a4{11906, 16838};
  const PrintedPage page = LayOutPage(f.Source(), s, a4, m);
  ASSERT_EQ(page.headerLines, std::vector<std::string>{"puzzle"});
  EXPECT_EQ(page.header, m.MeasureText("0", PrintHeaderFont()).cy);
  EXPECT_EQ(page.zoom, 100);
  EXPECT_EQ(page.headerRect.left, page.puzzle.left);
  EXPECT_EQ(page.headerRect.right, page.puzzle.right);
  EXPECT_EQ(page.headerRect.bottom, page.puzzle.top);
  EXPECT_EQ(page.headerRect.top, a4.cy);
}

struct ZoomCase {
  Size page;
  int header;
  Size total;
  int cell;
  bool scale;
  int zoom;
};

TEST(PrintZoom, HundredWhenItFitsAndTheLimitingDirectionWhenScaling) {
  const ZoomCase cases[] = {
      {{1000, 1000}, 0, {800, 600}, 50, false, 100},
      {{1000, 1000}, 0, {1300, 600}, 50, false, 76},   // too wide: 1000 * 100 / 1300
      {{1000, 1000}, 0, {1090, 600}, 50, false, 100},  // only the margin is outside
      {{1000, 1000}, 100, {800, 1000}, 50, false, 100},
      {{1000, 1000}, 150, {800, 1000}, 50, false, 86},  // 1000 * 100 / 1150
      {{1000, 1000}, 0, {1300, 1400}, 50, false, 71},   // both axes: the smaller
      {{1000, 1000}, 0, {500, 250}, 50, true, 200},
      {{1000, 1000}, 100, {200, 450}, 50, true, 181},
      {{1000, 1000}, 0, {4000, 100}, 50, true, 25},
  };
  for (const ZoomCase &c : cases)
    EXPECT_EQ(PrintZoom(c.page, c.header, c.total, c.cell, c.scale), c.zoom)
        << c.total.cx << "x" << c.total.cy << " header " << c.header << " scale " << c.scale;
}

TEST(PrintPage, SmallPuzzleAtExactlyHundredAndScaledFillsTheLimitingDirection) {
  const test::ExportFixture f(test::ColourPicture(10, 8));
  const ApproxTextMeasurer m;
  const Size a4{11906, 16838};
  PrintSettings s;
  s.fileNameText = "puzzle";
  PuzzleLayout at100;
  RecalcLayout(at100, LayoutInput::Of(f.model, f.style, 100, pane::Whole), m);
  const PrintedPage plain = LayOutPage(f.Source(), s, a4, m);
  EXPECT_EQ(plain.zoom, 100);
  EXPECT_EQ(plain.layout.totalSize, at100.totalSize);

  s.scaleToPage = true;
  const PrintedPage scaled = LayOutPage(f.Source(), s, a4, m);
  const int expected = std::min(a4.cx * 100 / at100.totalSize.cx, a4.cy * 100 / (scaled.header + at100.totalSize.cy));
  EXPECT_EQ(scaled.zoom, expected);
  ASSERT_GT(scaled.zoom, 100);
  // Both directions fit (up to the rounding of the cell size) and the limiting one is filled
  // to within two percent of the page.
  const Size t = scaled.layout.totalSize;
  const int slackX = t.cx / scaled.layout.cellSize, slackY = t.cy / scaled.layout.cellSize;
  EXPECT_LE(t.cx, a4.cx + slackX);
  EXPECT_LE(t.cy + scaled.header, a4.cy + slackY);
  EXPECT_TRUE(t.cx >= a4.cx * 98 / 100 || t.cy + scaled.header >= a4.cy * 98 / 100) << t.cx << "x" << t.cy;
}

TEST(PrintPlacement, NinePositionsByColumnAndRow) {
  const Size page{1000, 2000}, total{400, 600};
  const int header = 100;  // free room: 600 across, 1300 down
  const Point expected[9] = {{0, 0},   {0, 650},   {0, 1300},   {300, 0},   {300, 650},
                             {300, 1300}, {600, 0}, {600, 650}, {600, 1300}};
  for (int p = 0; p < 9; ++p) EXPECT_EQ(PlacementOffset(p, page, total, header), expected[p]) << p;
}

TEST(PrintPage, PlacementPutsTheBlockOnThePage) {
  const test::ExportFixture f(test::ColourPicture(10, 8));
  const ApproxTextMeasurer m;
  const Size page{11906, 16838};
  PrintSettings s;
  s.fileNameText = "puzzle";
  for (int p : {0, 4, 8}) {
    s.placement = p;
    const PrintedPage laid = LayOutPage(f.Source(), s, page, m);
    const Size t = laid.layout.totalSize;
    const Point o = PlacementOffset(p, page, t, laid.header);
    EXPECT_EQ(laid.puzzle, (Rect{o.x, page.cy - o.y - laid.header - t.cy, o.x + t.cx, page.cy - o.y - laid.header}))
        << p;
  }
  s.placement = 8;
  const PrintedPage corner = LayOutPage(f.Source(), s, page, m);
  EXPECT_EQ(corner.puzzle.right, page.cx);
  EXPECT_EQ(corner.puzzle.bottom, 0);
  s.placement = 4;
  const PrintedPage centre = LayOutPage(f.Source(), s, page, m);
  EXPECT_NEAR(centre.puzzle.left, page.cx - centre.puzzle.right, 1);
  EXPECT_NEAR(centre.puzzle.bottom, page.cy - centre.headerRect.top, 1);
}

TEST(PrintPage, WrapsALongHeaderAtSpacesWithinTheWidth) {
  const ApproxTextMeasurer m;
  const Font font = PrintHeaderFont();
  const int width = m.MeasureText("aaaa bbbb", font).cx;
  EXPECT_EQ(WrapText("aaaa bbbb cccc\nd\n", font, width, m), (std::vector<std::string>{"aaaa bbbb", "cccc", "d"}));
  EXPECT_EQ(WrapText("averyveryverylongword x", font, width, m),
            (std::vector<std::string>{"averyveryverylongword", "x"}));
}

TEST(ExportName, CutBeforeTheFirstDotElseBeforeTheBrace) {
  const std::pair<const char *, const char *> cases[] = {
      {"cat.jcd", "cat"}, {"cat {solved}", "cat "}, {"a.b {c}", "a"}, {"plain", "plain"}, {"", ""}};
  for (const auto &[title, name] : cases) EXPECT_EQ(SuggestedExportName(title), name) << title;
  EXPECT_EQ(SuggestedExportName("cat.jcd {x}", false), "cat.jcd {x}");
}

TEST(ExportFormat, OnlyTheExactEmfExtensionIsTheEnhancedMetafile) {
  const std::pair<const char *, std::optional<PictureFormat>> cases[] = {
      {"a.emf", PictureFormat::Emf}, {"a.EMF", PictureFormat::Wmf}, {"a.Emf", PictureFormat::Wmf},
      {"a.wmf", PictureFormat::Wmf}, {"a.WMF", PictureFormat::Wmf}, {"a.bmp", PictureFormat::Bmp},
      {"a.BMP", PictureFormat::Bmp}, {"a.png", PictureFormat::Png}, {"a.svg", PictureFormat::Svg},
      {"a.pdf", PictureFormat::Pdf}, {"a.gif", std::nullopt},        {"emf", std::nullopt},
      {"x.emf/a", std::nullopt}};
  for (const auto &[path, format] : cases) {
    EXPECT_EQ(PictureFormatFromPath(path), format) << path;
    EXPECT_EQ(IsEnhancedMetafilePath(path), format == PictureFormat::Emf) << path;
  }
}

}  // namespace
}  // namespace quadrill
