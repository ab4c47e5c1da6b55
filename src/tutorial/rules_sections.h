// The rules dialog's eight sections, the units of its two test pages, and the rules of moving between sections.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "common/strings.h"
#include "tutorial/example_puzzles.h"

namespace quadrill {

// One section: its radio button and caption, and either an HTML page of the resources or a
// test page (1 or 2).
struct RulesSection {
  int buttonId;
  StrId caption;
  std::string_view page;  // empty for a test page
  int testPage = 0;       // 0 for an HTML page
};

// In the radio group's order, which is the order of the pages.
std::span<const RulesSection> RulesSections();
inline constexpr int kRulesSectionCount = 8;
// The section that shows test page `testPage` (1 or 2).
int TestPageSection(int testPage);

// One unit of a test page: a strip of text above a puzzle and its three buttons.
struct ExampleUnit {
  std::string_view strip;  // the HTML page of the strip
  int stripId;
  int hostId;
  int restartId, hintId, undoId;
  ExampleId puzzle;
  int swatchId = 0;        // test page 2 only
  int startColour = 0;     // the unit's painting colour when the page is made
};

// The units of test page 1 (three) or 2 (two), top to bottom.
std::span<const ExampleUnit> TestPageUnits(int testPage);

// Where the dialog is: the shown section, and which of its buttons the user can press.
class RulesNavigation {
 public:
  int pageIndex() const { return pageIndex_; }
  // A section button; false for an index outside 0-7.
  bool Select(int index);
  // "Далее >>" and "<< Назад"; false when there is no section that way.
  bool Next();
  bool Back();
  bool BackEnabled() const { return pageIndex_ > 0; }
  // On the last section "Готово" takes the place of "Далее >>".
  bool DoneShown() const { return pageIndex_ == kRulesSectionCount - 1; }
  bool NextShown() const { return !DoneShown(); }

 private:
  int pageIndex_ = 0;
};

// The closing page's link that ends the dialog so that the user can start a puzzle at once: the
// command of "qdrwcmd:playnow".
inline constexpr std::string_view kPlayNowCommand = "playnow";

}  // namespace quadrill
