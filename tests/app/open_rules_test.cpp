// Opening puzzles as the options say, the single-puzzle rule, and the documents' environment.
#include "app/open_rules.h"

#include <gtest/gtest.h>

#include "app/app_doc_environment.h"
#include "document/puzzle_doc_fakes.h"
#include "document/style_blob.h"

using namespace quadrill;
using namespace quadrill::testing;

namespace {

// A solving-state file whose player spent 500 s on it.
std::string SolvingFile(const TempFolder &folder) {
  DocFixture f;
  CPuzzleDoc doc(f.Services());
  TestView view;
  doc.addView(&view);
  SetPicture(doc, {"##..", "#..#", ".##."});
  doc.enterSolving(&view);
  doc.model().Cell(0, 0) = 0;
  doc.model().Cell(0, 3) = cell::Cross;
  f.env.now += 500;
  const std::string path = folder.File("play.jcd");
  f.ui.paths.push_back(path);
  EXPECT_TRUE(doc.saveAs());
  return path;
}

TEST(OpenRules, ASolvingFileOpensInGameModeWithItsTimeAndThePausedTimer) {
  TempFolder folder;
  const std::string path = SolvingFile(folder);
  DocFixture f;
  f.env.now += 100000;
  CPuzzleDoc doc(f.Services());
  ASSERT_TRUE(doc.openDocument(path));
  ASSERT_TRUE(doc.model().solvingMode);
  AppOptions options;
  ApplyOpenOptions(doc, options);
  EXPECT_TRUE(doc.model().solvingMode);
  EXPECT_TRUE(doc.timerPaused());
  f.env.now += 1000;
  EXPECT_EQ(doc.elapsedSeconds(), 500) << "the file's time stays, the timer waits for the first move";
  EXPECT_EQ(doc.model().Progress(), 2 * 100 / 12) << "two of twelve cells are known";
  EXPECT_EQ(doc.title(), "play.jcd{Прогресс:16%}");
  EXPECT_EQ(doc.model().Cell(0, 3), cell::Cross);
}

TEST(OpenRules, APictureOpensForPlayOrForEditing) {
  TempFolder folder;
  PuzzleFileData d;
  SetPicture(d.model, {"##.", "#.#"});
  std::string error;
  ASSERT_TRUE(SavePuzzleFile(folder.File("pic.jcd"), d, FileKind::Native, error));
  for (bool gameMode : {true, false}) {
    DocFixture f;
    CPuzzleDoc doc(f.Services());
    TestView view;
    doc.addView(&view);
    ASSERT_TRUE(doc.openDocument(folder.File("pic.jcd")));
    AppOptions options;
    options.openInGameMode = gameMode;
    ApplyOpenOptions(doc, options);
    EXPECT_EQ(doc.model().solvingMode, gameMode);
    EXPECT_FALSE(doc.isModified());
    if (gameMode) {
      EXPECT_TRUE(doc.timerPaused());
      f.env.now += 60;
      EXPECT_EQ(doc.elapsedSeconds(), 0);
      EXPECT_EQ(doc.model().grid, Grid(6, cell::Unknown));
    } else {
      EXPECT_EQ(doc.model().grid, d.model.grid);
      EXPECT_GE(view.redraws, 1);
    }
  }
}

TEST(OpenRules, OnePuzzleAtATimeUnlessSeveralAreAllowed) {
  DocFixture f;
  CPuzzleDoc first(f.Services()), second(f.Services());
  first.setModified();
  second.setModified();
  std::vector<CPuzzleDoc *> closed;
  auto close = [&](CPuzzleDoc &doc) { closed.push_back(&doc); };
  EXPECT_TRUE(ApplySinglePuzzleRule(true, {&first, &second}, close));
  EXPECT_TRUE(f.ui.log.empty());
  f.ui.answers = {Answer::No, Answer::Cancel};
  EXPECT_FALSE(ApplySinglePuzzleRule(false, {&first, &second}, close));
  EXPECT_EQ(closed, std::vector<CPuzzleDoc *>{&first}) << "the first stays closed, the second open";
  EXPECT_EQ(f.ui.log.size(), 2u);
  second.setModified(false);
  EXPECT_TRUE(ApplySinglePuzzleRule(false, {&second}, close));
  EXPECT_EQ(closed.back(), &second);
}

TEST(AppDocEnvironment, KeepsTheDefaultStyleOptionsPlayersAndFolder) {
  InMemorySettingsStore store;
  AppOptions options;
  PlayerList players;
  players.addPlayer(players.makeDefaultName());
  AppDocEnvironment env(options, players, store, "user", "/data", [] { return int64_t{42}; });
  ScriptedUi ui;
  RecordingFrame frame;
  ManualQueue queue;
  SolverCounter solvers;
  {
    CPuzzleDoc doc({env, ui, frame, queue, solvers});
    EXPECT_EQ(doc.clock().StartedAt(), 42);
  }
  EXPECT_EQ(store.ReadUInt32(kProfileKey, "Length"), 223u) << "a first run stores the built-in default style";
  EXPECT_EQ(store.ReadBinary(kProfileKey, "DefStyle")->size(), 223u);

  DocOptions d = env.Options();
  d.warnBeforeAutoSolve = false;
  env.SetOptions(d);
  EXPECT_FALSE(options.warnBeforeAutoSolve);

  env.RecordSolvedPuzzle(10, 20, 2, 130);
  EXPECT_EQ(players.current()->pixelsBw, 200);

  EXPECT_EQ(env.InitialDir(), "");
  env.SetInitialDir("/home/u/кроссворды");
  EXPECT_EQ(store.ReadText(ProfileSection("Document"), "InitialDir"), "/home/u/кроссворды");
  EXPECT_EQ(env.InitialDir(), "/home/u/кроссворды");
  EXPECT_EQ(env.DataFolder(), "/data");
  EXPECT_EQ(env.UserName(), "user");
}

}  // namespace
