// The bars' button tables, the context bars' rule and the prompts that name the buttons.
#include "common/control_bars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/strings.h"

namespace quadrill {
namespace {

// A table written out: the command ids (0 a separator), with "r" and "t" for the flags.
std::string Spell(ControlBar bar) {
  std::string out;
  for (const ToolBarItem &i : ToolBarItems(bar)) {
    if (!out.empty()) out += ' ';
    out += std::to_string(CommandId(i.command));
    if (i.removable) out += 'r';
    if (i.showText) out += 't';
  }
  return out;
}

TEST(ControlBarsTest, TablesHoldTheButtonsInTheirDefaultOrder) {
  const struct {
    ControlBar bar;
    const char *items;
  } cases[] = {
      {ControlBar::Standard,
       "57601t 57603 0 57600t 0 57643rt 57644rt 0r 40044r 0r 40018rt 32773r 32772r 0r 40001r 0r 32784rt 32800r "
       "32785r"},
      {ControlBar::Drawing, "32791 32792r 0r 32790r 40074r 40072r 32796r 0r 32787r 32788r 32789r 0r 32801r"},
      {ControlBar::Solving, "40066 40092r 0r 40067r 40068r 40084r 0r 40069r 40070r 40071r 0r 40073r"},
      {ControlBar::Clipboard, "57635r 57634r 57637r"},
      {ControlBar::Variants, "40036r 40035r"},
      {ControlBar::Size, ""},
      {ControlBar::Palette, ""},
      {ControlBar::Statistics, ""},
  };
  for (const auto &c : cases) EXPECT_EQ(Spell(c.bar), c.items) << CommandId(static_cast<Command>(c.bar));
}

TEST(ControlBarsTest, EveryButtonHasACommandRowAndAShortCaption) {
  for (ControlBar bar : {ControlBar::Standard, ControlBar::Drawing, ControlBar::Solving, ControlBar::Clipboard,
                         ControlBar::Variants}) {
    for (const ToolBarItem &i : ToolBarItems(bar)) {
      if (i.IsSeparator()) continue;
      EXPECT_NE(FindCommand(i.command), nullptr) << CommandId(i.command);
      const auto prompt = CommandPrompt(i.command);
      ASSERT_TRUE(prompt.has_value()) << CommandId(i.command);
      EXPECT_NE(Str(*prompt).find('\n'), std::string_view::npos) << CommandId(i.command);
      EXPECT_FALSE(SplitPrompt(Str(*prompt)).caption.empty()) << CommandId(i.command);
    }
  }
}

TEST(ControlBarsTest, PromptsSplitAtTheirFirstLineBreak) {
  const struct {
    std::string_view text, tip, caption;
  } cases[] = {
      {"Решение карандашом\nКарандаш", "Решение карандашом", "Карандаш"},
      {"one\ntwo\nthree", "one", "two\nthree"},
      {"alone", "alone", "alone"},
      {"", "", ""},
  };
  for (const auto &c : cases) {
    const PromptParts p = SplitPrompt(c.text);
    EXPECT_EQ(p.tip, c.tip) << c.text;
    EXPECT_EQ(p.caption, c.caption) << c.text;
  }
  EXPECT_EQ(SplitPrompt(Str(*CommandPrompt(Command::PencilTool))).caption, "Карандаш");
  EXPECT_EQ(SplitPrompt(Str(BarCaptionString(ControlBar::Drawing))).caption, "Инструменты рисования");
  EXPECT_EQ(SplitPrompt(Str(BarCaptionString(ControlBar::Solving))).caption, "Инструменты решения");
  EXPECT_EQ(SplitPrompt(Str(BarCaptionString(ControlBar::Standard))).caption, "Стандартная");
}

TEST(ControlBarsTest, ContextBarsFollowThePuzzlesMode) {
  // Modes: picture editing, clue editing, a game, the solver on a picture, the solver in a game.
  struct Mode {
    const char *name;
    bool solverRunning, solvingMode, editNumbers;
  };
  const Mode modes[] = {{"picture", false, false, false},
                        {"numbers", false, false, true},
                        {"game", false, true, false},
                        {"solver", true, false, false},
                        {"solver in a game", true, true, false},
                        {"solver on numbers", true, false, true}};
  // Shown per mode, in the order above, with every option on.
  const struct {
    ControlBar bar;
    std::vector<bool> shown;
  } cases[] = {
      {ControlBar::Drawing, {true, false, false, false, false, false}},
      {ControlBar::Clipboard, {true, false, false, false, false, false}},
      {ControlBar::Solving, {false, false, true, true, true, true}},
      {ControlBar::Statistics, {false, false, true, true, true, true}},
      {ControlBar::Variants, {true, true, false, false, false, false}},
      {ControlBar::Standard, {false, false, false, false, false, false}},
      {ControlBar::Size, {false, false, false, false, false, false}},
  };
  for (const auto &c : cases) {
    for (size_t m = 0; m < std::size(modes); ++m) {
      ContextBarState s;
      s.attached = true;
      s.solverRunning = modes[m].solverRunning;
      s.solvingMode = modes[m].solvingMode;
      s.editNumbers = modes[m].editNumbers;
      s.variants = 2;
      s.clipboardBarOption = s.statisticsBarOption = s.variantsBarOption = true;
      EXPECT_EQ(ContextBarShown(c.bar, s), c.shown[m]) << CommandId(static_cast<Command>(c.bar)) << " " << modes[m].name;
      // No attached view hides every bar.
      s.attached = false;
      EXPECT_FALSE(ContextBarShown(c.bar, s)) << modes[m].name;
    }
  }
}

TEST(ControlBarsTest, OptionsAndVariantCountGateTheirBars) {
  ContextBarState picture;
  picture.attached = true;
  picture.variants = 2;
  picture.clipboardBarOption = picture.variantsBarOption = true;
  ContextBarState game = picture;
  game.solvingMode = true;
  game.statisticsBarOption = true;
  const struct {
    ControlBar bar;
    ContextBarState state;
    bool shown;
  } cases[] = {
      {ControlBar::Clipboard, picture, true},
      {ControlBar::Clipboard, [&] { auto s = picture; s.clipboardBarOption = false; return s; }(), false},
      {ControlBar::Drawing, [&] { auto s = picture; s.clipboardBarOption = false; return s; }(), true},
      {ControlBar::Statistics, game, true},
      {ControlBar::Statistics, [&] { auto s = game; s.statisticsBarOption = false; return s; }(), false},
      {ControlBar::Variants, picture, true},
      {ControlBar::Variants, [&] { auto s = picture; s.variants = 1; return s; }(), false},
      {ControlBar::Variants, [&] { auto s = picture; s.variantsBarOption = false; return s; }(), false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(ContextBarShown(cases[i].bar, cases[i].state), cases[i].shown) << i;
}

TEST(ControlBarsTest, ContextBarsAreTheOnesThatFollowThePuzzle) {
  const struct {
    ControlBar bar;
    bool context;
  } cases[] = {{ControlBar::Standard, false}, {ControlBar::Drawing, true},   {ControlBar::Solving, true},
               {ControlBar::Clipboard, true}, {ControlBar::Variants, true},  {ControlBar::Size, false},
               {ControlBar::Palette, false},  {ControlBar::Statistics, true}};
  for (const auto &c : cases) EXPECT_EQ(IsContextBar(c.bar), c.context) << CommandId(static_cast<Command>(c.bar));
}

}  // namespace
}  // namespace quadrill
