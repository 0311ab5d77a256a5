// The battle gold counter and the pause and speed buttons.
#include <gtest/gtest.h>

#include "deploy_fixture.h"

namespace {

using deploytest::BattleSetup;
using deploytest::DeployTest;

// Checks the gold counter and the two buttons that control the flow of time. Gold is written to
// the counter directly or through setGold(), and the clamp and the shown text are read after a
// step. The pause and speed buttons share the world's time scale and the flags in Button_tap:
// pausing drops fast mode, and speed has no effect while time stands still. Several tests advance
// the world by real time and count fixed steps to prove that the scale really acts.
struct ClampCase {
  int gold;
  int shown;
};

class GoldClamp : public DeployTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(GoldClamp, CounterKeepsAtMostFourDigits) {
  start(BattleSetup().withGold(0));
  // Written past setGold(), so the limit has to be applied by the counter's own step: 10015
  // becomes 9999 in both the value and the text.
  bar.gold->currentGold = GetParam().gold;
  battle->step();
  EXPECT_EQ(gold(), GetParam().shown);
  EXPECT_EQ(bar.gold->text->text, std::to_string(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Values, GoldClamp,
                         ::testing::Values(ClampCase{0, 0}, ClampCase{50, 50}, ClampCase{9999, 9999},
                                           ClampCase{10000, 9999}, ClampCase{10015, 9999},
                                           ClampCase{2000000000, 9999}));

// setGold() adds its argument instead of replacing the amount: 100 + 150 = 250, then 250 - 75 =
// 175. Gains and losses go to separate totals, and a loss is recorded as a positive 75.
TEST_F(DeployTest, SetGoldCountsWhatIsEarnedAndSpent) {
  start(BattleSetup().withGold(100));
  // The totals are read first and compared by difference, so the test does not depend on what they
  // held before.
  const std::int64_t earned = PlayServices::state()._earnGold;
  const std::int64_t spent = PlayServices::state()._spendGold;
  bar.gold->setGold(150);
  EXPECT_EQ(gold(), 250);
  EXPECT_EQ(PlayServices::state()._earnGold - earned, 150);
  EXPECT_EQ(PlayServices::state()._spendGold, spent);
  bar.gold->setGold(-75);
  EXPECT_EQ(gold(), 175);
  EXPECT_EQ(PlayServices::state()._spendGold - spent, 75);
  EXPECT_EQ(PlayServices::state()._earnGold - earned, 150);
}

TEST_F(DeployTest, PauseStopsTimeAndShowsTheBoard) {
  start();
  bar.pauseButton->press();
  EXPECT_TRUE(tap().pause);
  EXPECT_EQ(world().timeScale(), 0.0f);
  EXPECT_TRUE(bar.pauseBoard->activeSelf());
  const std::int64_t steps = world().fixedSteps();
  world().advance(0.25);
  EXPECT_EQ(world().fixedSteps(), steps) << "no fixed step runs while paused";

  bar.pauseButton->press();
  EXPECT_FALSE(tap().pause);
  EXPECT_EQ(world().timeScale(), 1.0f);
  EXPECT_FALSE(bar.pauseBoard->activeSelf());
}

TEST_F(DeployTest, SpeedTogglesBetweenFastAndNormal) {
  start();
  bar.speedButton->press();
  EXPECT_TRUE(tap().speed);
  EXPECT_EQ(world().timeScale(), 1.5f);
  EXPECT_EQ(bar.speedImage->picture, content::kSpeedPictures[1]);
  // At scale 1.5, 0.2 s of real time gives 0.3 s of game time, which is 15 fixed steps of 0.02 s.
  const std::int64_t steps = world().fixedSteps();
  world().advance(0.2);
  EXPECT_EQ(world().fixedSteps() - steps, 15) << "0.2 s of real time is 0.3 s of game time";

  bar.speedButton->press();
  EXPECT_FALSE(tap().speed);
  EXPECT_EQ(world().timeScale(), 1.0f);
  EXPECT_EQ(bar.speedImage->picture, content::kSpeedPictures[0]);
}

// Pausing clears fast mode instead of remembering it, so the second press of pause gives scale 1
// and not 1.5, and the speed picture agrees with that.
TEST_F(DeployTest, PauseWhileFastResumesAtNormalSpeed) {
  start();
  bar.speedButton->press();
  bar.pauseButton->press();
  EXPECT_EQ(world().timeScale(), 0.0f);
  EXPECT_FALSE(tap().speed);
  EXPECT_EQ(bar.speedImage->picture, content::kSpeedPictures[0]);
  bar.pauseButton->press();
  EXPECT_EQ(world().timeScale(), 1.0f);
  EXPECT_FALSE(tap().speed);
}

TEST_F(DeployTest, SpeedIsIgnoredWhilePaused) {
  start();
  bar.pauseButton->press();
  bar.speedButton->press();
  EXPECT_FALSE(tap().speed);
  EXPECT_EQ(world().timeScale(), 0.0f);
  EXPECT_EQ(bar.speedImage->picture, content::kSpeedPictures[0]);
}

// Once a board has stopped the battle, the speed button must not set it going again.
TEST_F(DeployTest, SpeedDoesNotRestartAStoppedBattle) {
  start();
  world().setTimeScale(0);  // as the win and lose boards do
  // The pause button was not used here, so the press must be ignored because time is stopped, not
  // because of the pause flag.
  bar.speedButton->press();
  EXPECT_EQ(world().timeScale(), 0.0f);
  EXPECT_FALSE(tap().speed);
}

// Builds the battle by hand instead of calling start(), because the leftover scale has to be in
// place before the bar is built and its first frame runs.
TEST_F(DeployTest, SetUpPutsTimeBackToNormal) {
  battle = std::make_unique<battletest::BattleFixture>();
  world().setTimeScale(1.5f);  // left over from before the battle
  bar = deploytest::buildBar(world(), battle->layout, {});
  world().frame();
  EXPECT_EQ(world().timeScale(), 1.0f);
}

}  // namespace
