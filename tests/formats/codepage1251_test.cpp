// Code page 1251 round trips and replacement of characters it lacks.
#include "formats/codepage1251.h"

#include <gtest/gtest.h>

using namespace quadrill;

TEST(CodePage1251, RoundTripsEveryAssignedByte) {
  for (int b = 1; b < 256; ++b) {
    if (b == 0x98) continue;
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(one)), one) << b;
  }
  EXPECT_EQ(Cp1251ToUtf8("\xD7\xB8\xF0\xED\xFB\xE9"), "Чёрный");
  EXPECT_EQ(Utf8ToCp1251("Жёлтый №5"), "\xC6\xB8\xEB\xF2\xFB\xE9 \xB9" "5");
}

TEST(CodePage1251, ReplacesWhatItCannotHold) {
  EXPECT_EQ(Utf8ToCp1251("a\xE2\x82\xAC" "b"), "a\x88" "b");  // the euro sign exists
  EXPECT_EQ(Utf8ToCp1251("\xE4\xB8\xAD"), "?");               // a CJK character does not
  EXPECT_EQ(Utf8ToCp1251("\xD0"), "?");                       // truncated sequence
  EXPECT_EQ(Utf8ToCp1251("\xFF" "a"), "?a");
  EXPECT_EQ(Cp1251ToUtf8("\x98"), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToCp1251(u"Ая\U0001F600"), "\xC0\xFF?");
}
