// PlayersDialog: the live list behind "Новый", "Изменить", "Удалить", "Выбрать" and "Отмена".
#include "library/qt/players_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "library/qt/library_qt_test_app.h"

using namespace quadrill;
using namespace quadrill::testing;

namespace {

std::vector<std::string> Names(const PlayerList &list) {
  std::vector<std::string> names;
  for (const auto &p : list.players()) names.push_back(p.name);
  return names;
}

QStringList Items(const QListWidget &list) {
  QStringList texts;
  for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
  return texts;
}

QPushButton *Button(QDialog &dlg, const char *name) {
  auto *b = dlg.findChild<QPushButton *>(name);
  EXPECT_NE(b, nullptr) << name;
  return b;
}

// A name dialog runner that types `name` (unless null) and presses OK, or presses "Отмена"
// when `name` is null; it records the name the dialog proposed.
ModalRunner<PlayerNameDialog> TypeAndConfirm(const char *name, QString *proposed = nullptr) {
  return [name, proposed](PlayerNameDialog &d) {
    if (proposed) *proposed = d.nameEdit()->text();
    if (!name) {
      d.reject();
    } else {
      d.nameEdit()->setText(QString::fromUtf8(name));
      d.okButton()->click();
    }
    return d.result();
  };
}

PlayerList ListOf(const std::vector<const char *> &names) {
  PlayerList list;
  for (const char *n : names) list.addPlayer(n);
  return list;
}

TEST(PlayersDialog, OpensWithEveryPlayerInListOrderAndTheCurrentOneSelected) {
  TestApp();
  PlayerList players = ListOf({"Яна", "Аня", "Боря"});
  players.setCurrent(players.find("Аня"));
  PlayersDialog dlg(players);
  EXPECT_EQ(dlg.windowTitle(), "Игроки");
  EXPECT_EQ(Items(*dlg.list()), QStringList({"Яна", "Аня", "Боря"}));
  EXPECT_EQ(dlg.selectedPlayer(), players.find("Аня"));
  EXPECT_FALSE(Button(dlg, "remove")->isEnabled());
  EXPECT_TRUE(Button(dlg, "choose")->isDefault());
}

TEST(PlayersDialog, NewProposesTheFirstFreeDefaultNameAndAppendsTheConfirmedPlayer) {
  TestApp();
  const struct {
    std::vector<const char *> before;
    const char *proposed;
  } cases[] = {{{"Игрок 1", "Игрок 3"}, "Игрок 2"}, {{"Игрок 1", "Игрок 2"}, "Игрок 3"}};
  for (const auto &c : cases) {
    PlayerList players = ListOf(c.before);
    PlayersDialog dlg(players);
    QString proposed;
    dlg.setNameDialogRunner(TypeAndConfirm(" Вася ", &proposed));
    Button(dlg, "new")->click();
    EXPECT_EQ(proposed, QString::fromUtf8(c.proposed));
    ASSERT_EQ(players.size(), 3u);
    EXPECT_EQ(players.players().back().name, "Вася");
    EXPECT_EQ(dlg.list()->count(), 3);
    EXPECT_EQ(dlg.list()->item(2)->text(), "Вася");
    EXPECT_EQ(dlg.selectedPlayer(), players.find("Вася"));
    EXPECT_TRUE(Button(dlg, "remove")->isEnabled()) << "the new player is not the current one";
    EXPECT_EQ(players.current()->name, "Игрок 1");
  }
}

TEST(PlayersDialog, NewThenCancelLeavesTheListAsItWas) {
  TestApp();
  PlayerList players = ListOf({"Игрок 1", "Аня"});
  PlayersDialog dlg(players);
  dlg.setNameDialogRunner(TypeAndConfirm(nullptr));
  Button(dlg, "new")->click();
  EXPECT_EQ(Names(players), (std::vector<std::string>{"Игрок 1", "Аня"}));
  EXPECT_EQ(Items(*dlg.list()), QStringList({"Игрок 1", "Аня"}));
  EXPECT_EQ(dlg.selectedPlayer(), players.current());
}

TEST(PlayersDialog, NewThenCancelKeepsAPlayerThatBecameCurrent) {
  TestApp();
  PlayerList players;
  PlayersDialog dlg(players);
  dlg.setNameDialogRunner(TypeAndConfirm(nullptr));
  Button(dlg, "new")->click();
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(players.current()->name, "Игрок 1");
  EXPECT_EQ(Items(*dlg.list()), QStringList({"Игрок 1"}));
}

TEST(PlayersDialog, RemoveIsOfferedOnlyForAPlayerWhoIsNotCurrent) {
  TestApp();
  PlayerList players = ListOf({"Аня", "Боря", "Вика"});
  players.setCurrent(players.find("Боря"));
  PlayersDialog dlg(players);
  QPushButton *remove = Button(dlg, "remove");
  for (int row : {0, 1, 2, 1}) {
    dlg.list()->setCurrentRow(row);
    EXPECT_EQ(remove->isEnabled(), row != 1) << row;
  }
  dlg.list()->setCurrentRow(2);
  remove->click();
  EXPECT_EQ(Names(players), (std::vector<std::string>{"Аня", "Боря"}));
  EXPECT_EQ(Items(*dlg.list()), QStringList({"Аня", "Боря"}));
  EXPECT_EQ(dlg.list()->currentRow(), 0) << "the first item is selected";
  EXPECT_TRUE(remove->isEnabled());
  remove->click();
  EXPECT_EQ(Names(players), (std::vector<std::string>{"Боря"}));
  EXPECT_FALSE(remove->isEnabled()) << "only the current player is left";
}

TEST(PlayersDialog, EditAndDoubleClickRenameTheSelectedPlayerInPlace) {
  TestApp();
  PlayerList players = ListOf({"Аня", "Боря"});
  PlayersDialog dlg(players);
  dlg.list()->setCurrentRow(1);
  dlg.setNameDialogRunner(TypeAndConfirm("Борис"));
  Button(dlg, "edit")->click();
  EXPECT_EQ(Items(*dlg.list()), QStringList({"Аня", "Борис"}));
  EXPECT_EQ(dlg.list()->currentRow(), 1);

  dlg.setNameDialogRunner(TypeAndConfirm("Анна"));
  dlg.list()->setCurrentRow(0);
  emit dlg.list()->itemDoubleClicked(dlg.list()->item(0));
  EXPECT_EQ(Names(players), (std::vector<std::string>{"Анна", "Борис"}));
  EXPECT_EQ(Items(*dlg.list()), QStringList({"Анна", "Борис"}));

  dlg.setNameDialogRunner(TypeAndConfirm(nullptr));
  Button(dlg, "edit")->click();
  EXPECT_EQ(Items(*dlg.list()), QStringList({"Анна", "Борис"})) << "a cancelled rename changes nothing";
}

TEST(PlayersDialog, ChooseSetsTheCurrentPlayerCancelKeepsOnlyTheEdits) {
  TestApp();
  for (const char *button : {"choose", "cancel"}) {
    PlayerList players = ListOf({"Аня", "Боря"});
    PlayersDialog dlg(players);
    dlg.list()->setCurrentRow(1);
    dlg.setNameDialogRunner(TypeAndConfirm("Борис"));
    Button(dlg, "edit")->click();
    Button(dlg, button)->click();
    const bool chosen = std::string(button) == "choose";
    EXPECT_EQ(dlg.result(), chosen ? QDialog::Accepted : QDialog::Rejected) << button;
    EXPECT_EQ(players.current()->name, chosen ? "Борис" : "Аня") << button;
    EXPECT_EQ(Names(players), (std::vector<std::string>{"Аня", "Борис"})) << button;
  }
}

}  // namespace
