// The std-only rules behind the bars: the packed status pane values, the saved button sets of
// the customisable bars, and the size bar's fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "common/control_bars.h"
#include "common/size_bar_fields.h"
#include "common/status_panes.h"
#include "common/strings.h"

namespace quadrill {
namespace {

// The packed value of four bytes given from the lowest.
int32_t Pack(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
  return static_cast<int32_t>(static_cast<uint32_t>(b0) | static_cast<uint32_t>(b1) << 8 |
                              static_cast<uint32_t>(b2) << 16 | static_cast<uint32_t>(b3) << 24);
}

TEST(PackedPaneTest, ValuesComeFromTheBytesInTheFormatsOrder) {
  const struct {
    uint8_t bytes[4];
    std::array<int, 4> values;
  } cases[] = {
      {{5, 255, 2, 3}, {-1, 5, 3, 2}},
      {{0, 0, 0, 0}, {0, 0, 0, 0}},
      {{1, 2, 3, 4}, {2, 1, 4, 3}},
      {{128, 127, 200, 80}, {127, -128, 80, -56}},
  };
  for (const auto &c : cases) {
    const int32_t packed = Pack(c.bytes[0], c.bytes[1], c.bytes[2], c.bytes[3]);
    EXPECT_EQ(UnpackPaneValues(packed), c.values) << packed;
  }
  const std::string format(Str(StrId::PaneCellPosition));
  EXPECT_EQ(format, "(%d,%d) (%d,%d)");
  EXPECT_EQ(PackedPaneText(format, Pack(5, 255, 2, 3)), "(-1,5) (3,2)");
  EXPECT_EQ(PackedPaneText(Str(StrId::PaneShapeSize), Pack(7, 12, 0, 0)), "12x7");
  EXPECT_EQ(PackedPaneText(format, kClearPane), "") << "-1 clears the pane";
  EXPECT_EQ(PackedPaneText(format, Pack(255, 255, 255, 127)), "(-1,-1) (127,-1)") << "only the whole -1 clears";
}

TEST(PackedPaneTest, UnpackingAgreesWithShiftingEveryByte) {
  std::mt19937 random(16);
  for (int i = 0; i < 2000; ++i) {
    const auto packed = static_cast<int32_t>(random());
    const auto u = static_cast<uint32_t>(packed);
    // An independent reading: each byte moved to the top and shifted back down with its sign.
    const auto signedByte = [u](int byte) { return static_cast<int32_t>(u << (24 - 8 * byte)) >> 24; };
    const std::array<int, 4> expected{signedByte(1), signedByte(0), signedByte(3), signedByte(2)};
    EXPECT_EQ(UnpackPaneValues(packed), expected) << packed;
  }
}

TEST(PackedPaneTest, PackingPutsEachValueInItsByteAndUnpacksBack) {
  EXPECT_EQ(PackPaneValues(-1, 5, 3, 2), Pack(5, 255, 2, 3));
  EXPECT_EQ(PackPaneValues(80, 1, 0, 0), Pack(1, 80, 0, 0));
  EXPECT_EQ(PackPaneValues(-1, -1, -1, -1), kClearPane);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> value(-128, 127);
  for (int i = 0; i < 2000; ++i) {
    const std::array<int, 4> v{value(random), value(random), value(random), value(random)};
    EXPECT_EQ(UnpackPaneValues(PackPaneValues(v[0], v[1], v[2], v[3])), v);
  }
}

TEST(ButtonSetTest, TheCustomisableBarsAreSavedUnderTheirOldNames) {
  const struct {
    ControlBar bar;
    bool customisable;
    const char *name;
  } cases[] = {{ControlBar::Standard, true, "ToolBar"},    {ControlBar::Drawing, true, "SolveToolBar"},
               {ControlBar::Solving, true, "DrawToolBar"}, {ControlBar::Clipboard, false, ""},
               {ControlBar::Variants, false, ""},          {ControlBar::Size, false, ""},
               {ControlBar::Palette, false, ""},           {ControlBar::Statistics, false, ""}};
  for (const auto &c : cases) {
    EXPECT_EQ(IsCustomisableBar(c.bar), c.customisable) << c.name;
    EXPECT_EQ(ButtonSetValueName(c.bar), c.name);
  }
}

TEST(ButtonSetTest, EditingKeepsTheRulesOfTheTable) {
  ButtonSet set(ControlBar::Drawing);
  const auto table = ToolBarItems(ControlBar::Drawing);
  ASSERT_EQ(set.items().size(), table.size());
  // Every button is on the bar: only a separator can be added, a removable one.
  ASSERT_EQ(set.Available().size(), 1u);
  EXPECT_TRUE(set.Item(set.Available().front()).IsSeparator());
  EXPECT_TRUE(set.Item(set.Available().front()).removable);
  // The standard bar's first separators stay, but the one offered can go again.
  const ButtonSet standard(ControlBar::Standard);
  ASSERT_EQ(standard.Available().size(), 1u);
  EXPECT_EQ(standard.Available().front(), 7);
  EXPECT_FALSE(set.Remove(0)) << "the pencil stays";
  EXPECT_FALSE(set.CanRemove(0));
  EXPECT_TRUE(set.CanRemove(1));
  ASSERT_TRUE(set.Remove(1));  // the fill
  EXPECT_EQ(set.items().front(), 0);
  EXPECT_EQ(set.items()[1], 2);
  const auto available = set.Available();
  EXPECT_NE(std::find(available.begin(), available.end(), 1), available.end()) << "the fill can come back";
  EXPECT_FALSE(set.Insert(0, 3)) << "a button is on the bar once";
  EXPECT_TRUE(set.Insert(2, 0)) << "separators as often as wanted";
  EXPECT_FALSE(set.Insert(static_cast<int>(table.size()), 0));
  EXPECT_FALSE(set.Insert(-1, 0));
  ASSERT_TRUE(set.Insert(1, 99));
  EXPECT_EQ(set.items().back(), 1) << "beyond the end goes to the end";
  EXPECT_FALSE(set.MoveUp(0));
  EXPECT_FALSE(set.MoveDown(set.items().size() - 1));
  ASSERT_TRUE(set.MoveDown(0));
  EXPECT_EQ(set.items()[0], 0);
  EXPECT_EQ(set.items()[1], 2);
  ASSERT_TRUE(set.MoveUp(1));
  EXPECT_EQ(set.items()[0], 2);
  set.Reset();
  EXPECT_EQ(set, ButtonSet(ControlBar::Drawing));
}

TEST(ButtonSetTest, TheEncodingReadsBack) {
  std::mt19937 random(40085);
  for (ControlBar bar : {ControlBar::Standard, ControlBar::Drawing, ControlBar::Solving}) {
    for (int round = 0; round < 200; ++round) {
      ButtonSet set(bar);
      // Random edits, each allowed or refused by the set itself.
      for (int step = 0; step < 12; ++step) {
        const size_t n = set.items().size();
        const size_t at = n ? random() % n : 0;
        switch (random() % 4) {
          case 0:
            set.Remove(at);
            break;
          case 1: {
            const auto available = set.Available();
            if (!available.empty()) set.Insert(available[random() % available.size()], at);
            break;
          }
          case 2:
            set.MoveUp(at);
            break;
          default:
            set.MoveDown(at);
        }
      }
      const std::string text = set.Encode();
      const auto back = ButtonSet::Decode(bar, text);
      ASSERT_TRUE(back.has_value()) << text;
      EXPECT_EQ(*back, set) << text;
    }
  }
  EXPECT_EQ(ButtonSet(ControlBar::Variants).Encode(), "1:0,1");
  const auto empty = ButtonSet::Decode(ControlBar::Solving, "1:");
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->items().empty());
}

TEST(ButtonSetTest, DamagedTextsAreRefused) {
  for (const char *text : {"", "2:0,1", "1", "1:0,,1", "1:0,1,", "1:x", "1:-1", "1:13", "1:0,0", "1:1 ", "1:0;1"})
    EXPECT_FALSE(ButtonSet::Decode(ControlBar::Drawing, text).has_value()) << text;
  const auto separators = ButtonSet::Decode(ControlBar::Drawing, "1:2,2,0");
  ASSERT_TRUE(separators.has_value());
  EXPECT_EQ(separators->items(), (std::vector<int>{2, 2, 0}));
}

TEST(SizeBarFieldsTest, OffersAndRanges) {
  EXPECT_EQ(OfferedSides(), (std::vector<int>{10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80}));
  std::vector<std::string> zoom;
  for (const ZoomListEntry &e : ZoomListEntries())
    zoom.push_back(e.kind == ZoomEntry::Percent ? ZoomPercentText(e.percent) : std::to_string(static_cast<int>(e.kind)));
  EXPECT_EQ(zoom, (std::vector<std::string>{"10%", "25%", "50%", "75%", "100%", "150%", "200%", "250%", "500%", "1",
                                            "2", "3"}));
  const struct {
    const char *w, *h, *l, *t;
    std::optional<SizeField> bad;
  } cases[] = {
      {"2", "80", "1", "40", std::nullopt},
      {" 15 ", "+20", "5", "5", std::nullopt},
      {"1", "10", "5", "5", SizeField::Width},
      {"81", "10", "5", "5", SizeField::Width},
      {"10", "abc", "5", "5", SizeField::Height},
      {"10", "", "5", "5", SizeField::Height},
      {"10", "10", "0", "5", SizeField::RowClues},
      {"10", "10", "41", "5", SizeField::RowClues},
      {"10", "10", "5", "-3", SizeField::ColumnClues},
      {"10", "10", "5", "99999999999999", SizeField::ColumnClues},
      {"10x", "0", "0", "0", SizeField::Width},
  };
  for (const auto &c : cases) {
    SizeFieldValues v;
    const auto error = CheckSizeFields(c.w, c.h, c.l, c.t, v);
    ASSERT_EQ(error.has_value(), c.bad.has_value()) << c.w << ' ' << c.h << ' ' << c.l << ' ' << c.t;
    if (error) {
      EXPECT_EQ(error->field, *c.bad) << c.w;
      const SizeFieldRange r = SizeFieldLimits(*c.bad);
      EXPECT_EQ(error->range.low, r.low);
      EXPECT_EQ(error->range.high, r.high);
    }
  }
  SizeFieldValues v;
  ASSERT_FALSE(CheckSizeFields("25", "30", "7", "8", v).has_value());
  EXPECT_EQ(v, (SizeFieldValues{25, 30, 7, 8}));
  EXPECT_EQ(SizeFieldLimits(SizeField::Width).low, 2);
  EXPECT_EQ(SizeFieldLimits(SizeField::ColumnClues).high, 40);
}

TEST(SizeBarFieldsTest, ZoomTextsReadTheirDigits) {
  const struct {
    const char *text;
    int zoom;
  } cases[] = {{"abc", 100}, {"", 100},      {"150%", 150},  {"1", 1},        {"500", 500}, {"501%", 100},
               {"0%", 100},  {"7 5 %", 75},  {"x2y5", 25},   {"99999999999", 100}, {"По ширине", 100}};
  for (const auto &c : cases) EXPECT_EQ(ZoomFromText(c.text), c.zoom) << c.text;
}

}  // namespace
}  // namespace quadrill
