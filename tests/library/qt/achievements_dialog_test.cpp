// AchievementsDialog: the controls of each mode, adding a time in order, clearing, the row texts.
#include "library/qt/achievements_dialog.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTest>

#include "library/navigator_rules.h"
#include "library/qt/library_qt_test_app.h"

using namespace quadrill;
using namespace quadrill::testing;

namespace {

using Mode = AchievementsDialog::Mode;

constexpr int64_t kNow = 1700000000;

QWidget *Child(QWidget &dlg, const char *name) {
  auto *w = dlg.findChild<QWidget *>(name);
  EXPECT_NE(w, nullptr) << name;
  return w;
}

QPushButton *Button(QWidget &dlg, const char *name) {
  return qobject_cast<QPushButton *>(Child(dlg, name));
}

QStringList RowTexts(const QTableWidget &table, int row) {
  QStringList texts;
  for (int c = 0; c < table.columnCount(); ++c) texts << table.item(row, c)->text();
  return texts;
}

TEST(AchievementsDialog, EachModeShowsItsOwnControls) {
  TestApp();
  const char *addOnly[] = {"congratulation", "nameLabel", "name", "choosePlayer", "add"};
  const char *viewOnly[] = {"ok", "linkCaption", "link", "clearAll"};
  for (Mode mode : {Mode::Add, Mode::View}) {
    PlayerList players;
    players.addPlayer("Аня");
    std::vector<AchievementRecord> table;
    AchievementsDialog dlg(mode, "Кошка", table, players, 130, kNow);
    const bool adding = mode == Mode::Add;
    for (const char *name : addOnly) EXPECT_EQ(Child(dlg, name)->isHidden(), !adding) << name;
    for (const char *name : viewOnly) EXPECT_EQ(Child(dlg, name)->isHidden(), adding) << name;
    EXPECT_FALSE(Child(dlg, "table")->isHidden());
    EXPECT_EQ(dlg.windowTitle(), "Достижения игроков");
    EXPECT_EQ(qobject_cast<QLabel *>(Child(dlg, "title"))->text(), "Кошка");
    EXPECT_EQ(dlg.nameEdit()->text(), "Аня");
    EXPECT_TRUE(dlg.nameEdit()->isReadOnly());
    EXPECT_EQ(Button(dlg, adding ? "add" : "ok")->isDefault(), true);
  }
}

TEST(AchievementsDialog, CongratulationShowsTheTimeWithHoursNotReduced) {
  TestApp();
  const struct {
    int64_t seconds;
    const char *text;
  } cases[] = {{130, "0:02:10"}, {3725, "1:02:05"}, {90061, "25:01:01"}};
  for (const auto &c : cases) {
    PlayerList players;
    std::vector<AchievementRecord> table;
    AchievementsDialog dlg(Mode::Add, "", table, players, c.seconds, kNow);
    EXPECT_EQ(qobject_cast<QLabel *>(Child(dlg, "congratulation"))->text().toStdString(),
              std::string("Поздравляю! Вы решили кроссворд за время ") + c.text + ".");
  }
}

// "Добавить", OK (accept) and Enter all add in add mode.
enum class Trigger { AddButton, Accept, Enter };

TEST(AchievementsDialog, AddingInsertsByTimeSelectsTheNewRowAndSwitchesToView) {
  TestApp();
  const struct {
    const char *name;
    int64_t seconds;
    Trigger trigger;
    int row;  // where the new row lands
  } steps[] = {{"Аня", 300, Trigger::AddButton, 0},
               {"Боря", 100, Trigger::Accept, 0},
               {"Вика", 300, Trigger::Enter, 2},
               {"Гена", 200, Trigger::AddButton, 1}};
  PlayerList players;
  std::vector<AchievementRecord> table;
  for (const auto &s : steps) {
    players.setCurrent(players.addPlayer(s.name));
    AchievementsDialog dlg(Mode::Add, "Кошка", table, players, s.seconds, kNow + s.seconds);
    SCOPED_TRACE(s.name);
    switch (s.trigger) {
      case Trigger::AddButton:
        Button(dlg, "add")->click();
        break;
      case Trigger::Accept:
        dlg.accept();
        break;
      case Trigger::Enter:
        dlg.show();
        QTest::keyClick(&dlg, Qt::Key_Return);
        break;
    }
    EXPECT_TRUE(dlg.rowAdded());
    EXPECT_FALSE(dlg.cleared());
    EXPECT_EQ(dlg.mode(), Mode::View);
    EXPECT_TRUE(Child(dlg, "add")->isHidden());
    EXPECT_FALSE(Child(dlg, "ok")->isHidden());
    EXPECT_TRUE(Button(dlg, "clearAll")->isEnabled());
    EXPECT_EQ(dlg.result(), QDialog::Rejected) << "adding does not close the dialog";
    EXPECT_EQ(dlg.selectedRow(), s.row);
    EXPECT_EQ(dlg.table()->rowCount(), static_cast<int>(table.size()));
    EXPECT_EQ(dlg.table()->item(s.row, 1)->text().toStdString(), s.name);
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << "OK in view mode closes";
  }
  const std::vector<AchievementRecord> want = {
      {"Боря", kNow + 100, 100}, {"Гена", kNow + 200, 200}, {"Аня", kNow + 300, 300}, {"Вика", kNow + 300, 300}};
  EXPECT_EQ(table, want);
}

TEST(AchievementsDialog, AnEmptyNameAsksForOneAndStaysInAddMode) {
  TestApp();
  PlayerList players;  // no current player, so no name
  std::vector<AchievementRecord> table;
  AchievementsDialog dlg(Mode::Add, "Кошка", table, players, 130, kNow);
  std::vector<AskedMessage> asked;
  dlg.setMessageRunner(AnswerWith(asked, QMessageBox::Ok));
  Button(dlg, "add")->click();
  dlg.accept();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].text, "Пожалуйста, введите Ваше имя.");
  EXPECT_EQ(asked[0].buttons, QMessageBox::Ok);
  EXPECT_EQ(dlg.mode(), Mode::Add);
  EXPECT_FALSE(dlg.rowAdded());
  EXPECT_TRUE(table.empty());
}

