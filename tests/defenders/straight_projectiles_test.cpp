/*
 * Launches single projectiles without a defender, steps the world and checks how they fly, what
 * they strike and when they vanish. Most shots start at x = 4 in one lane, with standing monsters
 * placed at known distances, so arrival times follow from the speed. The object references turn
 * false once their object is destroyed, which is how a used-up shot or a killed monster is
 * recognised. Fields that a shooter would set, such as speed or target tag, are written right
 * after the launch and before the next step.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/speed.h"
#include "content/units.h"
#include "defender_support.h"
#include "defenders/straight_projectiles.h"
#include "platform/sprite.h"

namespace {

using deftest::healthOf;
using deftest::standingMonster;
using engine::ObjectRef;
using engine::Vec2;

constexpr int kLane = 2;
const float kY = field::laneY(kLane);

struct Straight : battletest::BattleTest {
  // Only what the template holds acts on the shot, unless the test changes a field afterwards. A
  // missing template is reported by name.
  ObjectRef shoot(const char* name, Vec2 at) {
    engine::TemplateRef t = projectileTemplate(name);
    EXPECT_TRUE(t) << name;
    return world.instantiate(t, at).ref();
  }
};

// --- flight: every straight shot's velocity and lifetime

struct FlightCase {
  const char* name;
  Vec2 velocity;
  float lifetime;
};

class StraightFlight : public Straight, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(StraightFlight, FliesAtItsVelocityAndIsGoneAfterItsLifetime) {
  const FlightCase& c = GetParam();
  const Vec2 start{4, kY};
  ObjectRef shot = shoot(c.name, start);
  step(5);
  ASSERT_TRUE(shot);
  EXPECT_NEAR(shot->position().x - start.x, c.velocity.x * 0.1f, 1e-3);
  EXPECT_NEAR(shot->position().y - start.y, c.velocity.y * 0.1f, 1e-3);
  // Together with the five steps above this stops 0.04 s before the end; the next wait goes 0.02 s
  // past it. A Frog_ball with 0.4 s is thus seen alive at 0.36 s and gone at 0.42 s.
  stepFor(c.lifetime - 0.1f - 0.04f);
  EXPECT_TRUE(shot) << "still flying just before its lifetime ends";
  stepFor(0.06f);
  EXPECT_FALSE(shot) << "removed once its lifetime is over";
}

// Speed times lifetime gives the reach: 15 * 0.4 is 6 units for the frog and the mushroom, against
// 22.5 for a ball that lasts 1.5 s. A negative x flies backwards.
INSTANTIATE_TEST_SUITE_P(
    Shots, StraightFlight,
    ::testing::Values(FlightCase{"Monkey_ball", {15, 0}, 1.5f}, FlightCase{"Frog_ball", {15, 0}, 0.4f},
                      FlightCase{"Mushroom_ball", {15, 0}, 0.4f}, FlightCase{"Ice_ball", {15, 0}, 1.5f},
                      FlightCase{"Giraffe_ball", {15, 0}, 1.5f}, FlightCase{"Twins_ball", {-15, 0}, 1.5f},
                      FlightCase{"Hedgehog_ball", {15, 0}, 1.5f}, FlightCase{"Fire_ball", {15, 0}, 1.5f},
                      FlightCase{"Elephant_ball", {10, 0}, 1.5f}, FlightCase{"Rock_ball", {15, 0}, 1.5f},
                      FlightCase{"Flame_ball", {-15, 0}, 1.5f}, FlightCase{"Freeze_ball", {0, 0}, 3.0f}),
    [](const auto& p) { return std::string(p.param.name); });

// The hedgehog's angled spikes fly along the velocity it gives them.
class AngledSpike : public Straight, public ::testing::WithParamInterface<Vec2> {};

TEST_P(AngledSpike, FliesAlongItsOwnVelocityAndStrikesWhatLiesThere) {
  const Vec2 v = GetParam();
  const Vec2 start{4, kY};
  ObjectRef spike = shoot("Hedgehog_ball", start);
  auto* b = spike->getComponent<Hedgehog_ball>();
  // Must be set before the first step, or the spike would start out with the template's straight
  // velocity.
  b->speedX = v.x;
  b->speedY = v.y;
  // Half a second along its path.
  ObjectRef onPath = standingMonster(world, kLane, start.x + v.x * 0.5f, 50, "Enemy", start.y + v.y * 0.5f);
  step(5);
  ASSERT_TRUE(spike);
  EXPECT_NEAR(spike->position().x - start.x, v.x * 0.1f, 1e-3);
  EXPECT_NEAR(spike->position().y - start.y, v.y * 0.1f, 1e-3);
  // 0.6 s in all, so the spike has passed the monster it meets after 0.5 s. For (14, 9) that
  // monster stands 7 units ahead and 4.5 up.
  stepFor(0.5f);
  EXPECT_EQ(healthOf(onPath), 49);
  EXPECT_FALSE(spike);
}

// The four slanted velocities of the hedgehog's fan. The fifth, (15, 0), is the template's own and
// is covered by the flight cases.
INSTANTIATE_TEST_SUITE_P(Fan, AngledSpike,
                         ::testing::Values(Vec2{14, 9}, Vec2{14, -9}, Vec2{-6, 15}, Vec2{-6, -15}));

// --- single-hit shots: what they strike, how hard, and that they are used up

struct HitCase {
  const char* name;
  const char* strikes;  // tag of what it strikes
  const char* passes;   // tag of something it ignores
  int damage;
  float direction;  // +1 forward, -1 backwards
  bool chills;
};

class SingleHit : public Straight, public ::testing::WithParamInterface<HitCase> {};

// The decoy comes first on the path at 1.5 units, then the target at 3.0 and a second valid target
// at 3.2. A shot that struck the wrong tag would harm the decoy, and one that was not used up
// would harm the last monster.
TEST_P(SingleHit, PassesWhatItDoesNotStrikeStrikesItsTargetOnceAndIsUsedUp) {
  const HitCase& c = GetParam();
  ObjectRef decoy = standingMonster(world, kLane, 4 + c.direction * 1.5f, 50, c.passes);
  ObjectRef target = standingMonster(world, kLane, 4 + c.direction * 3.0f, 50, c.strikes);
  ObjectRef behind = standingMonster(world, kLane, 4 + c.direction * 3.2f, 50, c.strikes);
  // Looks for the impact effect rather than the shot. The effect lasts only 0.2 s, so it would be
  // missed if the watch looked just once at the end.
  deftest::ShotWatch impacts({projectileTemplate("Monkey_ball_destroy")});
  ObjectRef shot = shoot(c.name, {4, kY + 0.1f});
  // 25 steps are 0.5 s, or 7.5 units of flight, well past all three monsters.
  for (int i = 0; i < 25; ++i) {
    step();
    impacts.look(world);
  }
  EXPECT_EQ(healthOf(decoy), 50);
  EXPECT_EQ(healthOf(target), 50 - c.damage);
  EXPECT_EQ(healthOf(behind), 50) << "used up on its first strike";
  EXPECT_FALSE(shot);
  ASSERT_EQ(impacts.seen().size(), 1u);
  EXPECT_NEAR(impacts.seen()[0].at.x, target->position().x, 0.6f) << "the impact is left where it struck";
  const Speed* speed = target->getComponent<Speed>();
  // Compared with the expected flag so that it works both ways: a chilling shot must leave a
  // running time limit, and any other must leave none.
  EXPECT_EQ(speed->nextTime > now(), c.chills);
}

// Each decoy carries a tag its shot ignores. For Giraffe_ball the roles are swapped: it strikes
// flyers and passes walkers. Twins_ball flies backwards, so its monsters stand at x below 4.
INSTANTIATE_TEST_SUITE_P(Shots, SingleHit,
                         ::testing::Values(HitCase{"Monkey_ball", "Enemy", "FlyEnemy", 1, 1, false},
                                           HitCase{"Frog_ball", "Enemy", "SubEnemy", 1, 1, false},
                                           HitCase{"Giraffe_ball", "FlyEnemy", "Enemy", 1, 1, false},
                                           HitCase{"Ice_ball", "Enemy", "FlyEnemy", 1, 1, true},
                                           HitCase{"Twins_ball", "Enemy", "FlyEnemy", 2, -1, false},
                                           HitCase{"Hedgehog_ball", "Enemy", "Catfish", 1, 1, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// Both monsters share one spot, so the ball reaches them in the same step; a ball that noticed its
// own end too late would harm both.
TEST_F(Straight, TwoMonstersEnteringAMonkeyBallInOneStepOnlyTheFirstIsStruck) {
  ObjectRef first = standingMonster(world, kLane, 6, 5);
  ObjectRef second = standingMonster(world, kLane, 6, 5);
  shoot("Monkey_ball", {4, kY});
  stepFor(0.5f);
  EXPECT_EQ(healthOf(first), 4);
  EXPECT_EQ(healthOf(second), 5);
}

// Same setup as for the monkey ball but with the opposite rule: both monsters drop from 5 to 3
// before the ball is gone.
TEST_F(Straight, TwoMonstersEnteringAFireBallInOneStepBothLoseTwo) {
  ObjectRef first = standingMonster(world, kLane, 6, 5);
  ObjectRef second = standingMonster(world, kLane, 6, 5);
  ObjectRef shot = shoot("Fire_ball", {4, kY});
  stepFor(0.5f);
  EXPECT_EQ(healthOf(first), 3);
  EXPECT_EQ(healthOf(second), 3);
  EXPECT_FALSE(shot);
}

TEST_F(Straight, FireBallStrikesTheTagItIsGivenAndEndsTheCold) {
  ObjectRef walker = standingMonster(world, kLane, 5, 5, "Enemy");
  ObjectRef flyer = standingMonster(world, kLane, 7, 5, "FlyEnemy");
  step();
  flyer->getComponent<Speed>()->setCold();
  ObjectRef shot = shoot("Fire_ball", {4, kY});
  // The walker at x = 5 is on the way to the flyer at x = 7. Its full health shows that the new
  // tag replaces the usual one instead of adding to it.
  shot->getComponent<Fire_ball>()->target = "FlyEnemy";
  stepFor(0.5f);
  EXPECT_EQ(healthOf(walker), 5);
  EXPECT_EQ(healthOf(flyer), 3);
  const Speed* s = flyer->getComponent<Speed>();
  // A time limit that is not in the future means that no cold is running.
  EXPECT_LE(s->nextTime, now()) << "the cold is over";
}

// The spores fly from x = 4 to x = 10. The monster at 9.5 is within that; the one at 10.8 is far
// enough beyond that its width does not bring it into reach.
TEST_F(Straight, MushroomSporesStrikeEveryMonsterWithinSixUnitsOnce) {
  ObjectRef a = standingMonster(world, kLane, 5, 5);
  ObjectRef b = standingMonster(world, kLane, 7, 5);
  ObjectRef c = standingMonster(world, kLane, 9.5f, 5);
  ObjectRef far = standingMonster(world, kLane, 10.8f, 5);
  deftest::ShotWatch impacts({projectileTemplate("Monkey_ball_destroy")});
  ObjectRef shot = shoot("Mushroom_ball", {4, kY});
  // One second, more than twice the lifetime of 0.4 s, so a late extra strike would be counted
  // too.
  for (int i = 0; i < 50; ++i) {
    step();
    impacts.look(world);
  }
  ASSERT_EQ(impacts.seen().size(), 3u) << "an impact where each monster is struck";
  for (std::size_t i = 0; i < 3; ++i) {
    // The impacts appear in the order of flight, nearest monster first, so the index tells which
    // monster belongs to it.
    const ObjectRef& struck = i == 0 ? a : i == 1 ? b : c;
    EXPECT_NEAR(impacts.seen()[i].at.x, struck->position().x, 0.6f) << "impact " << i;
  }
  EXPECT_EQ(healthOf(a), 4);
  EXPECT_EQ(healthOf(b), 4);
  EXPECT_EQ(healthOf(c), 4);
  EXPECT_EQ(healthOf(far), 5) << "beyond the 6 units it reaches";
  EXPECT_FALSE(shot);
}

TEST_F(Straight, FrogSpitReachesSixUnits) {
  ObjectRef near = standingMonster(world, kLane, 9.5f, 5);
  shoot("Frog_ball", {4, kY});
  // The second monster gets its own spit in the next lane, because the first spit is used up on
  // the near monster and could not show the limit of its reach.
  ObjectRef far = standingMonster(world, kLane + 1, 10.8f, 5);
  ObjectRef spit = shoot("Frog_ball", {4, field::laneY(kLane + 1)});
  stepFor(1.0f);
  EXPECT_EQ(healthOf(near), 4);
  EXPECT_EQ(healthOf(far), 5);
  EXPECT_FALSE(spit);
}

TEST_F(Straight, RockBallKillsEveryMonsterLayerObjectAndIsNeverUsedUp) {
  ObjectRef walker = standingMonster(world, kLane, 5, 50, "Enemy");
  ObjectRef flyer = standingMonster(world, kLane, 6, 50, "FlyEnemy");
  ObjectRef turned = standingMonster(world, kLane, 7, 50, "Player");
  ObjectRef shot = shoot("Rock_ball", {4, kY});
  // In a quarter of a second the rock gets to about x = 7.7, just past the last monster, and its
  // lifetime is far from over. If it still exists then, no strike has used it up.
  stepFor(0.25f);
  EXPECT_FALSE(walker);
  EXPECT_FALSE(flyer);
  EXPECT_FALSE(turned) << "a turned monster keeps its layer";
  EXPECT_TRUE(shot);
}

TEST_F(Straight, FlameBallMirroredOnlyWhenSentForwardAndBurnsForTwentyFive) {
  ObjectRef target = standingMonster(world, kLane, 6, 60);
  ObjectRef forward = shoot("Flame_ball", {4, kY});
  // Turns the flame round; by default it flies backwards at 15.
  forward->getComponent<Flame_ball>()->speed = 15;
  // Starts as far beyond the monster as the other flame starts before it, so both get there after
  // about 0.13 s. Two hits of 25 take the health from 60 to 10.
  ObjectRef backward = shoot("Flame_ball", {8, kY + 0.1f});
  // The direction of the picture is read only after stepping, once the flame has run with the
  // speed it was given.
  step(2);
  EXPECT_LT(forward->localScale().x, 0) << "a forward flame faces forward";
  EXPECT_GT(backward->localScale().x, 0);
  stepFor(0.4f);
  EXPECT_EQ(healthOf(target), 10) << "struck by both flames, neither used up";
  EXPECT_TRUE(forward);
  EXPECT_TRUE(backward);
}

TEST_F(Straight, FreezeBallRenewsTheFreezeOnEveryStepOfTheOverlap) {
  ObjectRef target = standingMonster(world, kLane, 5, 10);
  ObjectRef ball = shoot("Freeze_ball", {5, kY});  // speed (0, 0): it stays over the monster
  stepFor(1.0f);
  ASSERT_TRUE(ball);
  const Speed* s = target->getComponent<Speed>();
  EXPECT_TRUE(s->freeze);
  // A freeze set only on entry would have about 24 s left after this second. The tolerance of 0.03
  // s allows for little more than one step since the last renewal.
  EXPECT_NEAR(s->nextTime - now(), 25.0f, 0.03f) << "renewed on the last step, not only on entry";
}

TEST_F(Straight, FreezeBallFreezesTurnedAndSubmergedMonstersToo) {
  ObjectRef turned = standingMonster(world, kLane, 5, 10, "Player");
  ObjectRef dived = standingMonster(world, kLane, 7, 10, "SubEnemy");
  ObjectRef ball = shoot("Freeze_ball", {4, kY});
  // At 12 units a second the ball gets from x = 4 to x = 10 in half a second, crossing both
  // monsters. That the second one freezes shows the first has not used the ball up.
  ball->getComponent<Freeze_ball>()->speedX = 12;
  stepFor(0.5f);
  EXPECT_TRUE(turned->getComponent<Speed>()->freeze);
  EXPECT_TRUE(dived->getComponent<Speed>()->freeze);
}

// --- the armour breaker

struct ArmourCase {
  const char* monster;
  int healthBefore;
  int healthAfter;
  bool stripped;  // the ball is used up and "drop" is raised
};

class ElephantBall : public Straight, public ::testing::WithParamInterface<ArmourCase> {};

// Watches the health after each step and stops on the first change, so that the flag is read in
// the step of the strike.
TEST_P(ElephantBall, StripsOnlyArmourAndFliesOnOtherwise) {
  const ArmourCase& c = GetParam();
  ObjectRef monster = spawnMonster(c.monster, kLane, 6);
  monster->getComponent<Health>()->health = c.healthBefore;
  ObjectRef shot = shoot("Elephant_ball", {4, kY});
  bool dropSeen = false;
  // 20 steps are 0.4 s, in which the ball flies 4 units at its speed of 10; the monster starts
  // only 2 units away.
  for (int i = 0; i < 20; ++i) {
    step();
    ASSERT_TRUE(monster);
    if (healthOf(monster) != c.healthBefore) {
      // In the very step of the strike, before the monster's own step could raise it.
      dropSeen = monster->getComponent<engine::Animator>()->getBool("drop");
      break;
    }
  }
  EXPECT_EQ(healthOf(monster), c.healthAfter);
  EXPECT_EQ(dropSeen, c.stripped);
  if (!c.stripped) stepFor(0.2f);  // long enough to have passed the monster
  EXPECT_EQ(static_cast<bool>(shot), !c.stripped);
}

// A strike takes the health down to a fixed level and not by a fixed amount: monster2 ends at 10
// from both 12 and 11, and fast at 15. A monster already at that level, or the plain one without
// such armour, is left alone and the ball flies on.
INSTANTIATE_TEST_SUITE_P(
    Monsters, ElephantBall,
    ::testing::Values(ArmourCase{"monster2", 12, 10, true}, ArmourCase{"monster2", 11, 10, true},
                      ArmourCase{"monster2", 10, 10, false}, ArmourCase{"fast", 20, 15, true},
                      ArmourCase{"fast", 15, 15, false}, ArmourCase{"monster", 12, 12, false}),
    [](const auto& p) { return std::string(p.param.monster) + "_" + std::to_string(p.param.healthBefore); });

TEST_F(Straight, ImpactEffectIsGoneAfterAFifthOfASecond) {
  ObjectRef effect = world.instantiate(projectileTemplate("Monkey_ball_destroy"), {3, kY}).ref();
  // Checks one step before the end of the 0.2 s and again one step after it, at 0.22 s.
  stepFor(0.18f);
  EXPECT_TRUE(effect);
  stepFor(0.04f);
  EXPECT_FALSE(effect);
}

}  // namespace
