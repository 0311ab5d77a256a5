// How every pickup falls, rests, fades when nobody touches it, and flies once touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "content/pickups.h"
#include "economy/coin.h"
#include "economy/gold_drops.h"
#include "economy/pickup_motion.h"
#include "economy_support.h"
#include "platform/ui.h"

using namespace econtest;

namespace {

struct PickupKind {
  const char* name;
  TemplateRef (*make)();
  friend void PrintTo(const PickupKind& k, std::ostream* os) { *os << k.name; }
};

const PickupKind kKinds[] = {
    {"gold", goldTemplate},
    {"mini_gold", miniGoldTemplate},
    {"coin", coinTemplate},
};

// The fields every pickup shares, whichever class carries them.
struct PickupState {
  float deadTime = 0;
  float stayZone = 0;
  bool deading = false;
  bool isClick = false;
};

PickupState stateOf(const ObjectRef& o) {
  if (const auto* g = o->getComponent<DropGold>()) return {g->deadTime, g->stayZone, g->deading, g->isClick};
  if (const auto* m = o->getComponent<DropMiniGold>())
    return {m->deadTime, m->stayZone, m->deading, m->isClick};
  if (const auto* c = o->getComponent<DropCoin>()) return {c->deadTime, c->stayZone, c->deading, c->isClick};
  ADD_FAILURE() << "not a pickup";
  return {};
}

class PickupMotionTest : public ::testing::TestWithParam<PickupKind> {};

TEST_P(PickupMotionTest, UntouchedFadesSevenToTwelveSecondsAfterCreationAndGoesThreeSecondsLater) {
  float earliest = 100, latest = 0;
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    EconomyFixture f(seed);
    ObjectRef p = f.drop(GetParam().make(), kRestingSpot);
    f.step();
    const float created = f.now();
    ASSERT_TRUE(p);
    EXPECT_FALSE(EconomyFixture::animBool(p, "dead"));

    ASSERT_TRUE(f.stepUntil([&] { return EconomyFixture::animBool(p, "dead"); }, 13));
    const float fadeStart = f.now() - created;
    EXPECT_TRUE(firesWithin(fadeStart, 7, 12));
    EXPECT_TRUE(stateOf(p).deading);
    earliest = std::min(earliest, fadeStart);
    latest = std::max(latest, fadeStart);

    const float fadeAt = f.now();
    ASSERT_TRUE(f.stepUntil([&] { return !p; }, 4));
    EXPECT_NEAR(f.now() - fadeAt, 3.0f, 1e-3f) << "gone exactly when the fade-out ends";
  }
  // Eight lifetimes drawn from [10, 15] do not all land in one narrow band.
  EXPECT_GT(latest - earliest, 1.0f);
}

TEST_P(PickupMotionTest, FallsAtTwoUnitsPerSecondAndRestsJustBelowItsStayZone) {
  std::vector<float> zones;
  for (std::uint64_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    EconomyFixture f(seed);
    // Above the highest possible stayZone, so every pickup falls first.
    ObjectRef p = f.drop(GetParam().make(), {4, pickup::kFieldMiddle.y + 5});
    f.step();
    const float stayZone = stateOf(p).stayZone;
    zones.push_back(stayZone);
    // Never on the bottom bar: the lowest rests just above the field's lower edge.
    EXPECT_GE(stayZone, field::laneY(field::kLanes - 1) - field::kCellSize / 2 + 0.35f);
    EXPECT_LE(stayZone, pickup::kFieldMiddle.y + 3);

    float y = p->position().y;
    while (y >= stayZone) {
      f.step();
      ASSERT_NEAR(y - p->position().y, 2 * kStep, 1e-4f) << "falls 2 units per second at " << y;
      ASSERT_FLOAT_EQ(p->position().x, 4);
      y = p->position().y;
    }
    EXPECT_GT(y, stayZone - 2 * kStep - 1e-4f) << "stops on the first step below its zone";
    f.stepFor(2);
    EXPECT_FLOAT_EQ(p->position().y, y) << "and stays there";
    const engine::RigidBody* body = p->getComponent<engine::RigidBody>();
    EXPECT_EQ(body->velocity.x, 0);
    EXPECT_EQ(body->velocity.y, 0);
  }
  const auto [lo, hi] = std::minmax_element(zones.begin(), zones.end());
  EXPECT_LT(*lo, pickup::kFieldMiddle.y - 1.5f);
  EXPECT_GT(*hi, pickup::kFieldMiddle.y + 1.5f);
}

