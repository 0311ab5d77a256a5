// The cool-down of a card button after a placement, by the card's delay class.
#include <gtest/gtest.h>

#include <cmath>

#include "deploy_fixture.h"

namespace {

using deploytest::BattleSetup;
using deploytest::DeployTest;

struct RateCase {
  int delay;  // the deck row's delay class
  int steps;  // fixed steps from full to empty, about
};

class CoolDown : public DeployTest, public ::testing::WithParamInterface<RateCase> {};

// Counts the fixed steps from the placement until the button takes presses again.
TEST_P(CoolDown, LastsAsLongAsTheDelayClassSays) {
  const RateCase& c = GetParam();
  Card row = deploytest::catalogueCard("Monkey");
  row.delay = c.delay;
  SQLite::chooseCard(1, row);
  start(BattleSetup().withDeck({}));

  press(0);
  tapCell(4);
  ASSERT_TRUE(coolingDown(0));
  int steps = 0;
  while (coolingDown(0) && steps < 10000) {
    battle->step();
    ++steps;
    if (coolingDown(0)) {
      EXPECT_TRUE(bar.overlays[0]->enabled()) << "the overlay shows while cooling, step " << steps;
      EXPECT_FALSE(press(0) && selected()) << "step " << steps;
    }
  }
  EXPECT_NEAR(steps, c.steps, 1);
  EXPECT_FALSE(bar.overlays[0]->enabled());
  EXPECT_EQ(bar.tap->fillers[0]->fillAmount(), 1.0f) << "full again for the next time";
  EXPECT_TRUE(press(0));
  EXPECT_TRUE(selected());
}

INSTANTIATE_TEST_SUITE_P(Classes, CoolDown,
                         ::testing::Values(RateCase{1, 334}, RateCase{2, 1000}, RateCase{3, 2000},
                                           RateCase{4, 3334}));

class UnknownDelayClass : public DeployTest, public ::testing::WithParamInterface<int> {};

// A class outside 1..4 keeps the rate the button was made with.
TEST_P(UnknownDelayClass, KeepsTheButtonsOwnRate) {
  Card row = deploytest::catalogueCard("Monkey");
  row.delay = GetParam();
  SQLite::chooseCard(1, row);
  battle = std::make_unique<battletest::BattleFixture>();
  bar = deploytest::buildBar(battle->world, battle->layout, {});
  bar.delays[0]->delayRate = 0.25f;
  battle->world.frame();
  EXPECT_EQ(bar.delays[0]->delayRate, 0.25f);
  EXPECT_EQ(bar.delays[1]->delayRate, Delay::rateOf(1)) << "row 2 is the packaged Hamster, class 1";
}

INSTANTIATE_TEST_SUITE_P(Classes, UnknownDelayClass, ::testing::Values(0, 5, -1));

// Each button cools down on its own.
TEST_F(DeployTest, OnlyThePlacedCardsButtonCoolsDown) {
  start(BattleSetup().withDeck({"Monkey", "Hamster"}));
  press(0);
  tapCell(0);
  EXPECT_TRUE(coolingDown(0));
  EXPECT_FALSE(coolingDown(1));
  EXPECT_TRUE(press(1));
  EXPECT_TRUE(selected());
}

}  // namespace
