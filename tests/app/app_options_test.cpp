// The options blob: first-run defaults, short and damaged blobs, the player list section and the exit rule.
#include "app/app_options.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "formats/archive.h"

using namespace quadrill;

namespace {

const std::string kData = "/usr/share/quadrill";

// Every field away from its default.
AppOptions Unusual() {
  AppOptions o;
  o.registerFileTypes = {1, 1, 0, 1, 0, 0, 1, 0, 1, 1};
  o.autoMarkNumbers = false;
  o.variantLimit = 77;
  o.fullAnalysisDefault = false;
  o.ignoreErroneousLines = true;
  o.startWithRows = false;
  o.startMaximized = false;
  o.openInGameMode = false;
  o.applyDefaultStyleMono = false;
  o.showStatisticsBar = false;
  o.autoJump = true;
  o.showNavigatorAtStart = false;
  o.workspacePicture = false;
  o.workspaceColor1 = 0x123456;
  o.workspacePicturePath = "/home/игрок/фон.png";
  o.workspacePictureMode = 1;
  o.applyDefaultStyleColour = false;
  o.underlineFocusedNumbers = false;
  o.largeToolbarButtons = true;
  o.showNumbersAtEdges = false;
  o.pauseOnFocusLoss = false;
  o.showCrosshair = false;
  o.crosshairOnNumbersOnly = true;
  o.browserSortColumn = 4;
  o.browserSortAscending = false;
  o.alwaysShowSketch = true;
  o.pencilDrawsRectangles = true;
  o.warnBeforeAutoSolve = false;
  o.fullScreen = true;
  o.workspaceColor2 = 0x654321;
  o.workspaceGradient = false;
  o.hideSolutionErrors = true;
  o.useGradients = false;
  o.warnBeforeHint = false;
  o.chooseModeForNewPuzzle = false;
  o.severalPuzzles = true;
  o.showClipboardBar = false;
  o.showVariantsBar = false;
  o.showRulesAtStart = false;
  o.showColourPickHint = false;
  o.showNewsOffer = false;
  return o;
}

PlayerList TwoPlayers() {
  PlayerList list;
  list.addPlayer("Аня")->recordSolved({10, 20, 2}, 130);
  list.setCurrent(list.addPlayer("Боря"));
  return list;
}

PlayerList DefaultPlayers() {
  PlayerList list;
  list.addPlayer(list.makeDefaultName());
  return list;
}

std::vector<std::string> Names(const PlayerList &list) {
  std::vector<std::string> names;
  for (const auto &p : list.players()) names.push_back(p.name);
  return names;
}

size_t SectionBytes(const PlayerList &list) {
  ArchiveWriter w;
  list.serialize(w);
  return w.Data().size();
}

TEST(AppOptions, AFirstRunKeepsEveryDefaultAndWritesTheExpectedLength) {
  InMemorySettingsStore store;
  AppOptions o;
  PlayerList players = DefaultPlayers();
  EXPECT_FALSE(LoadOptions(store, kData, o, players));
  AppOptions want;
  want.workspacePicturePath = kData + "/Backgrounds/Default.jpg";
  EXPECT_EQ(o, want);
  EXPECT_EQ(o.registerFileTypes, (std::array<uint8_t, 10>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0})) << "only .jcd";
  EXPECT_EQ(store.ReadUInt32(ProfileSection("SaveOpt"), "SaveOptions"), 1u);
  EXPECT_EQ(Names(players), std::vector<std::string>{"Игрок 1"});

  ASSERT_TRUE(SaveOptions(store, o, players));
  const size_t pathBytes = 1 + o.workspacePicturePath.size();  // ASCII path: one byte a character
  EXPECT_EQ(store.ReadUInt32(kProfileKey, "OptionsLen"), 64 + pathBytes + SectionBytes(players));
  EXPECT_EQ(store.ReadBinary(kProfileKey, "Options")->size(), 64 + pathBytes + SectionBytes(players));
}

TEST(AppOptions, RoundTripsEveryFieldAndThePlayers) {
  InMemorySettingsStore store;
  ASSERT_TRUE(SaveOptions(store, Unusual(), TwoPlayers()));
  AppOptions o;
  PlayerList players = DefaultPlayers();
  ASSERT_TRUE(LoadOptions(store, kData, o, players));
  EXPECT_EQ(o, Unusual());
  EXPECT_EQ(Names(players), (std::vector<std::string>{"Аня", "Боря"}));
  EXPECT_EQ(players.current()->name, "Боря");
  EXPECT_EQ(players.players().front().pixelsBw, 200);
}