TEST_P(PickupMotionTest, TouchFliesStraightToTheTargetAtFiftyUnitsPerSecondAndNeverFades) {
  EconomyFixture f;
  // Only the flight here: the gold collector is off and the coin's target is a bare "Coin" object.
  f.point->setActive(false);
  f.world.createObject("Coin", nullptr, kCoinAt);
  ObjectRef p = f.drop(GetParam().make(), kRestingSpot);
  f.step();
  const Vec2 target = p->getComponent<DropCoin>() ? kCoinAt : kBoardAt;
  const engine::Sprite& sprite = *p->getComponent<engine::Sprite>();
  EXPECT_FALSE(sprite.flight.on) << "resting, it is not flying";
  ASSERT_TRUE(f.touch(p));
  EXPECT_TRUE(stateOf(p).isClick);

  const int flight = static_cast<int>(std::ceil(engine::distance(kRestingSpot, target)));
  Vec2 from = p->position();
  for (int i = 1; i <= flight; ++i) {
    f.step();
    const Vec2 at = p->position();
    const float gap = engine::distance(from, target);
    const Vec2 expected = gap <= 1 ? target : from + (target - from) * (1 / gap);
    ASSERT_NEAR(at.x, expected.x, 1e-4f) << "step " << i;
    ASSERT_NEAR(at.y, expected.y, 1e-4f) << "step " << i;
    from = at;
    // The window draws the flight as an arc between the two ends it is told.
    ASSERT_TRUE(sprite.flight.on);
    EXPECT_FLOAT_EQ(sprite.flight.from.x, kRestingSpot.x);
    EXPECT_FLOAT_EQ(sprite.flight.from.y, kRestingSpot.y);
    EXPECT_FLOAT_EQ(sprite.flight.to.x, target.x);
    EXPECT_FLOAT_EQ(sprite.flight.to.y, target.y);
  }
  EXPECT_FLOAT_EQ(p->position().x, target.x) << "lands on the target";
  EXPECT_FLOAT_EQ(p->position().y, target.y);

  // Touched, it is past fading: it waits on the target for as long as nothing collects it.
  f.stepFor(20);
  ASSERT_TRUE(p);
  EXPECT_FLOAT_EQ(p->position().x, target.x);
  EXPECT_FLOAT_EQ(p->position().y, target.y);
  EXPECT_FALSE(EconomyFixture::animBool(p, "dead"));
  EXPECT_FALSE(stateOf(p).deading);
}

TEST_P(PickupMotionTest, TouchedWhileFallingStillLandsOnTheTarget) {
  EconomyFixture f;
  f.point->setActive(false);
  f.world.createObject("Coin", nullptr, kCoinAt);
  ObjectRef p = f.drop(GetParam().make(), {4, pickup::kFieldMiddle.y + 5});
  f.stepFor(0.5f);
  const Vec2 target = p->getComponent<DropCoin>() ? kCoinAt : kBoardAt;
  ASSERT_TRUE(f.touch(p));
  // The body keeps the fall it had when touched, but each step starts from where the body was left,
  // so the pickup closes in and ends within one step's fall of the target.
  f.stepFor(1);
  EXPECT_LE(engine::distance(p->position(), target), 2 * kStep + 1e-4f);
}

TEST_P(PickupMotionTest, TouchOverAnOccupiedCellTakesThePickupNotTheCell) {
  EconomyFixture f;
  constexpr int kCell = 22;
  int cellPresses = 0;
  f.cell(kCell).addComponent<engine::Button>().addListener([&] { ++cellPresses; });
  f.placeUnit(kCell);
  ObjectRef p = f.drop(GetParam().make(), f.cell(kCell).position());
  f.step();
  ASSERT_TRUE(f.touch(p));
  EXPECT_TRUE(stateOf(p).isClick);
  EXPECT_EQ(cellPresses, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PickupMotionTest, ::testing::ValuesIn(kKinds), ByName());

}  // namespace
