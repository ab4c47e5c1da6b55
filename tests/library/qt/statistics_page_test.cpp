// The statistics page dialog on the off-screen platform: the selected player's seven rows.
#include "library/qt/statistics_page_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QSignalSpy>

#include "library/player_stats.h"
#include "page_test_support.h"
#include "qt_test_app.h"

namespace quadrill {
namespace {

using testing::PageTest;
using testing::WaitUntil;

class StatisticsPageTest : public PageTest {
 protected:
  // The three cells of each row as the page shows them.
  std::vector<std::array<QString, 3>> Cells(StatisticsPageDialog &dlg) {
    std::vector<std::array<QString, 3>> out;
    // The ids are a row prefix and a column suffix, such as "SP_BW". The prefixes must stay in the
    // order in which StatisticsValues gives its rows, because the two tables are compared by
    // position.
    for (const char *prefix : {"SP", "PS", "ET", "AS", "PM", "SX", "MP"}) {
      std::array<QString, 3> row;
      int i = 0;
      for (const char *column : {"_BW", "_COL", "_TOTAL"})
        row[i++] = Eval(*dlg.page(), QStringLiteral("document.getElementById('%1%2').textContent")
                                         .arg(QLatin1String(prefix), QLatin1String(column)))
                       .toString();
      out.push_back(row);
    }
    return out;
  }
  static std::vector<std::array<QString, 3>> Expected(const PlayerRecord &p) {
    std::vector<std::array<QString, 3>> out;
    for (const StatisticsRow &r : StatisticsValues(p))
      out.push_back({QString::fromStdString(r.bw), QString::fromStdString(r.colour), QString::fromStdString(r.total)});
    return out;
  }
};

TEST_F(StatisticsPageTest, ShowsTheSelectedPlayersNumbers) {
  PlayerList players;
  players.addPlayer("Игрок 1");
  // The name contains markup on purpose: the list has to show it letter for letter.
  PlayerRecord *anna = players.addPlayer("Анна <b>&</b>");
  // A puzzle of 2 colours counts in the black and white column and one of 4 in the colour column.
  // The last argument is the time in seconds.
  anna->recordSolved({10, 20, 2}, 130);
  anna->recordSolved({15, 15, 4}, 3600);
  // The current player is the second one added, so a dialog that simply began with the first would
  // fail.
  players.setCurrent(anna);
  StatisticsPageDialog dlg(players);
  // One spy counts through the whole test: the first showing makes 1, and the change of player
  // below makes 2.
  QSignalSpy shown(&dlg, &StatisticsPageDialog::valuesShown);
  dlg.show();
  ASSERT_TRUE(WaitUntil([&] { return shown.count() == 1; }));
  EXPECT_EQ(dlg.playerList()->count(), 2);
  EXPECT_EQ(dlg.playerList()->currentText(), QStringLiteral("Анна <b>&</b>"));
  const auto cells = Cells(dlg);
  EXPECT_EQ(cells, Expected(*anna));
  // The numbers a user reads for two puzzles, one of each kind.
  EXPECT_EQ(cells[0], (std::array<QString, 3>{"1", "1", "2"}));
  // 130 seconds are 0:02:10 and 3600 are 1:00:00; together 3730 seconds make 1:02:10.
  EXPECT_EQ(cells[2], (std::array<QString, 3>{"0:02:10", "1:00:00", "1:02:10"}));
  // The total is the average size with the fraction dropped: (10+15)/2 = 12.5 gives 12, and
  // (20+15)/2 = 17.5 gives 17.
  EXPECT_EQ(cells[3], (std::array<QString, 3>{"10x20", "15x15", "12x17"}));
  // Choosing the other player shows that player's numbers.
  dlg.playerList()->setCurrentIndex(0);
  ASSERT_TRUE(WaitUntil([&] { return shown.count() == 2; }));
  EXPECT_EQ(Cells(dlg), Expected(*players.players().begin()));
  // A player who has solved nothing gets zeros, not empty cells or the numbers of the player shown
  // before.
  EXPECT_EQ(Cells(dlg)[0], (std::array<QString, 3>{"0", "0", "0"}));
}

}  // namespace
}  // namespace quadrill
