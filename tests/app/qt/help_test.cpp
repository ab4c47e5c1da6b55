// The help as the program offers it: every menu command described under its menu, the hot keys
// page against the command table, the help commands and F1, and each "Справка" button opening
// its topic in the help window, which works beside the dialog.
#include <QFile>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QWizard>
#include <map>
#include <set>

#include "app/qt/commands.h"
#include "app/qt/options_dialog.h"
#include "app_fixture.h"
#include "common/commands.h"
#include "common/strings.h"
#include "document/qt/style_dialog.h"
#include "library/help_pages.h"
#include "library/qt/help_window.h"
#include "library/qt/html_page_host.h"
#include "platform/qt/qt_text.h"
#include "view/import/qt/import_wizard.h"

namespace quadrill::testing {
namespace {

// WebEngine is prepared before main() makes the QApplication, as the program's main() does.
const bool kPageHostPrepared = (PreparePageHost(), true);

std::string ReadHelp(const char *page) {
  QFile f(QStringLiteral(":/pages/help/") + QString::fromLatin1(page));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << page;
  return f.readAll().toStdString();
}

// A caption as the help names it: no access-key mark, no "..." of a command that asks first.
std::string Plain(StrId caption) {
  std::string s(Str(caption));
  std::erase(s, '&');
  if (s.ends_with("...")) s.resize(s.size() - 3);
  return s;
}

// The parts of a page that follow each <h2>, by the heading's text.
std::map<std::string, std::string> Sections(const std::string &html) {
  std::map<std::string, std::string> out;
  size_t at = html.find("<h2");
  while (at != std::string::npos) {
    const size_t next = html.find("<h2", at + 3);
    const std::string part = html.substr(at, next == std::string::npos ? std::string::npos : next - at);
    out[HtmlElementText(part, "h2")] = HtmlToText(part);
    at = next;
  }
  return out;
}

// The rows of the page's first table of the class `cls`: the text of the first cell and of the
// second.
std::vector<std::pair<std::string, std::string>> TableRows(const std::string &html, const std::string &cls) {
  std::vector<std::pair<std::string, std::string>> rows;
  const size_t start = html.find("<table class=\"" + cls + "\"");
  if (start == std::string::npos) return rows;
  const std::string table = html.substr(start, html.find("</table>", start) - start);
  for (size_t tr = table.find("<tr"); tr != std::string::npos;) {
    const size_t next = table.find("<tr", tr + 3);
    const std::string row = table.substr(tr, next == std::string::npos ? std::string::npos : next - tr);
    tr = next;
    const size_t first = row.find("<td");
    if (first == std::string::npos) continue;  // the header
    const size_t second = row.find("<td", first + 3);
    rows.emplace_back(HtmlElementText(row.substr(first), "td"),
                      second == std::string::npos ? "" : HtmlElementText(row.substr(second), "td"));
  }
  return rows;
}

TEST(HelpPages, EveryMenuCommandIsDescribedUnderItsMenu) {
  const auto sections = Sections(ReadHelp("menus.html"));
  int depth = 0;
  std::string menu;
  int commands = 0;
  for (const MenuEntry &e : MenuTable()) {
    switch (e.kind) {
      case MenuEntryKind::Submenu:
        if (depth++ == 0) {
          menu = Plain(e.caption);
          ASSERT_TRUE(sections.count(menu)) << "no section for the menu " << menu;
        } else {
          EXPECT_NE(sections.at(menu).find(Plain(e.caption)), std::string::npos) << menu << " → " << Plain(e.caption);
        }
        break;
      case MenuEntryKind::EndSubmenu:
        --depth;
        break;
      case MenuEntryKind::Command: {
        const CommandInfo *row = FindCommand(e.command);
        ASSERT_NE(row, nullptr) << CommandId(e.command);
        EXPECT_NE(sections.at(menu).find(Plain(row->caption)), std::string::npos)
            << menu << " → " << Plain(row->caption) << " (" << CommandId(e.command) << ")";
        ++commands;
        break;
      }
      default:
        break;
    }
  }
  EXPECT_GT(commands, 80);
}

TEST(HelpPages, TheHotKeysPageListsTheShortcutsOfTheCommandTable) {
  std::map<std::string, std::string> listed;
  for (const auto &[keys, what] : TableRows(ReadHelp("hotkeys.html"), "keys"))
    EXPECT_TRUE(listed.emplace(keys, what).second) << keys << " is listed twice";
  std::set<std::string> shortcuts;
  for (const CommandInfo &row : CommandTable()) {
    if (!*row.shortcut) continue;
    shortcuts.insert(row.shortcut);
    // The shortcut as Qt binds it is the text the page shows.
    EXPECT_EQ(QKeySequence(QString::fromLatin1(row.shortcut), QKeySequence::PortableText)
                  .toString(QKeySequence::PortableText),
              QString::fromLatin1(row.shortcut));
    const auto it = listed.find(row.shortcut);
    ASSERT_NE(it, listed.end()) << row.shortcut << " (" << Plain(row.caption) << ") is missing";
    EXPECT_NE(it->second.find(Plain(row.caption)), std::string::npos) << row.shortcut << ": " << it->second;
  }
  // Nor does the table promise a key the program does not have.
  for (const auto &[keys, what] : listed) EXPECT_TRUE(shortcuts.count(keys)) << keys << " is no command's shortcut";
}

class HelpCommandsTest : public PuzzleWindowTest {
 protected:
  void TearDown() override {
    PuzzleWindowTest::TearDown();
    app_.reset();
  }
  static HelpWindow *Help() { return HelpWindow::Existing(); }
  static bool Shows(HelpTopic topic) { return Help() && Help()->isVisible() && Help()->currentTopic() == topic; }
};

TEST_F(HelpCommandsTest, TheHelpCommandsAndF1OpenTheirTopics) {
  OpenPuzzle(WritePuzzle("h.jcd", {"#.", ".#"}));
  for (Command c : {Command::HotKeys, Command::HelpTopics})
    EXPECT_TRUE(app_->frame()->StateOf(c).enabled) << CommandId(c);
  app_->frame()->OnCommand(Command::HotKeys);
  EXPECT_TRUE(Shows(HelpTopic::HotKeys));
  app_->frame()->OnCommand(Command::HelpTopics);
  EXPECT_TRUE(Shows(HelpTopic::Contents));
  // The same window, which has both pages in its history.
  Help()->Back();
  EXPECT_TRUE(Shows(HelpTopic::HotKeys));
  // F1 in the program's window is the menu's key.
  Help()->close();
  app_->frame()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(app_->frame()));
  QTest::keyClick(view_, Qt::Key_F1);
  EXPECT_TRUE(Shows(HelpTopic::Contents));
  // The statistics bar's "Горячие клавиши >>" is the command.
  Help()->close();
  const QString link = ToQString(Str(StrId::StatsHotKeysLink)).toHtmlEscaped();
  QLabel *keys = nullptr;
  for (QLabel *label : app_->frame()->findChildren<QLabel *>())
    if (label->text().contains(link)) keys = label;
  ASSERT_NE(keys, nullptr);
  emit keys->linkActivated(QStringLiteral("#"));
  EXPECT_TRUE(Shows(HelpTopic::HotKeys));
}

// Asks for the dialog's help, with its "Справка" button or with F1, and checks the topic that
// opens, in a window that belongs to the dialog while it is open.
enum class Ask { Button, F1 };
bool HelpButtonOpens(QDialog &dialog, HelpTopic topic, Ask ask) {
  if (HelpWindow *old = HelpWindow::Existing()) old->close();
  if (ask == Ask::Button) {
    if (!ClickButton(dialog, ToQString(Str(StrId::ButtonHelp)))) return false;
  } else {
    dialog.activateWindow();
    if (!QTest::qWaitForWindowActive(&dialog)) return false;
    QTest::keyClick(&dialog, Qt::Key_F1);
  }
  HelpWindow *help = HelpWindow::Existing();
  EXPECT_NE(help, nullptr);
  if (!help) return false;
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->currentTopic(), topic) << dialog.windowTitle().toStdString();
  EXPECT_EQ(help->parentWidget(), &dialog);
  return help->currentTopic() == topic;
}