TEST(AchievementsDialog, ClosingInAddModeAddsNothing) {
  TestApp();
  for (bool escape : {false, true}) {
    PlayerList players;
    players.addPlayer("Аня");
    std::vector<AchievementRecord> table = {{"Боря", kNow, 50}};
    AchievementsDialog dlg(Mode::Add, "Кошка", table, players, 130, kNow);
    dlg.show();
    if (escape)
      QTest::keyClick(&dlg, Qt::Key_Escape);
    else
      dlg.close();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(dlg.rowAdded());
    EXPECT_EQ(table.size(), 1u);
  }
}

TEST(AchievementsDialog, TheEllipsisRunsThePlayersDialogAndShowsTheNewCurrentPlayer) {
  TestApp();
  PlayerList players;
  players.addPlayer("Аня");
  players.addPlayer("Боря");
  std::vector<AchievementRecord> table;
  AchievementsDialog dlg(Mode::Add, "Кошка", table, players, 130, kNow);
  dlg.setPlayersDialogRunner([](PlayersDialog &d) {
    d.list()->setCurrentRow(1);
    d.accept();
    return d.result();
  });
  Button(dlg, "choosePlayer")->click();
  EXPECT_EQ(dlg.nameEdit()->text(), "Боря");
  Button(dlg, "add")->click();
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].name, "Боря");
}

// The link to more puzzles leads to the download page: the default one, or the address the
// program gives from its settings, quoted in the link's markup.
TEST(AchievementsDialog, TheLinkLeadsToTheDownloadPage) {
  TestApp();
  PlayerList players;
  std::vector<AchievementRecord> table;
  AchievementsDialog dlg(Mode::View, "Кошка", table, players, 0, kNow);
  auto *link = dlg.findChild<QLabel *>("link");
  ASSERT_NE(link, nullptr);
  const QString standard = QString::fromStdString(DefaultWebPageAddress(WebPage::Download));
  EXPECT_TRUE(link->text().contains("href=\"" + standard + "\"")) << link->text().toStdString();
  dlg.setDownloadAddress(QStringLiteral("https://puzzles.example.net/a?b=1&c=\"2\""));
  EXPECT_TRUE(link->text().contains("href=\"https://puzzles.example.net/a?b=1&amp;c=&quot;2&quot;\""))
      << link->text().toStdString();
  EXPECT_EQ(link->toolTip(), QStringLiteral("https://puzzles.example.net/a?b=1&c=\"2\""));
}

