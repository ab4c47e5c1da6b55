// Outside text made printable, durations as h:mm:ss, the system's error codes in Russian.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>

#include "common/format_text.h"
#include "common/printable_text.h"
#include "common/system_error_text.h"

using namespace quadrill;

TEST(PrintableText, EscapesEveryControlCharacterAndOnlyThem) {
  const struct {
    std::string_view text, shown;
  } cases[] = {
      {"обычное имя.jcd", "обычное имя.jcd"},
      {"a\nb", "a\\nb"},
      {"a\r\tb", "a\\r\\tb"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {std::string_view("nul\0!", 5), "nul\\x00!"},
      {"del\x7f", "del\\x7f"},
      {"csi\xc2\x9b"
       "2J",
       "csi\\u009b2J"},
      {"nbsp\xc2\xa0ok", "nbsp\xc2\xa0ok"},
      {"back\\slash", "back\\slash"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(PrintableText(c.text), c.shown) << c.shown;
    EXPECT_EQ(PrintableText(PrintableText(c.text)), c.shown) << "escaping twice changes nothing";
  }
}

TEST(Duration, NegativeDurationsShowAsNone) {
  const struct {
    int64_t seconds;
    std::string text;
  } cases[] = {
      {0, "0:00:00"},  {59, "0:00:59"},        {3725, "1:02:05"},      {360000, "100:00:00"},
      {-1, "0:00:00"}, {INT32_MIN, "0:00:00"}, {INT64_MIN, "0:00:00"},
  };
  for (const auto &c : cases) EXPECT_EQ(DurationText(c.seconds), c.text) << c.seconds;
  EXPECT_EQ(SplitDuration(3725), (DurationParts{1, 2, 5}));
  EXPECT_EQ(SplitDuration(-596523), DurationParts{});
}

TEST(SystemErrorText, CommonCodesInRussianOthersByNumber) {
  EXPECT_EQ(SystemErrorText(ENOENT), "нет такого файла или папки");
  EXPECT_EQ(SystemErrorText(EACCES), "нет доступа");
  EXPECT_EQ(SystemErrorText(ENOSPC), "на диске нет места");
  EXPECT_EQ(SystemErrorText(EROFS), "файловая система только для чтения");
  EXPECT_EQ(SystemErrorText(123456), "системная ошибка 123456");
}