TEST_F(HelpCommandsTest, EachHelpButtonOpensItsDialogsTopic) {
  OpenPuzzle(WritePuzzle("d.jcd", {"#.", ".#"}));
  struct Case {
    Command command;
    HelpTopic topic;
  };
  for (const Case &c :
       {Case{Command::Options, HelpTopic::Options}, Case{Command::DefaultStyle, HelpTopic::DefaultStyle}}) {
    for (const Ask ask : {Ask::Button, Ask::F1}) {
      SCOPED_TRACE(ask == Ask::F1 ? "F1" : "button");
      bool opened = false;
      ModalScript script({[&](QDialog &d) {
        opened = HelpButtonOpens(d, c.topic, ask);
        return ClickButton(d, ToQString(Str(StrId::ButtonClose)));
      }});
      app_->frame()->OnCommand(c.command);
      EXPECT_TRUE(script.done()) << CommandId(c.command);
      EXPECT_TRUE(opened) << CommandId(c.command);
      // The help stays open, on its own, once the dialog has gone.
      ASSERT_TRUE(Shows(c.topic));
      EXPECT_EQ(Help()->parentWidget(), nullptr);
      Help()->close();
    }
  }

  // The import wizard, which the puzzle's view opens in picture editing.
  app_->frame()->OnCommand(Command::EditPicture);
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::black);
  const QString path = dir_.path() + "/p.png";
  ASSERT_TRUE(picture.save(path));
  for (const Ask ask : {Ask::Button, Ask::F1}) {
    SCOPED_TRACE(ask == Ask::F1 ? "F1" : "button");
    bool opened = false;
    ModalScript script({[&](QDialog &d) {
      auto *wizard = qobject_cast<CImportImgWizard *>(&d);
      if (!wizard) return false;
      opened = HelpButtonOpens(d, HelpTopic::ImportPicture, ask);
      wizard->reject();
      return true;
    }});
    EXPECT_FALSE(view_->ImportPictureFile(path));
    EXPECT_TRUE(opened);
    EXPECT_TRUE(Shows(HelpTopic::ImportPicture));
  }
}

}  // namespace
}  // namespace quadrill::testing
