// The SVG writer: the text escaping, the gathering of drawings into few elements without
// changing what covers what (against the raster canvas as the oracle), and the other shapes'
// elements.
#include <gtest/gtest.h>

#include <random>
// GCC 12 warns of std::function members "maybe uninitialized" inside <regex> when the
// sanitizers build at -O1; the warning is about the library's own code, not this test's.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#include <string>

#include "export_fixture.h"
#include "view/approx_text_measurer.h"
#include "view/picture_export.h"
#include "view/raster_canvas.h"
#include "view/svg_canvas.h"

namespace quadrill {
namespace {

// A rectangle by its left, top, right and bottom edges (y up: top above bottom).
Rect LTRB(int left, int top, int right, int bottom) {
  return Rect{left, bottom, right, top};
}

TEST(XmlEscape, MarkupControlCharactersAndBrokenUtf8) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain 12", "plain 12"},
      {"<a & \"b\" 'c'>", "&lt;a &amp; &quot;b&quot; &#39;c&#39;&gt;"},
      {"]]> &amp;", "]]&gt; &amp;amp;"},
      {"Кот\tпёс\n", "Кот\tпёс\n"},                              // UTF-8, tab and line break pass
      {std::string("a\x01\x1F\x7F", 4), "a\x7F"},                // controls XML 1.0 cannot carry are dropped
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // an overlong "/"
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"x\xD0", "x\xEF\xBF\xBD"},                                // cut short
      {"\xEF\xBF\xBE", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // U+FFFE
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                  // beyond the BMP
  };
  for (const auto &[in, out] : cases) EXPECT_EQ(XmlEscape(in), out) << in;
}

// The fills of a document in order, each path's rectangles painted over the background: what
// any reader draws of rectangles with whole-pixel corners.
std::vector<Colour> PaintPaths(const std::string &svg, int w, int h) {
  std::vector<Colour> px(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  const std::regex background("<rect width=\"(\\d+)\" height=\"(\\d+)\" fill=\"#([0-9a-f]{6})\"/>");
  const std::regex path("<path fill=\"#([0-9a-f]{6})\" d=\"([^\"]*)\"/>");
  const std::regex box("M(-?\\d+) (-?\\d+)h(-?\\d+)v(-?\\d+)h(-?\\d+)z");
  const auto colour = [](const std::string &hex) {
    const unsigned v = static_cast<unsigned>(std::stoul(hex, nullptr, 16));
    return ((v >> 16) & 0xFF) | (v & 0xFF00) | (v & 0xFF) << 16;
  };
  const auto fill = [&](int x0, int y0, int x1, int y1, Colour c) {
    for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, w); ++x) px[static_cast<size_t>(y * w + x)] = c;
  };
  std::smatch m;
  if (std::regex_search(svg, m, background)) fill(0, 0, std::stoi(m[1]), std::stoi(m[2]), colour(m[3]));
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), path); it != std::sregex_iterator(); ++it) {
    const Colour c = colour((*it)[1]);
    const std::string d = (*it)[2];
    for (auto b = std::sregex_iterator(d.begin(), d.end(), box); b != std::sregex_iterator(); ++b) {
      const int x = std::stoi((*b)[1]), y = std::stoi((*b)[2]), bw = std::stoi((*b)[3]), bh = std::stoi((*b)[4]);
      EXPECT_EQ(std::stoi((*b)[5]), -bw);
      fill(x, y, x + bw, y + bh, c);
    }
  }
  return px;
}

size_t Count(const std::string &text, const std::string &what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Random rectangles in three colours, some under a clip: the gathered document paints exactly
// what the raster canvas paints, in fewer elements than drawings.
TEST(SvgCanvas, GatheredFillsCoverAsTheRasterCanvasDoes) {
  const ApproxTextMeasurer m;
  const int w = 60, h = 40;
  const RasterMapping map{1, 1, 0, h, 0, 0};  // logical units are pixels, y up
  const Colour colours[] = {0x0000FF, 0x00FF00, 0xFF0000};
  std::mt19937 random(17);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    SvgCanvas svg(w, h, 0xFFFFFF, m, map);
    RasterCanvas raster(w, h, 0xFFFFFF, m, map);
    const int draws = 5 + static_cast<int>(random() % 60);
    for (int i = 0; i < draws; ++i) {
      const int x = static_cast<int>(random() % 70) - 5, y = static_cast<int>(random() % 50) - 5;
      // Now and then an inverted (empty) one, which draws nothing.
      const int up = static_cast<int>(random() % 16) - (random() % 9 == 0 ? 16 : 0);
      const Rect r{x, y, x + 1 + static_cast<int>(random() % 20), y + up};
      const Colour c = colours[random() % 3];
      if (random() % 7 == 0) {
        const Rect clip{static_cast<int>(random() % 30), static_cast<int>(random() % 20),
                        30 + static_cast<int>(random() % 30), 40 - static_cast<int>(random() % 20)};
        svg.SetClip(clip);
        raster.SetClip(clip);
      } else if (random() % 5 == 0) {
        svg.SetClip(std::nullopt);
        raster.SetClip(std::nullopt);
      }
      svg.FillRect(r, c);
      raster.FillRect(r, c);
    }
    const std::string doc = svg.Finish();
    EXPECT_EQ(PaintPaths(doc, w, h), raster.Pixels());
    EXPECT_LE(Count(doc, "<path"), static_cast<size_t>(draws));
  }
}