// The options a reader should hold after the first n bytes of Unusual()'s blob: a group
// counts only when all of it is there.
struct Expectation {
  AppOptions options;
  bool players;  // the stored players replaced the default ones
};

Expectation Expected(size_t n, const std::string &path, size_t section) {
  const AppOptions src = Unusual();
  Expectation e{AppOptions{}, false};
  AppOptions &o = e.options;
  if (n < 18) return e;
  o.registerFileTypes = src.registerFileTypes;
  o.autoMarkNumbers = src.autoMarkNumbers;
  o.variantLimit = src.variantLimit;
  o.fullAnalysisDefault = src.fullAnalysisDefault;
  o.ignoreErroneousLines = src.ignoreErroneousLines;
  o.startWithRows = src.startWithRows;
  using Take = std::function<void()>;
  const std::pair<size_t, Take> groups[] = {
      {4,
       [&] {
         o.startMaximized = src.startMaximized;
         o.openInGameMode = src.openInGameMode;
         o.applyDefaultStyleMono = src.applyDefaultStyleMono;
         o.showStatisticsBar = src.showStatisticsBar;
       }},
      {2,
       [&] {
         o.autoJump = src.autoJump;
         o.showNavigatorAtStart = src.showNavigatorAtStart;
       }},
      {11 + 1 + path.size(),
       [&] {
         o.workspacePicture = src.workspacePicture;
         o.workspaceColor1 = src.workspaceColor1;
         o.workspacePicturePath = src.workspacePicturePath;
         o.workspacePictureMode = src.workspacePictureMode;
         o.applyDefaultStyleColour = src.applyDefaultStyleColour;
         o.underlineFocusedNumbers = src.underlineFocusedNumbers;
       }},
      {13,
       [&] {
         o.largeToolbarButtons = src.largeToolbarButtons;
         o.showNumbersAtEdges = src.showNumbersAtEdges;
         o.pauseOnFocusLoss = src.pauseOnFocusLoss;
         o.showCrosshair = src.showCrosshair;
         o.crosshairOnNumbersOnly = src.crosshairOnNumbersOnly;
         o.browserSortColumn = src.browserSortColumn;
         o.browserSortAscending = src.browserSortAscending;
         o.alwaysShowSketch = src.alwaysShowSketch;
         o.pencilDrawsRectangles = src.pencilDrawsRectangles;
         o.warnBeforeAutoSolve = src.warnBeforeAutoSolve;
       }},
      {6,
       [&] {
         o.fullScreen = src.fullScreen;
         o.workspaceColor2 = src.workspaceColor2;
         o.workspaceGradient = src.workspaceGradient;
       }},
      {1, [&] { o.hideSolutionErrors = src.hideSolutionErrors; }},
      {1, [&] { o.useGradients = src.useGradients; }},
      {2,
       [&] {
         o.warnBeforeHint = src.warnBeforeHint;
         o.chooseModeForNewPuzzle = src.chooseModeForNewPuzzle;
       }},
      {section + 1,
       [&] {
         e.players = true;
         o.severalPuzzles = src.severalPuzzles;
       }},
      {4,
       [&] {
         o.showClipboardBar = src.showClipboardBar;
         o.showVariantsBar = src.showVariantsBar;
         o.showRulesAtStart = src.showRulesAtStart;
         o.showColourPickHint = src.showColourPickHint;
       }},
      {1, [&] { o.showNewsOffer = src.showNewsOffer; }},
  };
  size_t end = 18;
  for (const auto &[bytes, take] : groups) {
    end += bytes;
    if (end > n) break;
    take();
  }
  return e;
}

TEST(AppOptions, EveryShortBlobTakesTheGroupsItHoldsWhole) {
  const std::vector<uint8_t> blob = EncodeOptions(Unusual(), TwoPlayers());
  ArchiveWriter path;
  path.String(Unusual().workspacePicturePath);
  const std::string encodedPath(path.Data().begin() + 1, path.Data().end());
  const size_t section = SectionBytes(TwoPlayers());
  ASSERT_EQ(blob.size(), 64 + 1 + encodedPath.size() + section);
  for (size_t n = 0; n <= blob.size(); ++n) {
    AppOptions o;
    PlayerList players = DefaultPlayers();
    EXPECT_EQ(DecodeOptions(std::span(blob.data(), n), o, players), n >= 18) << n;
    const Expectation e = Expected(n, encodedPath, section);
    EXPECT_EQ(o, e.options) << n;
    EXPECT_EQ(Names(players), Names(e.players ? TwoPlayers() : DefaultPlayers())) << n;
    ASSERT_NE(players.current(), nullptr);
  }
}

