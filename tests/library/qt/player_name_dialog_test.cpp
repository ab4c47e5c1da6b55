// PlayerNameDialog: OK follows the trimmed text, OK trims and renames, a taken name keeps it open.
#include "library/qt/player_name_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "library/qt/library_qt_test_app.h"

using namespace quadrill;
using namespace quadrill::testing;

namespace {

TEST(PlayerNameDialog, OkIsEnabledExactlyWhileTheTrimmedTextIsNotEmpty) {
  TestApp();
  PlayerList players;
  PlayerRecord *p = players.addPlayer("Игрок 1");
  PlayerNameDialog dlg(players, *p);
  EXPECT_EQ(dlg.windowTitle(), "Игрок");
  EXPECT_EQ(dlg.nameEdit()->text(), "Игрок 1");
  const struct {
    const char *text;
    bool enabled;
  } cases[] = {{"", false}, {"   ", false}, {"\t \t", false}, {"  Аня ", true}, {"x", true}};
  for (const auto &c : cases) {
    dlg.nameEdit()->setText(QString::fromUtf8(c.text));
    EXPECT_EQ(dlg.okButton()->isEnabled(), c.enabled) << '"' << c.text << '"';
  }
}

TEST(PlayerNameDialog, OkRenamesWithTheTrimmedNameOrReportsATakenOne) {
  TestApp();
  const struct {
    const char *typed;
    bool accepted;
    const char *stored;  // the edited player's name afterwards
  } cases[] = {
      {"  Вася\t", true, "Вася"},   {"Аня", false, "Игрок 1"},  // another player's name
      {" Аня ", false, "Игрок 1"},  {"аня", true, "аня"},       // names compare with case
      {"Игрок 1", true, "Игрок 1"},
  };
  for (const auto &c : cases) {
    PlayerList players;
    PlayerRecord *p = players.addPlayer("Игрок 1");
    players.addPlayer("Аня");
    PlayerNameDialog dlg(players, *p);
    std::vector<AskedMessage> asked;
    dlg.setMessageRunner(AnswerWith(asked, QMessageBox::Ok));
    dlg.show();
    dlg.nameEdit()->setText(QString::fromUtf8(c.typed));
    dlg.okButton()->click();
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted);
    EXPECT_EQ(dlg.isVisible(), !c.accepted);
    EXPECT_EQ(p->name, c.stored);
    EXPECT_EQ(dlg.nameEdit()->text(), QString::fromUtf8(c.typed).trimmed()) << "the field shows the trimmed text";
    if (c.accepted) {
      EXPECT_TRUE(asked.empty());
    } else {
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0].text, "Это имя уже используется.");
      EXPECT_EQ(asked[0].caption, "Игрок");
      EXPECT_EQ(asked[0].icon, QMessageBox::Information);
    }
  }
}

}  // namespace
