// Renders the players and achievements dialogs to PNG files in $QUADRILL_SHOT_DIR, to look at them.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPixmap>

#include <cstdlib>

#include "library/qt/achievements_dialog.h"
#include "library/qt/library_qt_test_app.h"
#include "library/qt/player_name_dialog.h"
#include "library/qt/players_dialog.h"

using namespace quadrill;
using namespace quadrill::testing;

namespace {

void Save(QDialog &dlg, const char *dir, const char *name) {
  dlg.show();
  const QPixmap shot = dlg.grab();
  ASSERT_FALSE(shot.isNull());
  EXPECT_TRUE(shot.save(QDir(dir).filePath(QString::fromLatin1(name) + ".png"))) << name;
  dlg.hide();
}

TEST(Screenshots, PlayersAndAchievementsDialogs) {
  const char *dir = std::getenv("QUADRILL_SHOT_DIR");
  if (!dir || !*dir) GTEST_SKIP() << "QUADRILL_SHOT_DIR is not set";
  TestApp();
  QDir().mkpath(dir);

  PlayerList players;
  players.addPlayer("Игрок 1");
  players.addPlayer("Анна Каренина");
  players.addPlayer("Игрок 3");
  {
    PlayersDialog dlg(players);
    Save(dlg, dir, "players");
  }
  {
    PlayerNameDialog dlg(players, *players.find("Анна Каренина"));
    Save(dlg, dir, "player-name");
  }
  const int64_t day = 24 * 3600;
  std::vector<AchievementRecord> table = {
      {"Анна Каренина", 1700000000, 95}, {"Игрок 1", 1700000000 + day, 130}, {"Игрок 3", 1700000000 + 40 * day, 3725}};
  AchievementsDialog dlg(AchievementsDialog::Mode::Add, "Кошка на крыше", table, players, 130, 1710000000);
  Save(dlg, dir, "achievements-add");
  dlg.accept();
  Save(dlg, dir, "achievements-view");
}

}  // namespace
