// The banana's boomerang: out at 12 units/s, at most three strikes on the way out, back after its
// last allowed strike, after a second, or on leaving the field; struck again on the way back; caught
// by its thrower, which waits for it before throwing again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/units.h"
#include "defender_support.h"
#include "defenders/banana.h"

namespace {

using deftest::healthOf;
using deftest::standingMonster;
using engine::ObjectRef;

constexpr int kLane = 2;
constexpr float kStep = engine::World::kFixedDelta;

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
  const float speed = ball->getComponent<Banana_ball>()->speed;
  ASSERT_GT(speed, 0) << "its template gives it the speed of its row";
  EXPECT_NEAR(turned - thrown, (field::kSpawnZoneMaxX + radius - 1.4f) / speed, 0.03f);
  EXPECT_TRUE(stepUntil([&] { return !ball; }, 3)) << "it comes back to be caught";
}

TEST_F(Boomerang, OtherwiseItTurnsAfterOneSecond) {
  // Thrown from beyond the area's near end it never leaves it within a second.
  const ObjectRef ball = throwAt(0, -5);
  step();  // created: the clock starts
  const float thrown = now();
  // "Strictly after" the second: the first step past it.
  EXPECT_NEAR(untilTurn(ball) - thrown, 1.0f + engine::World::kFixedDelta, 0.005f);
}

TEST_F(Boomerang, ItSpinsTwentyDegreesAStep) {
  const ObjectRef ball = throwAt(0);
  step(3);
  EXPECT_EQ(ballOf(ball)->roll, -60);
  EXPECT_FLOAT_EQ(ball->rotation(), -60);
}

// --- when it turns: 0.2 s after its last allowed outward strike

struct TurnCase {
  const char* name;
  int listed;              // monsters listed in the thrower's lane at the throw
  std::vector<float> xs;   // monsters standing in its way
  std::size_t turnsAfter;  // the outward strike that turns it (1-based)
};

class BoomerangTurn : public Boomerang, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(BoomerangTurn, TurnsAFifthOfASecondAfterItsLastAllowedStrike) {
  const TurnCase& c = GetParam();
  std::vector<ObjectRef> m;
  for (float x : c.xs) m.push_back(standingMonster(world, kLane, x, 50));
  const ObjectRef ball = throwAt(c.listed);
  const ObjectRef& last = m[c.turnsAfter - 1];
  ASSERT_TRUE(stepUntil([&] { return healthOf(last) == 49; }, 1)) << "the strike that turns it";
  const float struck = now();
  ASSERT_FALSE(ballOf(ball)->isBack);
  EXPECT_NEAR(untilTurn(ball) - struck, 0.2f, 0.03f);
  for (std::size_t i = c.turnsAfter; i < m.size(); ++i)
    EXPECT_EQ(healthOf(m[i]), 50) << "monster " << i << " lies beyond the turn";
  ASSERT_TRUE(stepUntil([&] { return !ball; }, 3)) << "caught";
  for (std::size_t i = 0; i < c.turnsAfter; ++i)
    EXPECT_EQ(healthOf(m[i]), 48) << "monster " << i << " is struck out and back";
  for (std::size_t i = c.turnsAfter; i < m.size(); ++i) EXPECT_EQ(healthOf(m[i]), 50) << "monster " << i;
}

// The boomerang starts at x = 1.4 and turns 2.4 units past the strike that turns it: the monsters
// after that one stand well beyond.
INSTANTIATE_TEST_SUITE_P(Listed, BoomerangTurn,
                         ::testing::Values(TurnCase{"TwoListedTurnAfterTheSecond", 2, {3, 4.2f, 8}, 2},
                                           TurnCase{"ThreeListedTurnAfterTheThird", 3, {3, 4.2f, 5.4f, 9}, 3},
                                           TurnCase{"FiveListedTurnAfterTheThird", 5, {3, 4.2f, 5.4f, 9}, 3}),
                         [](const auto& p) { return std::string(p.param.name); });

// --- the thrower

struct Thrower : battletest::BattleTest {
  static constexpr int kCell = 20;  // lane 2, x = 2
  ObjectRef unit = placeUnit(unitTemplate("Banana"), kCell);
  Banana& banana() { return *unit->getComponent<Banana>(); }
  const engine::Animator& anim() { return *unit->getComponent<engine::Animator>(); }
  int listed() { return counting().getCount(*unit->getComponent<engine::Sprite>()); }
};

TEST_F(Thrower, WaitsLongerBeforeItsFirstThrowThenWaitsForTheCatch) {
  standingMonster(world, kLane, 6, 1000);
  standingMonster(world, kLane, 9, 1000);
  standingMonster(world, kLane + 1, 6, 1000);  // another lane: not counted
  deftest::ShotWatch watch({projectileTemplate("Banana_ball")});

  ASSERT_TRUE(stepUntil([&] { return banana().onHit; }, 1)) << "engages";
  const float engaged = now();
  const float firstDelay = banana().nextHit - now();
  EXPECT_GE(firstDelay, 2.0f);
  EXPECT_LE(firstDelay, 2.5f);

  bool raised = false;
  while (watch.seen().empty() && now() < 4) {
    step();
    watch.look(world);
    if (watch.seen().empty()) raised = raised || anim().getBool("hit");
  }
  ASSERT_EQ(watch.seen().size(), 1u) << "thrown";
  EXPECT_TRUE(raised) << "wound up";
  EXPECT_NEAR(now() - engaged, firstDelay + 0.5f, 2 * kStep);
  EXPECT_FALSE(anim().getBool("hit")) << "lowered at the throw";
  EXPECT_NEAR(banana().nextHit - now(), 1000, 0.01f) << "waits for the catch";
  const ObjectRef ball = watch.seen()[0].shot;
  const Banana_ball* b = ball->getComponent<Banana_ball>();
  EXPECT_EQ(b->master, unit);
  ASSERT_EQ(listed(), 2);
  EXPECT_EQ(b->counting, 2) << "the monsters listed in its lane";

  // Out and back: no second throw, arm down.
  while (ball && now() < 8) {
    step();
    watch.look(world);
    EXPECT_FALSE(anim().getBool("hit")) << "at " << now();
  }
  ASSERT_FALSE(ball) << "caught";
  EXPECT_EQ(watch.seen().size(), 1u) << "no throw while the boomerang is out";
  const float caught = now();
  const float pause = banana().nextHit - caught;
  EXPECT_GE(pause, 0.5f);
  EXPECT_LE(pause, 1.0f);

  while (watch.seen().size() < 2 && now() < caught + 3) {
    step();
    watch.look(world);
  }
  ASSERT_EQ(watch.seen().size(), 2u) << "throws again after the catch";
  EXPECT_NEAR(watch.seen()[1].t - caught, pause + 0.5f, 2 * kStep);
}

}  // namespace