TEST(SvgCanvas, OneElementPerColourUnlessAnotherColourLiesBetween) {
  const ApproxTextMeasurer m;
  const RasterMapping map{1, 1, 0, 100, 0, 0};
  {
    // A board of cells in two colours and lines over them: one path per colour, cells first.
    SvgCanvas svg(100, 100, 0xFFFFFF, m, map);
    for (int r = 0; r < 10; ++r)
      for (int c = 0; c < 10; ++c)
        svg.FillRect(LTRB(c * 10, 100 - r * 10, c * 10 + 10, 90 - r * 10), (r + c) % 2 ? 0xFF : 0xFF00);
    for (int i = 1; i < 10; ++i) svg.Line({i * 10, 0}, {i * 10, 100}, Pen{pen::Solid, 1, 0}, 0xFFFFFF);
    const std::string doc = svg.Finish();
    EXPECT_EQ(Count(doc, "<path"), 3u);
    EXPECT_LT(doc.find("#ff0000"), doc.find("#000000"));
    EXPECT_LT(doc.find("#00ff00"), doc.find("#000000"));
  }
  {
    // Red, blue over it, red over that: three elements in that order.
    SvgCanvas svg(100, 100, 0xFFFFFF, m, map);
    svg.FillRect(LTRB(0, 100, 50, 50), 0xFF);
    svg.FillRect(LTRB(25, 75, 75, 25), 0xFF0000);
    svg.FillRect(LTRB(40, 60, 60, 40), 0xFF);
    const std::string doc = svg.Finish();
    EXPECT_EQ(Count(doc, "<path"), 3u);
    EXPECT_LT(doc.find("#ff0000"), doc.find("#0000ff"));
    EXPECT_LT(doc.find("#0000ff"), doc.rfind("#ff0000"));
  }
}

TEST(SvgCanvas, TextsBrokenLinesGradientsAndShapes) {
  const ApproxTextMeasurer m;
  const RasterMapping map{1, 1, 0, 100, 0, 0};
  SvgCanvas svg(100, 100, 0xFFFFFF, m, map);
  svg.SetTitle("a <b> & \"c\"");
  const Font font{"Arial", -12, 700, true, false};
  svg.Text(LTRB(0, 100, 20, 80), "1", font, 0x0000FF);
  svg.Text(LTRB(20, 100, 40, 80), "2", font, 0x0000FF);
  svg.Text(LTRB(40, 100, 60, 80), "<&>", Font{"Evil\" font", 12, 0, false, true}, 0);
  svg.Line({0, 50}, {100, 50}, Pen{pen::Dash, 2, 0x00FF00}, 0xFFFFFF);
  svg.Line({0, 0}, {30, 30}, Pen{pen::Solid, 1, 0}, 0);
  svg.GradientFill(LTRB(0, 40, 100, 30), 0xFFFFFF, 0x000000, GradientAxis::Y);
  svg.FillEllipse(LTRB(60, 20, 70, 10), 0xFF);
  svg.RoundRect(LTRB(70, 20, 90, 0), 4, 4, Pen{pen::Solid, 1, 0}, 0xFFFFFF);
  const std::string doc = svg.Finish();
  EXPECT_NE(doc.find("<title>a &lt;b&gt; &amp; &quot;c&quot;</title>"), std::string::npos);
  // Both numbers in one group of their font and colour, centred on their cells.
  EXPECT_EQ(Count(doc, "font-weight=\"700\" font-style=\"italic\" fill=\"#ff0000\""), 1u);
  EXPECT_NE(doc.find("<text x=\"10\" y=\""), std::string::npos);
  EXPECT_NE(doc.find("<text x=\"30\" y=\""), std::string::npos);
  EXPECT_NE(doc.find(">&lt;&amp;&gt;</text>"), std::string::npos);
  EXPECT_EQ(doc.find("Evil\""), std::string::npos);
  EXPECT_NE(doc.find("text-decoration=\"underline\""), std::string::npos);
  // The dashes over their gap colour, Qt's pattern in pen widths.
  EXPECT_NE(doc.find("stroke-dasharray=\"8,4\""), std::string::npos);
  EXPECT_NE(doc.find("stroke-linecap=\"round\" d=\"M0 100L30 70\""), std::string::npos);
  // The gradient runs upward from its bottom edge.
  EXPECT_NE(doc.find("x1=\"0\" y1=\"70\" x2=\"0\" y2=\"60\"><stop offset=\"0\" stop-color=\"#ffffff\"/>"),
            std::string::npos);
  EXPECT_NE(doc.find("<ellipse cx=\"65\" cy=\"85\" rx=\"5\" ry=\"5\"/>"), std::string::npos);
  EXPECT_NE(doc.find("<rect x=\"70.5\" y=\"80.5\" width=\"19\" height=\"19\" rx=\"2\" ry=\"2\"/>"), std::string::npos);
}

// The printed form of a colour puzzle: gathered into a few hundred elements, not one per cell.
TEST(SvgPicture, ThePrintedFormIsCompactAndAsLargeAsTheRasterPicture) {
  const test::ExportFixture f(test::ColourPicture(30, 20));
  const ApproxTextMeasurer m;
  const std::vector<uint8_t> bytes = SvgPicture(f.Source(), m, 100, "p", "");
  const std::string doc(bytes.begin(), bytes.end());
  const RasterCanvas raster = RasterPicture(f.Source(), m);
  EXPECT_NE(
      doc.find("width=\"" + std::to_string(raster.Width()) + "\" height=\"" + std::to_string(raster.Height()) + "\""),
      std::string::npos);
  EXPECT_EQ(doc.substr(doc.size() - 7), "</svg>\n");
  EXPECT_LT(Count(doc, "<path") + Count(doc, "<g "), 200u);
  EXPECT_GT(Count(doc, "<text "), 100u);
}

}  // namespace
}  // namespace quadrill
