// The "Папка:" list: the current folder and the folders above it under the deepest place that holds it.
#include "library/qt/browser_places.h"

#include <gtest/gtest.h>

using namespace quadrill;

namespace {

std::vector<BrowserPlace> Fixed() {
  return {{"/h", "Home", 0, false},
          {"/h/Documents", "Docs", 1, false},
          {"/", "Root", 0, false},
          {"/media/usb", "USB", 1, false}};
}

// "label:level" for every entry, with a "*" after the current one.
std::vector<std::string> Shown(const QString &folder) {
  std::vector<std::string> out;
  for (const BrowserPlace &p : PlacesFor(folder, Fixed()))
    out.push_back(p.label.toStdString() + ":" + std::to_string(p.level) + (p.current ? "*" : ""));
  return out;
}

TEST(BrowserPlaces, TheCurrentFolderSitsUnderTheDeepestPlaceHoldingIt) {
  struct Case {
    const char *folder;
    std::vector<std::string> shown;
  } cases[] = {
      {"/h", {"Home:0*", "Docs:1", "Root:0", "USB:1"}},
      {"/", {"Home:0", "Docs:1", "Root:0*", "USB:1"}},
      {"/h/Documents/a/b", {"Home:0", "Docs:1", "a:2", "b:3*", "Root:0", "USB:1"}},
      {"/h/Documents/a/b/", {"Home:0", "Docs:1", "a:2", "b:3*", "Root:0", "USB:1"}},
      {"/h/Music", {"Home:0", "Music:1*", "Docs:1", "Root:0", "USB:1"}},
      {"/srv/x", {"Home:0", "Docs:1", "Root:0", "srv:1", "x:2*", "USB:1"}},
      {"/media/usb/p", {"Home:0", "Docs:1", "Root:0", "USB:1", "p:2*"}},
      {"/hx", {"Home:0", "Docs:1", "Root:0", "hx:1*", "USB:1"}},  // "/h" does not hold "/hx"
  };
  for (const auto &c : cases) EXPECT_EQ(Shown(c.folder), c.shown) << c.folder;
}

TEST(BrowserPlaces, TheFixedPlacesStartWithHomeAndHoldTheRoot) {
  const auto places = FixedPlaces();
  ASSERT_FALSE(places.empty());
  EXPECT_EQ(places.front().level, 0);
  EXPECT_TRUE(std::any_of(places.begin(), places.end(), [](const BrowserPlace &p) { return p.path == "/"; }));
}

}  // namespace
