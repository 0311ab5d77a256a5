// What a gold pickup pays when it reaches the "Point" collector, and when it pays nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "battle/battle_events.h"
#include "content/pickups.h"
#include "economy/gold_drops.h"
#include "economy/pickup_motion.h"
#include "economy_support.h"

using namespace econtest;

namespace {

struct GoldKind {
  const char* name;
  TemplateRef (*make)();
  std::int32_t amount;
  friend void PrintTo(const GoldKind& k, std::ostream* os) { *os << k.name; }
};

const GoldKind kGoldKinds[] = {
    {"gold", goldTemplate, 25},
    {"mini_gold", miniGoldTemplate, 15},
};

class GoldCollectionTest : public EconomyTest, public ::testing::WithParamInterface<GoldKind> {};

TEST_P(GoldCollectionTest, TouchedPickupPaysOnEnteringThePoint) {
  gold->currentGold = 50;
  BattleEventCapture events;
  ObjectRef p = drop(GetParam().make(), kRestingSpot);
  step();
  ASSERT_TRUE(touch(p));
  float collectedAt = 0;
  while (p) {
    const std::int32_t before = gold->currentGold;
    step();
    if (p) {
      ASSERT_EQ(gold->currentGold, before) << "nothing is paid on the way";
      ASSERT_LT(now(), 1) << "never arrived";
    } else {
      collectedAt = now();
    }
  }
  EXPECT_EQ(gold->currentGold, 50 + GetParam().amount);
  // Added to the counter directly: counted as earned once, not a second time through setGold.
  EXPECT_EQ(PlayServices::state()._earnGold, GetParam().amount);
  EXPECT_EQ(PlayServices::state()._spendGold, 0);

  const auto pickups = events.named("pickup");
  ASSERT_EQ(pickups.size(), 1u);
  EXPECT_EQ(pickups[0].text("kind"), "gold");
  EXPECT_EQ(pickups[0].integer("amount"), GetParam().amount);
  EXPECT_NEAR(pickups[0].t, collectedAt, 1e-4);

  step();
  EXPECT_EQ(goldText->text, std::to_string(50 + GetParam().amount)) << "the counter shows it next step";
}

// Gold nobody touched never pays, even falling straight through the collector; tapped there, it does.
TEST_P(GoldCollectionTest, OnlyATappedPickupPaysEvenOneFallingThroughThePoint) {
  ObjectRef p = drop(GetParam().make(), {kBoardAt.x, kBoardAt.y + 1.5f});
  stepFor(1.5f);
  ASSERT_TRUE(p) << "fell through untouched";
  EXPECT_LT(p->position().y, kBoardAt.y) << "through the counter";
  EXPECT_EQ(gold->currentGold, 0);
  EXPECT_EQ(PlayServices::state()._earnGold, 0);

  ObjectRef inside = drop(GetParam().make(), kBoardAt);
  step();
  ASSERT_TRUE(inside);
  EXPECT_EQ(gold->currentGold, 0);
  ASSERT_TRUE(touch(inside));
  ASSERT_TRUE(stepUntil([&] { return !inside; }, 0.1f)) << "tapped while on the collector";
  EXPECT_EQ(gold->currentGold, GetParam().amount);
  EXPECT_EQ(PlayServices::state()._earnGold, GetParam().amount);
}

TEST_P(GoldCollectionTest, PaysOnceEvenWhenEnteringTwoCollectorsAtOnce) {
  GameObject& second = world.createObject("Point2", nullptr, kBoardAt);
  second.setTag("Point");
  second.addComponent<engine::CircleCollider>(kCollectorRadius, true);
  BattleEventCapture events;
  ObjectRef p = drop(GetParam().make(), kRestingSpot);
  step();
  ASSERT_TRUE(touch(p));
  ASSERT_TRUE(stepUntil([&] { return !p; }, 1));
  EXPECT_EQ(gold->currentGold, GetParam().amount);
  EXPECT_EQ(PlayServices::state()._earnGold, GetParam().amount);
  EXPECT_EQ(events.named("pickup").size(), 1u);
}

TEST_P(GoldCollectionTest, OtherCollidersCollectNothing) {
  // A pickup resting on the coin collector, a unit and another pickup.
  GameObject& coinSpot = world.createObject("Coin", nullptr, kRestingSpot);
  coinSpot.setTag("Coin");
  coinSpot.addComponent<engine::CircleCollider>(kCollectorRadius, true);
  ObjectRef p = drop(GetParam().make(), kRestingSpot);
  ObjectRef other = drop(GetParam().make(), kRestingSpot);
  ObjectRef onUnit = drop(GetParam().make(), cell(20).position());
  placeUnit(20);
  stepFor(1);
  EXPECT_TRUE(p);
  EXPECT_TRUE(other);
  EXPECT_TRUE(onUnit);
  EXPECT_EQ(gold->currentGold, 0);
  EXPECT_EQ(PlayServices::state()._earnGold, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GoldCollectionTest, ::testing::ValuesIn(kGoldKinds), ByName());

// The counter, not the pickup, keeps gold under its cap, on its own next step.
struct ClampCase {
  std::int32_t start;
  std::int32_t afterCollection;
  std::int32_t shown;
  friend void PrintTo(const ClampCase& c, std::ostream* os) { *os << "from " << c.start; }
};

class GoldClampTest : public EconomyTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(GoldClampTest, CounterCutsToNineThousandNineHundredNinetyNineOnItsNextStep) {
  gold->currentGold = GetParam().start;
  ObjectRef p = drop(goldTemplate(), kRestingSpot);
  step();
  EXPECT_EQ(goldText->text, std::to_string(GetParam().start));
  ASSERT_TRUE(touch(p));
  ASSERT_TRUE(stepUntil([&] { return !p; }, 1));
  EXPECT_EQ(gold->currentGold, GetParam().afterCollection) << "for the step of the collection";
  EXPECT_EQ(goldText->text, std::to_string(GetParam().start));
  step();
  EXPECT_EQ(gold->currentGold, GetParam().shown);
  EXPECT_EQ(goldText->text, std::to_string(GetParam().shown));
  EXPECT_EQ(PlayServices::state()._earnGold, 25) << "the whole drop counts as earned";
}

INSTANTIATE_TEST_SUITE_P(Amounts, GoldClampTest,
                         ::testing::Values(ClampCase{9990, 10015, 9999}, ClampCase{9974, 9999, 9999},
                                           ClampCase{9999, 10024, 9999}, ClampCase{100, 125, 125}));

// A pickup touched while it fades still flies, but pays only if it gets there before the fade-out
// ends. `stepsLeft` is how many steps before its destruction it is touched, relative to the steps
// the flight from the resting spot needs.
class TouchDuringFadeTest : public ::testing::TestWithParam<int> {
 protected:
  static constexpr std::uint64_t kSeed = 7;

  // Steps a touched pickup needs from the resting spot to being collected.
  static int flightSteps() {
    EconomyFixture f(kSeed);
    ObjectRef p = f.drop(goldTemplate(), kRestingSpot);
    f.step();
    EXPECT_TRUE(f.touch(p));
    int steps = 0;
    while (p && steps < 100) {
      f.step();
      ++steps;
    }
    EXPECT_FALSE(p);
    return steps;
  }
};

TEST_P(TouchDuringFadeTest, PaysOnlyWhenItArrivesBeforeThePendingDestruction) {
  const int flight = flightSteps();
  ASSERT_GT(flight, 5);
  const int stepsLeft = flight + GetParam();

  EconomyFixture f(kSeed);
  BattleEventCapture events;
  ObjectRef p = f.drop(goldTemplate(), kRestingSpot);
  ASSERT_TRUE(f.stepUntil([&] { return EconomyFixture::animBool(p, "dead"); }, 13));
  // Destroyed at the step 3 s after the fade began.
  const float fadeTime = p->getComponent<DropGold>()->motion.fadeTime;
  ASSERT_GT(fadeTime, 0) << "its template gives it the pickups' fade";
  const int fadeSteps = static_cast<int>(std::lround(fadeTime / kStep));
  f.step(fadeSteps - stepsLeft);
  ASSERT_TRUE(f.touch(p));
  f.step(stepsLeft + 5);
  EXPECT_FALSE(p);

  const bool pays = stepsLeft > flight;
  EXPECT_EQ(f.gold->currentGold, pays ? 25 : 0) << stepsLeft << " steps left, flight of " << flight;
  EXPECT_EQ(PlayServices::state()._earnGold, pays ? 25 : 0);
  EXPECT_EQ(events.named("pickup").size(), pays ? 1u : 0u);
}

// Relative to the flight: far too late, arriving in the very step of destruction, one step early
// enough, with plenty of time.
INSTANTIATE_TEST_SUITE_P(StepsLeftMinusFlight, TouchDuringFadeTest, ::testing::Values(-4, -1, 0, 1, 2, 60));

}  // namespace
