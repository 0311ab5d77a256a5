/*
 * Checks lobbed shots from the inside out: first the table that turns a ratio into a vertical
 * speed, then whole flights, then what a shot does on arrival or when its target is lost. The
 * ratio is the target's distance from the thrower divided by the shot's, so it falls towards 1 as
 * the shot comes closer. A shot is created from its template first and must be given its thrower
 * and target before the next step. Results are read from the monsters' health and Speed component,
 * and short-lived effects are caught by a watcher that has to look after each step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "battle/speed.h"
#include "content/units.h"
#include "defender_support.h"
#include "defenders/lobbed_projectiles.h"

namespace {

using deftest::healthOf;
using deftest::standingMonster;
using engine::GameObject;
using engine::ObjectRef;
using engine::Vec2;

constexpr int kLane = 2;
const float kY = field::laneY(kLane);
// What a float division by zero gives, which happens while the shot is still at its thrower's x.
constexpr float kInf = std::numeric_limits<float>::infinity();

// --- the ratio table

struct RatioCase {
  float r;
  float expected;  // with a last vertical speed of 0.5, which only a "keep" returns
};

class RatioTable : public ::testing::TestWithParam<RatioCase> {};

// The table hands out fixed numbers, so the results are compared exactly, without a tolerance.
TEST_P(RatioTable, GivesTheVerticalSpeedOfTheFirstLineThatHolds) {
  EXPECT_EQ(lob::verticalSpeed(GetParam().r, 0.5f), GetParam().expected) << "r = " << GetParam().r;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RatioTable,
    ::testing::Values(RatioCase{kInf, 9}, RatioCase{10.5f, 9}, RatioCase{10.0f, 8}, RatioCase{9.5f, 8},
                      RatioCase{9.0f, 7}, RatioCase{8.5f, 7}, RatioCase{8.0f, 6}, RatioCase{7.5f, 6},
                      RatioCase{7.0f, 5}, RatioCase{6.5f, 5}, RatioCase{6.0f, 4}, RatioCase{5.5f, 4},
                      RatioCase{5.0f, 3}, RatioCase{4.5f, 3}, RatioCase{4.0f, 2}, RatioCase{3.5f, 2},
                      RatioCase{3.0f, 1}, RatioCase{2.5f, 1}, RatioCase{2.0f, -1}, RatioCase{1.9f, -1},
                      // Compared widened to double: the float nearest 1.8 lies below 1.8, the float
                      // nearest 1.1 above 1.1.
                      RatioCase{1.8f, -3}, RatioCase{std::nextafter(1.8f, 2.0f), -1}, RatioCase{1.5f, -3},
                      RatioCase{1.4f, -5}, RatioCase{std::nextafter(1.4f, 2.0f), -3}, RatioCase{1.3f, -5},
                      RatioCase{1.25f, -7}, RatioCase{1.2f, -7}, RatioCase{1.1f, -7},
                      RatioCase{std::nextafter(1.1f, 0.0f), -9}, RatioCase{1.05f, -9},
                      // At or past the target, behind the thrower, or no ratio: the last speed stays.
                      RatioCase{1.0f, 0.5f}, RatioCase{0.5f, 0.5f}, RatioCase{0.0f, 0.5f},
                      RatioCase{-2.0f, 0.5f}, RatioCase{-kInf, 0.5f},
                      RatioCase{std::numeric_limits<float>::quiet_NaN(), 0.5f}));

TEST(Ratio, LevelWithTheThrowerClimbsForATargetAheadAndKeepsItsSpeedOtherwise) {
  // Shot and thrower share x = 2, so the divisor is zero. A target at 10 gives 8/0, plus infinity,
  // and the top speed 9; a target at 0 gives minus infinity and one at 2 gives 0/0, not a number,
  // and both keep the -3.
  EXPECT_EQ(lob::verticalSpeed(lob::ratio(10, 2, 2), -3), 9);
  EXPECT_EQ(lob::verticalSpeed(lob::ratio(0, 2, 2), -3), -3);
  EXPECT_EQ(lob::verticalSpeed(lob::ratio(2, 2, 2), -3), -3);
  // The arguments are the x of target, thrower and shot: (12 - 2) / (4 - 2) = 5.
  EXPECT_FLOAT_EQ(lob::ratio(12, 2, 4), 5);
}

// --- flights

struct Lobbed : battletest::BattleTest {
  // A thrower standing at x, a stand-in for the unit (the flight only needs its position).
  ObjectRef thrower(float x) { return world.createObject("thrower", nullptr, {x, kY}).ref(); }

  // A shot of `name` launched from the thrower's own x at `target`.
  ObjectRef lob(const char* name, const ObjectRef& from, const ObjectRef& target) {
    GameObject& shot = world.instantiate(projectileTemplate(name), {from->position().x, kY});
    // The three shot components have the same two fields, so one generic lambda serves them all. A
    // component that the template lacks comes back null and is skipped, which leaves one real
    // assignment per call.
    auto aim = [&](auto* s) {
      if (!s) return;
      s->parent = from;
      s->target = target;
    };
    aim(shot.getComponent<Golden_ball>());
    aim(shot.getComponent<Silver_ball>());
    aim(shot.getComponent<Foot_ball>());
    return shot.ref();
  }
};

TEST_F(Lobbed, ClimbsAndFallsOverAStandingTargetTenUnitsAhead) {
  ObjectRef from = thrower(0.5f);
  ObjectRef target = standingMonster(world, kLane, 10.5f);
  deftest::ShotWatch impacts({projectileTemplate("Monkey_ball_destroy")});
  ObjectRef shot = lob("Golden_ball", from, target);
  struct Sample {
    float along;  // distance from the thrower's x when the step began
    float high;
  };
  std::vector<Sample> flight;
  float peak = kY;
  float peakAlong = 0;
  while (shot && flight.size() < 100) {
    // Read before the step, because the vertical speed seen after it was chosen from where the
    // shot was when the step began.
    const float along = shot->position().x - 0.5f;
    step();
    impacts.look(world);
    // The shot may strike and vanish within the step, so it is checked again before its component
    // is read.
    if (!shot) break;
    flight.push_back({along, shot->getComponent<Golden_ball>()->high});
    if (shot->position().y > peak) {
      peak = shot->position().y;
      peakAlong = shot->position().x - 0.5f;
    }
  }
  ASSERT_GT(flight.size(), 20u);
  for (std::size_t i = 0; i < flight.size(); ++i) {
    const Sample& s = flight[i];
    // The target is 10 units away, so the ratio is 10 / along. Below 1 unit it exceeds 10, which
    // is the first line of the table.
    if (s.along < 1.0f) {
      EXPECT_EQ(s.high, 9) << "climbs steeply over the first tenth, at " << s.along;
    }
    // From 10 / 3.34 = 2.99 down to 2 the ratio stays within the line that gives 1.
    if (s.along > 3.34f && s.along < 5.0f) {
      EXPECT_EQ(s.high, 1) << "at " << s.along;
    }
    // Past halfway the ratio is under 2, and at 5.55 it is still 1.802, just above the 1.8 where
    // the next line starts.
    if (s.along > 5.0f && s.along < 5.55f) {
      EXPECT_EQ(s.high, -1) << "at " << s.along;
    }
    // 10 / 9.1 = 1.099 is already below 1.1, so this is the steepest fall, and it lasts until the
    // shot is level with the target.
    if (s.along > 9.1f && s.along < 10.0f) {
      EXPECT_EQ(s.high, -9) << "at " << s.along;
    }
    if (i > 0) {
      EXPECT_LE(s.high, flight[i - 1].high) << "the arc never turns back up";
    }
  }
  // The speed changes sign where the ratio is 2, which is at 5 of the 10 units.
  EXPECT_NEAR(peakAlong, 5.0f, 0.35f) << "tops out halfway";
  EXPECT_GT(peak - kY, 1.1f);
  EXPECT_LT(peak - kY, 1.45f);
  EXPECT_EQ(healthOf(target), 998);
  EXPECT_EQ(impacts.seen().size(), 1u);
}

struct PassCase {
  const char* shot;
  // A range because the silver shot takes 2 when it stuns and 1 otherwise; for the other shots
  // both bounds are the same.
  int minLoss, maxLoss;  // what the target loses in all
};

class LobbedStrike : public Lobbed, public ::testing::WithParamInterface<PassCase> {};

TEST_P(LobbedStrike, TouchesNothingOnTheWayAndStrikesItsTarget) {
  const PassCase& c = GetParam();
  ObjectRef from = thrower(0.5f);
  // Listed in the lane and standing right in the arc's path.
  std::vector<ObjectRef> onTheWay;
  // The second number is a height above the lane's line, chosen to put each monster in the arc
  // itself and not under it.
  for (Vec2 at : {Vec2{2.5f, 0.85f}, Vec2{4.5f, 1.1f}, Vec2{6.5f, 0.9f}})
    onTheWay.push_back(standingMonster(world, kLane, at.x, 50, "Enemy", kY + at.y));
  ObjectRef target = standingMonster(world, kLane, 9.5f, 50);
  ObjectRef shot = lob(c.shot, from, target);
  stepFor(1.5f);
  EXPECT_FALSE(shot);
  for (const ObjectRef& m : onTheWay) EXPECT_EQ(healthOf(m), 50);
  const int lost = 50 - healthOf(target);
  EXPECT_GE(lost, c.minLoss);
  EXPECT_LE(lost, c.maxLoss);
}

INSTANTIATE_TEST_SUITE_P(Shots, LobbedStrike,
                         ::testing::Values(PassCase{"Golden_ball", 2, 2}, PassCase{"Silver_ball", 1, 2},
                                           PassCase{"Foot_ball", 3, 3}),
                         [](const auto& p) { return std::string(p.param.shot); });

struct LostCase {
  const char* shot;
  const char* effect;  // what it leaves when its target is gone
  // Zero for the foot shot: its blast is still watched for, to show that none appears.
  std::size_t effects;
};

class LobbedLostTarget : public Lobbed, public ::testing::WithParamInterface<LostCase> {};

TEST_P(LobbedLostTarget, BurstsInTheAirOrVanishesWhenItsTargetDies) {
  const LostCase& c = GetParam();
  ObjectRef from = thrower(0.5f);
  ObjectRef target = standingMonster(world, kLane, 9.5f, 50);
  ObjectRef bystander = standingMonster(world, kLane, 5.5f, 50);
  deftest::ShotWatch effects({projectileTemplate(c.effect)});
  ObjectRef shot = lob(c.shot, from, target);
  stepFor(0.2f);
  world.destroy(target);  // killed by someone else
  // The shot can notice the loss only in a step of its own, and the watcher looks after each one
  // so that a brief effect is not missed.
  for (int i = 0; i < 3; ++i) {
    step();
    effects.look(world);
  }
  EXPECT_FALSE(shot);
  ASSERT_EQ(effects.seen().size(), c.effects);
  // Only with at least one effect is there a first entry to read.
  if (c.effects) {
    EXPECT_GT(effects.seen()[0].at.y, kY + 0.5f) << "up in the air";
  }
  stepFor(1.0f);
  EXPECT_EQ(healthOf(bystander), 50);
}

INSTANTIATE_TEST_SUITE_P(Shots, LobbedLostTarget,
                         ::testing::Values(LostCase{"Golden_ball", "Monkey_ball_destroy", 1},
                                           LostCase{"Silver_ball", "Monkey_ball_destroy", 1},
                                           LostCase{"Foot_ball", "FootExp", 0}),
                         [](const auto& p) { return std::string(p.param.shot); });

TEST_F(Lobbed, TargetThatGetsBehindTheThrowerLeavesTheVerticalSpeedAsItWas) {
  ObjectRef from = thrower(3.0f);
  // Far below the shot's path, so that the two never meet; it runs past the thrower quickly.
  ObjectRef target = standingMonster(world, kLane, 6.0f, 50, "Enemy", kY - 3);
  // At this speed it covers the 3 units to the thrower in 0.15 s, while the shot is still in
  // flight.
  target->getComponent<engine::RigidBody>()->velocity = {-20, 0};
  ObjectRef shot = lob("Golden_ball", from, target);
  float kept = 0;
  int stepsBehind = 0;
  while (shot && stepsBehind < 40) {
    step();
    if (!shot) break;
    const float high = shot->getComponent<Golden_ball>()->high;
    // Half a unit past the thrower leaves no doubt that the step already saw the target behind it.
    // The first speed found there is the one all later steps must repeat.
    if (target->position().x < 3.0f - 0.5f) {
      if (stepsBehind == 0) kept = high;
      EXPECT_EQ(high, kept);
      ++stepsBehind;
    }
  }
  EXPECT_EQ(stepsBehind, 40);
  EXPECT_LT(kept, 0) << "it was coming down on the target when the target got behind";
  stepFor(3.0f);
  EXPECT_FALSE(shot) << "gone after its 3 s";
}

TEST(SilverBall, StunsTwoThrowsInFiveAndNeverWithoutDealingTwo) {
  int stuns = 0, plain = 0;
  // With fixed seeds the count of stuns is the same on each run, so the bounds on the share cannot
  // fail by chance.
  constexpr int kThrows = 200;  // one per seed, the same seeds on every run
  for (std::uint64_t seed = 1; seed <= kThrows; ++seed) {
    battletest::BattleFixture f(seed);
    GameObject& from = f.world.createObject("thrower", nullptr, {0.5f, kY});
    ObjectRef target = standingMonster(f.world, kLane, 6.5f, 50);
    GameObject& shot = f.world.instantiate(projectileTemplate("Silver_ball"), {0.5f, kY});
    shot.getComponent<Silver_ball>()->parent = &from;
    shot.getComponent<Silver_ball>()->target = target;
    f.stepFor(1.0f);
    const bool stunned = target->getComponent<Speed>()->stun;
    const int lost = 50 - healthOf(target);
    // Ties the two outcomes together in each throw: a stun without the second point of damage
    // fails, and so does the damage without the stun.
    EXPECT_EQ(lost, stunned ? 2 : 1) << "seed " << seed;
    (stunned ? stuns : plain) += 1;
  }
  // Two chances in five.
  EXPECT_GT(stuns, 0);
  EXPECT_GT(plain, 0);
  const double share = static_cast<double>(stuns) / kThrows;
  // Two in five would be 80 of the 200 throws; the bounds accept 51 to 109.
  EXPECT_GT(share, 0.25);
  EXPECT_LT(share, 0.55);
}

TEST_F(Lobbed, FootBlastStrikesThreeMonstersOnceEachAndChills) {
  std::vector<ObjectRef> around;
  // All four stand close around the blast's centre, so it is the limit of three strikes and not
  // the distance that spares the last one.
  for (float dx : {-0.3f, 0.0f, 0.3f, 0.5f}) around.push_back(standingMonster(world, kLane, 5.0f + dx, 50));
  ObjectRef blast = world.instantiate(projectileTemplate("FootExp"), {5.0f, kY}).ref();
  // Set before the first step, so the blast is already cold when it strikes.
  blast->getComponent<FootExp>()->isCold = true;
  stepFor(0.3f);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(healthOf(around[i]), 48) << "monster " << i << " is struck once although it stays";
    // nextTime is a moment on the game clock, and the chill lasts as long as that moment lies
    // ahead.
    EXPECT_TRUE(around[i]->getComponent<Speed>()->nextTime > now()) << "chilled";
  }
  EXPECT_EQ(healthOf(around[3]), 50) << "the fourth is one too many";
  EXPECT_FALSE(around[3]->getComponent<Speed>()->nextTime > now());
  // Together with the 0.3 s above this makes 0.54 s, just past the blast's half second.
  stepFor(0.24f);
  EXPECT_FALSE(blast) << "gone after half a second";
}

TEST_F(Lobbed, FootShotThatDoesNotChillLeavesABlastThatOnlyHurts) {
  ObjectRef from = thrower(0.5f);
  ObjectRef target = standingMonster(world, kLane, 6.5f, 50);
  ObjectRef beside = standingMonster(world, kLane, 6.9f, 50);
  ObjectRef shot = lob("Foot_ball", from, target);
  // Cleared before the shot has moved, so the blast it makes on arrival takes over the setting.
  shot->getComponent<Foot_ball>()->isSlow = false;
  deftest::ShotWatch blasts({projectileTemplate("FootExp")});
  for (int i = 0; i < 50; ++i) {
    step();
    blasts.look(world);
  }
  ASSERT_EQ(blasts.seen().size(), 1u);
  EXPECT_EQ(healthOf(target), 47);
  // This one is not the target, so it loses only the blast's 2, where the target loses 1 more to
  // the shot itself.
  EXPECT_EQ(healthOf(beside), 48) << "caught in the blast";
  EXPECT_FALSE(target->getComponent<Speed>()->nextTime > now()) << "not chilled";
  EXPECT_FALSE(beside->getComponent<Speed>()->nextTime > now()) << "not chilled";
}

TEST_F(Lobbed, FootShotLeavesAChillingBlastOnItsTarget) {
  ObjectRef from = thrower(0.5f);
  ObjectRef target = standingMonster(world, kLane, 6.5f, 50);
  ObjectRef shot = lob("Foot_ball", from, target);
  ASSERT_TRUE(shot->getComponent<Foot_ball>()->isSlow) << "the bigfoot's snowballs chill";
  deftest::ShotWatch blasts({projectileTemplate("FootExp")});
  for (int i = 0; i < 50; ++i) {
    step();
    blasts.look(world);
  }
  ASSERT_EQ(blasts.seen().size(), 1u);
  EXPECT_EQ(healthOf(target), 47) << "one from the shot and two from its blast";
  EXPECT_GT(target->getComponent<Speed>()->nextTime, now());
}

}  // namespace
