// The options dialog's rules without widgets: the "Файлы" page's boxes come from the table of formats.
#include "app/options_rules.h"

#include <gtest/gtest.h>

using namespace quadrill;

namespace {

TEST(OptionsRules, FileTypeBoxesFollowTheStoredLayout) {
  std::vector<std::pair<int, std::string>> boxes;
  for (const FileTypeBox &box : FileTypeBoxes()) boxes.emplace_back(box.formatIndex, box.caption);
  const std::vector<std::pair<int, std::string>> want{{1, "*.JC"}, {2, "*.CWD"}, {3, "*.JCW"},   {4, "*.JCE"},
                                                      {6, "*.DE"}, {8, "*.JCR"}, {9, "*.JCROSS"}};
  EXPECT_EQ(boxes, want);
}

TEST(OptionsRules, TheFilesPageTakesOnlyItsBoxes) {
  AppOptions pages, options;
  pages.registerFileTypes.fill(1);
  pages.registerFileTypes[0] = 0;
  options.registerFileTypes.fill(0);
  options.registerFileTypes[0] = 1;
  TakeOptionsPages(pages, options);
  EXPECT_EQ(options.registerFileTypes, (std::array<uint8_t, 10>{1, 1, 1, 1, 1, 0, 1, 0, 1, 1}));
}

}  // namespace
