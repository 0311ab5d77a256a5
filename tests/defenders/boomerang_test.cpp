// The banana's boomerang: out at 12 units/s, at most three strikes on the way out, back after its
// last allowed strike, after a second, or on leaving the field; struck again on the way back; caught
// by its thrower.
#include <gtest/gtest.h>

#include "content/units.h"
#include "defender_support.h"
#include "defenders/banana.h"

namespace {

using deftest::healthOf;
using deftest::standingMonster;
using engine::ObjectRef;

constexpr int kLane = 2;

struct Boomerang : battletest::BattleTest {
  // A thrower-like object at x = 1 and its boomerang, thrown at `listed` monsters.
  ObjectRef thrower;
  ObjectRef throwAt(int listed, float x = 1.4f) {
    engine::GameObject& master = world.createObject("thrower", nullptr, {1, field::laneY(kLane)});
    master.addComponent<engine::BoxCollider>(engine::Vec2{0.8f, 0.8f}, true);
    master.addComponent<Banana>();
    thrower = master.ref();
    engine::GameObject& ball = world.instantiate(projectileTemplate("Banana_ball"), {x, field::laneY(kLane)});
    auto* b = ball.getComponent<Banana_ball>();
    b->master = master.ref();
    b->counting = listed;
    return ball.ref();
  }
  Banana_ball* ballOf(const ObjectRef& o) { return o ? o->getComponent<Banana_ball>() : nullptr; }
  // Steps until the boomerang turns; returns the game time of the step it turned in.
  float untilTurn(const ObjectRef& ball) {
    stepUntil([&] { return !ballOf(ball) || ballOf(ball)->isBack; }, 5);
    return now();
  }
};

TEST_F(Boomerang, ALoneMonsterIsStruckOutAndBackAndTheThrowerCatchesIt) {
  const ObjectRef monster = standingMonster(world, kLane, 4, 50);
  const ObjectRef ball = throwAt(1);
  ASSERT_TRUE(stepUntil([&] { return healthOf(monster) == 49; }, 1));
  const float struck = now();
  const float turned = untilTurn(ball);
  EXPECT_NEAR(turned - struck, 0.2f, 0.03f) << "it turns right after striking the only listed monster";
  ASSERT_TRUE(stepUntil([&] { return !ball; }, 2)) << "caught";
  EXPECT_EQ(healthOf(monster), 48) << "struck again on the way back";
  const float caught = now();
  const float pause = thrower->getComponent<Banana>()->nextHit - caught;
  EXPECT_GE(pause, 0.5f - 0.03f);
  EXPECT_LE(pause, 1.0f);
}

TEST_F(Boomerang, StrikesAtMostThreeOnTheWayOut) {
  ObjectRef m[4];
  for (int i = 0; i < 4; ++i) m[i] = standingMonster(world, kLane, 3.0f + 1.2f * static_cast<float>(i), 50);
  const ObjectRef ball = throwAt(4);
  untilTurn(ball);
  EXPECT_EQ(healthOf(m[0]), 49);
  EXPECT_EQ(healthOf(m[1]), 49);
  EXPECT_EQ(healthOf(m[2]), 49);
  EXPECT_EQ(healthOf(m[3]), 50) << "the fourth is left alone";
  stepUntil([&] { return !ball; }, 3);
  EXPECT_EQ(healthOf(m[3]), 50) << "and is not struck on the way back either";
  EXPECT_EQ(healthOf(m[0]), 48);
}

TEST_F(Boomerang, WithNothingToStrikeItTurnsOnLeavingTheField) {
  const ObjectRef ball = throwAt(0);
  const float thrown = now();
  const float turned = untilTurn(ball);
  // From x = 1.4 its trigger is clear of the area's end (11.2) after about 0.84 s, before the clock.
  const float radius = ball->getComponent<engine::CircleCollider>()->radius();
  EXPECT_NEAR(turned - thrown, (field::kSpawnZoneMaxX + radius - 1.4f) / Banana_ball::kSpeed, 0.03f);
  EXPECT_TRUE(stepUntil([&] { return !ball; }, 3)) << "it comes back to be caught";
}

TEST_F(Boomerang, OtherwiseItTurnsAfterOneSecond) {
  // Thrown from beyond the area's near end it never leaves it within a second.
  const ObjectRef ball = throwAt(0, -5);
  step();  // created: the clock starts
  const float thrown = now();
  // "Strictly after" the second: the first step past it.
  EXPECT_NEAR(untilTurn(ball) - thrown, Banana_ball::kOutward + engine::World::kFixedDelta, 0.005f);
}

TEST_F(Boomerang, ItSpinsTwentyDegreesAStep) {
  const ObjectRef ball = throwAt(0);
  step(3);
  EXPECT_EQ(ballOf(ball)->roll, -60);
  EXPECT_FLOAT_EQ(ball->rotation(), -60);
}

}  // namespace
