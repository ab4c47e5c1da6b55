// The solving clock: pauses keep the time shown, penalties add to it and start the clock.
#include <gtest/gtest.h>

#include "document/game_clock.h"

using namespace quadrill;

namespace {

TEST(GameClock, PausesPenaltiesAndRestarts) {
  GameClock c;
  c.Start(100);
  EXPECT_EQ(c.Elapsed(130), 30);
  c.Toggle(130);
  ASSERT_TRUE(c.Paused());
  EXPECT_EQ(c.Elapsed(500), 30) << "a paused clock stands still";
  c.Toggle(500);
  EXPECT_FALSE(c.Paused());
  EXPECT_EQ(c.Elapsed(510), 40);
  c.Toggle(510);
  c.AddPenalty(900, 600);
  EXPECT_FALSE(c.Paused()) << "a penalty starts the clock";
  EXPECT_EQ(c.Elapsed(900), 640);
  EXPECT_EQ(c.Elapsed(905), 645);

  c.RunFrom(1000, 75);
  EXPECT_EQ(c.Elapsed(1000), 75);
  EXPECT_EQ(c.StartedAt(), 925);
  c.ResetPaused(2000);
  EXPECT_TRUE(c.Paused());
  EXPECT_EQ(c.Elapsed(9000), 0);
  c.ForgetPause();
  EXPECT_EQ(c.Elapsed(2010), 10) << "dropping the pause keeps the start";
}

}  // namespace