TEST(AchievementsDialog, ClearAllAsksAndEmptiesTheTableOnYes) {
  TestApp();
  PlayerList players;
  std::vector<AchievementRecord> table = {{"Аня", kNow, 100}, {"Боря", kNow, 200}};
  AchievementsDialog dlg(Mode::View, "Кошка", table, players, 0, kNow);
  QPushButton *clear = Button(dlg, "clearAll");
  ASSERT_TRUE(clear->isEnabled());
  std::vector<AskedMessage> asked;
  dlg.setMessageRunner(AnswerWith(asked, QMessageBox::No));
  clear->click();
  EXPECT_EQ(table.size(), 2u);
  EXPECT_FALSE(dlg.cleared());
  dlg.setMessageRunner(AnswerWith(asked, QMessageBox::Yes));
  clear->click();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].text, "Все записи будут удалены. Продолжить?");
  EXPECT_EQ(asked[1].caption, "Достижения игроков");
  EXPECT_EQ(asked[1].buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_TRUE(table.empty());
  EXPECT_TRUE(dlg.cleared());
  EXPECT_EQ(dlg.table()->rowCount(), 0);
  EXPECT_FALSE(clear->isEnabled());

  AchievementsDialog empty(Mode::View, "Кошка", table, players, 0, kNow);
  EXPECT_FALSE(Button(empty, "clearAll")->isEnabled()) << "nothing to clear";
}

TEST(AchievementsDialog, RowsShowNumberNameLocalDayAndTime) {
  TestApp();
  // The day is written the Russian way whatever the machine's locale is.
  const QLocale machine;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  // Late in the evening local time, which may already be the next day in UTC.
  const QDate day(2024, 3, 5);
  const int64_t date = QDateTime(day, QTime(23, 30)).toSecsSinceEpoch();
  std::vector<AchievementRecord> table(12, AchievementRecord{"Вика", kNow, 5000});
  table[0] = {"Аня", date, 130};
  PlayerList players;
  AchievementsDialog dlg(Mode::View, "Кошка", table, players, 0, kNow);
  const QTableWidget &t = *dlg.table();
  QLocale::setDefault(machine);
  EXPECT_EQ(RowTexts(t, 0), QStringList({"01", "Аня", "05.03.2024", "0:02:10"}));
  EXPECT_EQ(t.item(11, 0)->text(), "12");
  EXPECT_EQ(t.item(11, 3)->text(), "1:23:20");
  QStringList headers;
  for (int c = 0; c < t.columnCount(); ++c) headers << t.horizontalHeaderItem(c)->text();
  EXPECT_EQ(headers, QStringList({"№", "Имя", "Дата", "Время"}));
  EXPECT_EQ(dlg.selectedRow(), -1);
}

TEST(AchievementsDialog, TableIsStripedAndSharesItsWidthBetweenTheColumns) {
  TestApp();
  PlayerList players;
  std::vector<AchievementRecord> table;
  AchievementsDialog dlg(Mode::View, "Кошка", table, players, 0, kNow);
  dlg.show();
  const QTableWidget &t = *dlg.table();
  EXPECT_TRUE(t.alternatingRowColors());
  EXPECT_EQ(t.palette().color(QPalette::Base), QColor(Qt::white));
  EXPECT_EQ(t.palette().color(QPalette::AlternateBase), QColor(240, 240, 255));
  const int bar = t.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &t);
  const int rest = t.contentsRect().width() - 3 * bar;
  EXPECT_EQ(t.columnWidth(0), 2 * bar);
  EXPECT_EQ(t.columnWidth(1), rest / 2);
  EXPECT_EQ(t.columnWidth(2), rest / 4);
  EXPECT_EQ(t.columnWidth(3), rest / 4);
}

}  // namespace
