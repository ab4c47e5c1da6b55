// The generated string table finds texts by id.
#include "common/strings.h"

#include <gtest/gtest.h>

using namespace quadrill;

TEST(Strings, LooksUpById) {
  EXPECT_EQ(ColourName(0), "Чёрный");
  EXPECT_EQ(ColourName(15), "Белый");
  EXPECT_EQ(Str(32989), "Морская волна");
  EXPECT_TRUE(Str(1).empty());
}
