// The print settings value: 24 bytes of six int32 fields, the texts never stored.
#include "platform/print_settings.h"

#include <gtest/gtest.h>

using namespace quadrill;

namespace {

TEST(PrintSettings, SavesSixLittleEndianFieldsAndReadsThemBackWithoutTexts) {
  PrintSettings s;
  s.placement = 8;
  s.printDate = true;
  s.printFileName = false;
  s.printComment = true;
  s.scaleToPage = true;
  s.commentText = "не хранится";
  InMemorySettingsStore store;
  ASSERT_TRUE(SavePrintSettings(store, s));
  EXPECT_EQ(store.ReadUInt32(kProfileKey, "PrintSettingsLen"), 24u);
  const std::vector<uint8_t> want{8, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(store.ReadBinary(kProfileKey, "PrintSettings"), want);

  PrintSettings fresh;
  ASSERT_TRUE(LoadPrintSettings(store, fresh));
  s.commentText.clear();
  EXPECT_EQ(fresh, s);
}

TEST(PrintSettings, MissingShortOrUnsoundValuesLeaveTheDefaults) {
  const std::vector<uint8_t> good =
      EncodePrintSettings(PrintSettings{3, true, true, false, true, true, {}, {}, {}, {}});
  std::vector<uint8_t> badPlacement = good;
  badPlacement[0] = 9;
  std::vector<uint8_t> negative = good;
  negative[3] = 0x80;
  for (const auto &blob :
       {std::vector<uint8_t>{}, std::vector<uint8_t>(good.begin(), good.end() - 1), badPlacement, negative}) {
    PrintSettings s;
    EXPECT_FALSE(DecodePrintSettings(blob, s));
    EXPECT_EQ(s, PrintSettings{});
  }
  PrintSettings s;
  InMemorySettingsStore empty;
  EXPECT_FALSE(LoadPrintSettings(empty, s));
  EXPECT_EQ(s, PrintSettings{});
}

}  // namespace
