// The document's style: the default style at construction and after loading, drawing resources, dialog rules.
#include <gtest/gtest.h>

#include "document/puzzle_doc_fakes.h"
#include "document/style_blob.h"

using namespace quadrill;
using namespace quadrill::testing;

namespace {

// A default style that differs from the built-in one, with its cell colour.
std::vector<uint8_t> DefaultBlob(uint32_t crossColour, uint32_t cellColour, uint8_t monoInvert) {
  PuzzleStyle s;
  s.crossColor = crossColour;
  s.monoInvertNumbers = monoInvert;
  auto palette = kDefaultPalette;
  palette[0] = cellColour;
  palette[5] = 0x010101;  // never taken
  return EncodeDefaultStyle(s, palette);
}

TEST(DocStyle, AFirstDocumentWritesTheBuiltInDefaults) {
  DocFixture f;
  CPuzzleDoc doc(f.Services());
  EXPECT_EQ(doc.style, PuzzleStyle{});
  ASSERT_TRUE(f.env.styleBlob);
  EXPECT_EQ(f.env.styleBlob->size(), 223u);
  EXPECT_TRUE(doc.styleIsDefault);
}

TEST(DocStyle, ANewDocumentTakesTheStoredDefaultStyle) {
  DocFixture f;
  f.env.styleBlob = DefaultBlob(0x123456, 0x00FF00, 0);
  CPuzzleDoc doc(f.Services());
  EXPECT_EQ(doc.style.crossColor, 0x123456u);
  EXPECT_EQ(doc.model().palette, kDefaultPalette) << "an empty puzzle is not black and white";
  EXPECT_EQ(f.env.styleSaves, 0);
  EXPECT_TRUE(doc.styleIsDefault);
}

// A default style that cannot be read is not overwritten by a new document; and a puzzle's
// style with items no style may hold (a pen 40 pixels wide, a font 300 points high) opens
// with defaults in their place, so copying it to the default style gives a blob that reads.
TEST(DocStyle, TheDefaultStyleIsNeverLostToAStyleOutsideTheRule) {
  DocFixture f;
  const std::vector<uint8_t> unreadable{1, 2, 3};
  f.env.styleBlob = unreadable;
  {
    CPuzzleDoc doc(f.Services());
    EXPECT_EQ(doc.style, PuzzleStyle{}) << "the built-in style serves meanwhile";
  }
  EXPECT_EQ(f.env.styleSaves, 0);
  EXPECT_EQ(*f.env.styleBlob, unreadable);

  TempFolder folder;
  f.env.styleBlob.reset();
  f.env.options.applyDefaultStyleMono = f.env.options.applyDefaultStyleColour = false;  // the file's own style
  CPuzzleDoc doc(f.Services());
  SetPicture(doc, {"#.", ".#"});
  doc.style.frameLine.width = 40;
  doc.style.numbersFont.height = -300;
  doc.style.gridLine.colour = 0x123456;
  ASSERT_TRUE(doc.doSave(folder.File("wide.jcd"), true));
  CPuzzleDoc reopened(f.Services());
  ASSERT_TRUE(reopened.openDocument(folder.File("wide.jcd")));
  EXPECT_EQ(reopened.style.frameLine, PuzzleStyle{}.frameLine);
  EXPECT_EQ(reopened.style.numbersFont, PuzzleStyle{}.numbersFont);
  EXPECT_EQ(reopened.style.gridLine.colour, 0x123456u) << "what the rule allows stays";
  doc.style.highlightPeriod = 99;  // and a style that never went through a file
  f.ui.answers = {Answer::Yes, Answer::No};
  doc.copyStyleToDefaultItem();
  PuzzleStyle back;
  std::array<uint32_t, kPaletteSize> palette = kDefaultPalette;
  ASSERT_TRUE(f.env.styleBlob);
  EXPECT_TRUE(DecodeDefaultStyle(*f.env.styleBlob, false, back, palette)) << "the next document reads it";
  EXPECT_EQ(back.gridLine.colour, 0x123456u);
}

TEST(DocStyle, LoadingAppliesTheDefaultStyleAsTheOptionsSay) {
  TempFolder folder;
  // Two files with their own cross colour: a black-and-white and a colour puzzle.
  for (const auto &[name, rows] :
       {std::pair<const char *, std::vector<std::string>>{"bw.jcd", {"##.", "#.#"}}, {"col.jcd", {"#4.", "#.4"}}}) {
    PuzzleFileData d;
    SetPicture(d.model, rows);
    d.style.crossColor = 0x0000AA;
    std::string error;
    ASSERT_TRUE(SavePuzzleFile(folder.File(name), d, FileKind::Native, error)) << error;
  }
  struct Case {
    const char *file;
    bool mono, colour;
    bool applied;
  };
  const Case cases[] = {
      {"bw.jcd", true, false, true},   {"bw.jcd", false, true, false},  {"col.jcd", false, true, true},
      {"col.jcd", true, false, false}, {"bw.jcd", false, false, false},
  };
  for (const Case &c : cases) {
    DocFixture f;
    f.env.styleBlob = DefaultBlob(0x123456, 0x00FF00, 0);
    f.env.options.applyDefaultStyleMono = c.mono;
    f.env.options.applyDefaultStyleColour = c.colour;
    CPuzzleDoc doc(f.Services());
    ASSERT_TRUE(doc.openDocument(folder.File(c.file)));
    EXPECT_EQ(doc.style.crossColor, c.applied ? 0x123456u : 0x0000AAu) << c.file << c.mono << c.colour;
    EXPECT_EQ(doc.styleIsDefault, c.applied);
    const bool bw = std::string(c.file) == "bw.jcd";
    EXPECT_EQ(doc.model().palette[0], c.applied && bw ? 0x00FF00u : kDefaultPalette[0]) << "only black and white takes it";
    EXPECT_EQ(doc.style.invertNumbers[0], c.applied && bw ? 0 : 1);
    EXPECT_EQ(doc.model().palette[5], kDefaultPalette[5]);
    EXPECT_TRUE(doc.hasDrawingResources());
    EXPECT_EQ(doc.drawingResources().crossPens[0].colour, doc.style.crossColor);
    EXPECT_FALSE(doc.isModified());
  }
}

TEST(DocStyle, DrawingResourcesFollowTheStyle) {
  PuzzleStyle s;
  s.textColor1 = 0xFFFFFF;
  s.textColor2 = 0x000000;
  s.highlightLine = {3, pen::Dash, 0x808080};
  s.gridLine = {1, pen::Dot, 0x111111};
  s.cursorColor = 0x6A6AFF;
  auto palette = kDefaultPalette;
  const DrawingResources d = DescribeDrawingResources(s, palette);
  EXPECT_EQ(d.darkText, (Pen{pen::Solid, 3, 0x000000}));
  EXPECT_EQ(d.lightText, (Pen{pen::Solid, 3, 0xFFFFFF}));
  EXPECT_EQ(d.cursorGrid, (Pen{pen::Dot, 1, 0x6A6AFF}));
  EXPECT_EQ(d.cursorHighlight, (Pen{pen::Dash, 3, 0x6A6AFF}));
  EXPECT_EQ(d.grid, (Pen{pen::Dot, 1, 0x111111}));
  EXPECT_EQ(d.palettePens[14], (Pen{pen::Solid, 3, palette[14]}));
  EXPECT_EQ(d.crossPens[0].width, 3);
  EXPECT_EQ(d.crossPens[2].width, 1);
  EXPECT_EQ(d.pictureBrush, palette[15]);

  // Equal luminance: the first text colour is the dark one.
  s.textColor1 = Rgb(0, 0, 255);
  s.textColor2 = Rgb(0, 0, 255);
  EXPECT_EQ(DescribeDrawingResources(s, palette).darkText.colour, s.textColor1);
  EXPECT_EQ(Luminance(Rgb(255, 255, 255)), 255);
  EXPECT_EQ(Luminance(Rgb(0, 0, 255)), 29);
  EXPECT_EQ(Luminance(Rgb(10, 200, 30)), 123);
  // Exact decimal truncation, where floating point would fall just short.
  EXPECT_EQ(Luminance(Rgb(11, 11, 11)), 11);
  EXPECT_EQ(Luminance(Rgb(162, 128, 109)), 136);
}

TEST(DocStyle, PeriodFieldRule) {
  const std::pair<const char *, int> cases[] = {{"1", 0}, {"16", 0},  {"", 0},    {"x", 0},
                                                {"2", 2}, {"15", 15}, {" 7 ", 7}, {"7a", 0}};
  for (const auto &[text, period] : cases) {
    PuzzleStyle s;
    s.highlightPeriod = 9;
    ApplyHighlightPeriodText(s, text);
    EXPECT_EQ(s.highlightLines, period ? 1 : 0) << text;
    EXPECT_EQ(s.highlightPeriod, period ? period : 9) << text;
    EXPECT_EQ(HighlightPeriodText(s), period ? std::to_string(period) : "") << text;
  }
}

TEST(DocStyle, ColourTreeNamesAndPaletteButtons) {
  auto palette = kDefaultPalette;
  EXPECT_EQ(StyleTreeItemName(palette, 0), "Чёрный");
  EXPECT_EQ(StyleTreeItemName(palette, 2), "Вишнёвый");
  EXPECT_EQ(StyleTreeItemName(palette, 8), "Серебристый");
  EXPECT_EQ(StyleTreeItemName(palette, 14), "Фуксия");
  EXPECT_FALSE(CanLoadStandardPalette(palette));
  palette[3] = 0x123456;  // tree position 2
  EXPECT_EQ(StyleTreeItemName(palette, 2), "Цвет 3");
  EXPECT_TRUE(CanResetPaletteEntry(palette, 3));
  EXPECT_FALSE(CanResetPaletteEntry(palette, 4));
  EXPECT_TRUE(CanLoadStandardPalette(palette));
  palette[3] = kDefaultPalette[3];
  palette[15] = 0;  // the background is not one of the fifteen
  EXPECT_FALSE(CanLoadStandardPalette(palette));
}

TEST(DocStyle, TheStyleDialogFlow) {
  DocFixture f;
  CPuzzleDoc doc(f.Services());
  TestView view;
  doc.addView(&view);
  doc.buildDrawingResources();
  doc.beginStyleDialog();
  EXPECT_FALSE(doc.hasDrawingResources());
  EXPECT_FALSE(doc.applyStyleChanges()) << "nothing to apply yet";
  doc.style.crossColor = 0x0000FF;
  doc.styleChanged();
  EXPECT_TRUE(doc.isModified());
  EXPECT_FALSE(doc.styleIsDefault);
  ASSERT_TRUE(doc.applyStyleChanges());
  EXPECT_FALSE(doc.hasDrawingResources()) << "built for the redraw, released again";
  EXPECT_EQ(view.redraws, 1);
  doc.endStyleDialog();
  EXPECT_TRUE(doc.hasDrawingResources());
  EXPECT_EQ(doc.drawingResources().crossPens[0].colour, 0x0000FFu);

  // "На основе текущего": the whole palette goes into the blob; Yes, then No.
  doc.model().palette[0] = 0x00AA00;
  doc.model().palette[7] = 0x000007;
  f.ui.answers = {Answer::Yes, Answer::No};
  EXPECT_FALSE(doc.copyStyleToDefaultItem());
  EXPECT_EQ(f.ui.messages[0].id, StrId::AskCopyStyleToDefault);
  EXPECT_EQ(f.ui.messages[1].id, StrId::StyleCopiedOpenDefault);
  ASSERT_TRUE(f.env.styleBlob);
  EXPECT_EQ((*f.env.styleBlob)[129 + 7 * 4], 0x07);
  EXPECT_TRUE(doc.styleIsDefault);

  // "Применить" brings the default back; a black-and-white puzzle takes entry 0 only.
  SetPicture(doc, {"#.", ".#"});
  doc.style.crossColor = 1;
  doc.model().palette = kDefaultPalette;
  doc.applyDefaultStyleItem();
  EXPECT_EQ(doc.style.crossColor, 0x0000FFu);
  EXPECT_EQ(doc.model().palette[0], 0x00AA00u);
  EXPECT_EQ(doc.model().palette[7], kDefaultPalette[7]);

  f.ui.answers = {Answer::No};
  EXPECT_FALSE(doc.configureDefaultStyleItem());
  EXPECT_EQ(f.ui.messages.back().id, StrId::OpenDefaultStyleInstead);
}

TEST(DocStyle, ClosingTheDefaultStyleDialogSavesItsCellColour) {
  DocFixture f;
  CPuzzleDoc scratch(f.Services());
  CloseDefaultStyleDialog(scratch, 0x0000CC);
  CPuzzleDoc bw(f.Services());
  SetPicture(bw, {"#.", ".#"});
  ASSERT_TRUE(bw.loadDefaultStyle());
  EXPECT_EQ(bw.model().palette[0], 0x0000CCu);
  EXPECT_EQ(bw.style.monoCellColor, 0x0000CCu);
}

}  // namespace
