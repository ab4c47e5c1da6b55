// Dates as the interface writes them: Russian whatever the machine's locale.
#include "platform/qt/qt_text.h"

#include <gtest/gtest.h>

using namespace quadrill;

TEST(QtText, DatesAreRussianWhateverTheMachinesLocale) {
  const QLocale machine;
  for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German)}) {
    QLocale::setDefault(locale);
    EXPECT_EQ(DateText(QDate(2026, 12, 18)), QStringLiteral("18.12.2026"));
    const QDateTime evening(QDate(2026, 12, 18), QTime(23, 5));
    EXPECT_EQ(DateTimeText(evening), QStringLiteral("18.12.2026 23:05"));
    // The summary's file times count 100 ns from 1601.
    const uint64_t fileTime = (static_cast<uint64_t>(evening.toSecsSinceEpoch()) + 11644473600ULL) * 10000000ULL;
    EXPECT_EQ(FileTimeText(fileTime), QStringLiteral("18.12.2026 23:05"));
    EXPECT_TRUE(FileTimeText(0).isEmpty()) << "never is shown empty";
  }
  QLocale::setDefault(machine);
  EXPECT_EQ(InterfaceLocale().monthName(12, QLocale::ShortFormat), QStringLiteral("дек."));
}