TEST(AppOptions, ABlobEndingAfterFieldSixKeepsTheRestIncludingTheDefaultPlayer) {
  InMemorySettingsStore store;
  std::vector<uint8_t> blob = EncodeOptions(Unusual(), TwoPlayers());
  blob.resize(18);
  ASSERT_TRUE(WriteLengthBlob(store, kProfileKey, "Options", "OptionsLen", blob));
  AppOptions o;
  PlayerList players = DefaultPlayers();
  ASSERT_TRUE(LoadOptions(store, kData, o, players));
  EXPECT_EQ(o.variantLimit, 77);
  EXPECT_FALSE(o.startWithRows);
  EXPECT_TRUE(o.openInGameMode);
  EXPECT_TRUE(o.showNewsOffer);
  EXPECT_EQ(o.workspacePicturePath, kData + "/Backgrounds/Default.jpg");
  EXPECT_EQ(Names(players), std::vector<std::string>{"Игрок 1"});
}

TEST(AppOptions, DamagedBlobsKeepValuesTheDialogCouldGive) {
  const std::vector<uint8_t> good = EncodeOptions(Unusual(), TwoPlayers());
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> blob = good;
    if (round < 1000) {
      blob[static_cast<size_t>(round) % blob.size()] ^= static_cast<uint8_t>(1 + random() % 255);
    } else {
      blob.resize(random() % 200);
      for (auto &b : blob) b = static_cast<uint8_t>(random());
    }
    AppOptions o;
    PlayerList players = DefaultPlayers();
    DecodeOptions(blob, o, players);
    EXPECT_GE(o.variantLimit, 1);
    EXPECT_LE(o.variantLimit, kMaxVariantLimit);
    EXPECT_GE(o.browserSortColumn, 0);
    EXPECT_LE(o.browserSortColumn, 4);
    EXPECT_TRUE(o.workspacePictureMode == 0 || o.workspacePictureMode == 1);
    EXPECT_LE(o.workspaceColor1, 0xFFFFFFu);
    EXPECT_LE(o.workspaceColor2, 0xFFFFFFu);
    ASSERT_GE(players.size(), 1u);
    ASSERT_NE(players.current(), nullptr);
  }
}

TEST(AppOptions, TheProfileGoesAtExitUnlessOptionsWereLoaded) {
  struct Case {
    bool load;
    std::optional<uint32_t> saveOpt;  // overrides what loading wrote
    bool deleted;
  };
  for (const Case c :
       {Case{true, std::nullopt, false}, Case{false, std::nullopt, true}, Case{true, 0u, true}, Case{true, 2u, true}}) {
    InMemorySettingsStore store;
    ASSERT_TRUE(store.CreateKey(ProfileSection("Settings")));
    AppOptions o;
    PlayerList players = DefaultPlayers();
    if (c.load) LoadOptions(store, kData, o, players);
    if (c.saveOpt) store.WriteUInt32(ProfileSection("SaveOpt"), "SaveOptions", *c.saveOpt);
    EXPECT_EQ(CleanUpSettingsAtExit(store), c.deleted);
    EXPECT_EQ(store.KeyExists(kProfileKey), !c.deleted);
    EXPECT_TRUE(store.KeyExists(kCompanyKey));
  }
  InMemorySettingsStore nothing;
  EXPECT_FALSE(CleanUpSettingsAtExit(nothing));
}

TEST(AppOptions, TheDocumentSeesAndHandsBackItsOptions) {
  AppOptions o = Unusual();
  DocOptions d = ToDocOptions(o);
  EXPECT_EQ(d.variantLimit, 77);
  EXPECT_FALSE(d.warnBeforeAutoSolve);
  EXPECT_EQ(d.browserSortColumn, 4);
  d.warnBeforeAutoSolve = true;
  d.chooseModeForNewPuzzle = true;
  TakeDocOptions(d, o);
  AppOptions want = Unusual();
  want.warnBeforeAutoSolve = true;
  want.chooseModeForNewPuzzle = true;
  EXPECT_EQ(o, want);
}

}  // namespace
