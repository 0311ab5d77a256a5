// The contact and support units on the game's own templates, each against monsters walking in from
// the spawn zone: the trap, the snake, the peel, the owl, the yeti's boulder, the stone and the fire.
#include <gtest/gtest.h>

#include <string>

#include "battle/health.h"
#include "battle/hypnosis.h"
#include "battle/speed.h"
#include "content/monsters.h"
#include "content/support_units.h"
#include "content/units.h"
#include "defender_support.h"
#include "defenders/fire.h"
#include "defenders/owl.h"
#include "defenders/rock.h"
#include "defenders/sleep.h"
#include "defenders/snake.h"
#include "defenders/straight_projectiles.h"
#include "platform/layers.h"
#include "platform/log.h"
#include "support/battle_fixture.h"

namespace {

using deftest::healthOf;
using deftest::objectsOf;
using engine::GameObject;
using engine::ObjectRef;

// Places units and monsters from the game's templates on the battlefield, steps the world until
// something observable happens, then checks health, tags, positions and live projectiles. Units go
// in through place, which looks a card up by name, and waits use stepUntil with a limit in
// seconds, so a fight that stalls fails its test instead of hanging. An ObjectRef turns false once
// its object is destroyed, which is how the tests see a death or a used-up unit. Timed checks note
// now() at one event and compare it at the next, so walking time does not count.
class SupportUnits : public battletest::BattleTest {
 protected:
  engine::LogCapture quiet_;

  ObjectRef place(const char* card, int cell) { return placeUnit(unitTemplate(card), cell); }
  // Steps until the monster touches the unit (its hit points start to go, or it stops).
  bool reach(const ObjectRef& monster, const ObjectRef& unit, float seconds = 40) {
    return stepUntil(
        [&] {
          // Either one being gone also ends the wait, and that test comes first because a position
          // cannot be read through an empty handle. Only x is compared, so both must be in the
          // same lane.
          return !monster || !unit ||
                 std::abs(monster->position().x - unit->position().x) <
                     0.72f;  // half a unit + half a monster
        },
        seconds);
  }
};

TEST_F(SupportUnits, EveryCardOfTheTableHasItsTemplate) {
  for (const SupportTuning& t : supportTuning()) {
    const engine::TemplateRef tpl = unitTemplate(t.card);
    ASSERT_TRUE(tpl) << t.card;
    EXPECT_EQ(tpl, supportUnitTemplate(t.card));
    // No step runs before the checks, so they see the values the template starts with.
    GameObject& u = world.instantiate(tpl, {0, -5});
    EXPECT_EQ(u.tag(), t.tag) << t.card;
    EXPECT_EQ(u.layer(), engine::layers::index(t.layer)) << t.card;
    EXPECT_EQ(u.getComponent<Health>()->health, t.health) << t.card;
    EXPECT_EQ(u.getComponent<engine::Sprite>()->picture, t.card);
    ASSERT_NE(u.getComponent<engine::BoxCollider>(), nullptr);
    EXPECT_TRUE(u.getComponent<engine::BoxCollider>()->isTrigger);
  }
}

TEST_F(SupportUnits, ATrapWearsAStandingMonsterDownOnePointASecond) {
  // Cell 18 is column 0 of lane 2, so cell 22 is column 4 of the lane the monster walks in.
  const ObjectRef trap = place("Trap", 22);
  const ObjectRef m = spawnMonster("monster", 2);
  ASSERT_TRUE(stepUntil([&] { return healthOf(m) < 10; }, 40));
  // The clock starts at the first lost point, 10 to 9, so the interval measured is strike to
  // strike and not contact to strike.
  const float first = now();
  ASSERT_TRUE(stepUntil([&] { return healthOf(m) < 9; }, 2));
  EXPECT_NEAR(now() - first, 1.0f, 0.03f);
  EXPECT_TRUE(trap->getComponent<engine::Animator>()->getBool("hit"));
  // It bites the trap back, and the trap outlasts it.
  EXPECT_TRUE(stepUntil([&] { return !m; }, 12));
  EXPECT_TRUE(trap);
  EXPECT_LT(healthOf(trap), 20);
}

TEST_F(SupportUnits, TwoMonstersInATrapShareOneStrikeASecond) {
  place("Trap", 22);
  const ObjectRef a = spawnMonster("monster", 2, 4.3f);
  // Only 0.05 behind the first, so both stand in the trap for practically the whole measurement.
  const ObjectRef b = spawnMonster("monster", 2, 4.35f);
  ASSERT_TRUE(stepUntil([&] { return healthOf(a) + healthOf(b) < 20; }, 10));
  stepFor(4.5f);
  // The wait above ended on the first point and 4.5 s more brings four, so 5 in all. A separate
  // strike for each monster would take about twice that, outside the tolerance of 1.
  EXPECT_NEAR(20 - healthOf(a) - healthOf(b), 5, 1) << "one point a second between them";
}

TEST_F(SupportUnits, ASnakeSwallowsTheFirstMonsterWholeAndDigestsBeforeTheNext) {
  const ObjectRef snake = place("Snake", 22);
  const ObjectRef first = spawnMonster("monster", 2);
  const ObjectRef second = spawnMonster("monster", 2, field::kSpawnX + 1.5f);
  ASSERT_TRUE(stepUntil([&] { return snake->getComponent<Snake>()->onHit; }, 40));
  const float grabbed = now();
  int coins = 0;
  ASSERT_TRUE(stepUntil([&] { return !first; }, 1));
  EXPECT_NEAR(now() - grabbed, 0.5f, 0.05f) << "swallowed half a second after the grab";
  // One more step, so that anything the disappearance leaves behind has been created before the
  // count.
  step();
  world.forEachObject([&](GameObject& o) { coins += o.compareTag("Coin") || o.compareTag("Dead"); });
  EXPECT_EQ(coins, 0) << "no death effect, no coin";

  // The second one reaches it and bites while it digests.
  ASSERT_TRUE(reach(second, snake, 20));
  const Snake& s = *snake->getComponent<Snake>();
  // Copied out because s refers into the snake, which may be destroyed or have set a new nextHit
  // by the end of the next wait.
  const float digestEnd = s.nextHit;
  EXPECT_GE(digestEnd, grabbed + Snake::DigestMin - 0.05f);
  EXPECT_LE(digestEnd, grabbed + Snake::DigestMax + 0.05f);
  ASSERT_TRUE(stepUntil([&] { return !second || !snake; }, 30));
  // Either side may win this fight. The rest time can be checked only if the snake survived to
  // swallow the second monster.
  if (snake) {
    EXPECT_FALSE(second);
    EXPECT_GT(now(), digestEnd + Snake::RestMin) << "grabbed again only after its rest";
  }
}

TEST_F(SupportUnits, APeelStunsTheFirstMonsterForTenSecondsAndIsGone) {
  const ObjectRef peel = place("Peel", 22);
  const ObjectRef m = spawnMonster("monster", 2);
  ASSERT_TRUE(stepUntil([&] { return m->getComponent<Speed>()->stun; }, 40));
  const float stunned = now();
  step();
  EXPECT_FALSE(peel) << "used up";
  const float x = m->position().x;
  stepFor(9);
  EXPECT_NEAR(m->position().x, x, 0.02f) << "stands for ten seconds";
  // Monsters walk towards smaller x, so dropping 0.01 below the noted place marks the first
  // movement. That comes slightly after the stun ends, hence the 0.1 s tolerance below.
  ASSERT_TRUE(stepUntil([&] { return m->position().x < x - 0.01f; }, 3));
  EXPECT_NEAR(now() - stunned, 10, 0.1f);
}

TEST_F(SupportUnits, APeelLetsAFlyerBy) {
  const ObjectRef peel = place("Peel", 22);
  const ObjectRef fly = spawnMonster("fly", 2, 6);
  stepFor(8);
  EXPECT_TRUE(peel);
  EXPECT_FALSE(fly->getComponent<Speed>()->stun);
}

TEST_F(SupportUnits, AnOwlTurnsTheFirstMonsterWhichThenFightsForThePlayer) {
  const ObjectRef owl = place("Owl", 21);
  step();
  owl->getComponent<Sleep>()->isSleep = false;  // awake, as on a night level
  const ObjectRef turned = spawnMonster("monster", 2);
  const ObjectRef next = spawnMonster("monster", 2, field::kSpawnX + 1.0f);
  ASSERT_TRUE(stepUntil([&] { return turned->compareTag("Player"); }, 40));
  EXPECT_TRUE(hypnosis::isTurned(*turned));
  EXPECT_EQ(turned->getComponent<Speed>()->collisionTag, "Enemy");
  // A negative x scale mirrors the picture, so the monster faces the way it now walks.
  EXPECT_LT(turned->localScale().x, 0);
  step();
  EXPECT_FALSE(owl) << "used up";
  step();
  const auto& lane = counting().ground2;
  EXPECT_EQ(std::find(lane.begin(), lane.end(), turned), lane.end()) << "dropped from the registry";
  EXPECT_GT(turned->getComponent<engine::RigidBody>()->velocity.x, 0) << "walks back";
  // It meets the next monster and the two bite each other.
  ASSERT_TRUE(stepUntil([&] { return healthOf(next) < 10; }, 20));
  EXPECT_LT(healthOf(turned), 10);
}

TEST_F(SupportUnits, AnAsleepOwlLetsMonstersPass) {
  const ObjectRef owl = place("Owl", 21);
  // Tagged by hand as a player's unit, so the missing tag cannot be the reason the monster is left
  // alone.
  owl->setTag("Player");
  const ObjectRef m = spawnMonster("monster", 2);
  ASSERT_TRUE(reach(m, owl));
  stepFor(1);
  EXPECT_EQ(m->tag(), "Enemy");
}

TEST_F(SupportUnits, TheYetisBoulderKillsEveryMonsterOfTheLaneAndTheYetiGoes) {
  const ObjectRef yeti = place("Yeti", 19);
  const ObjectRef first = spawnMonster("monster", 2);
  const ObjectRef behind = spawnMonster("monster2", 2, field::kSpawnX + 0.8f);
  const ObjectRef elsewhere = spawnMonster("monster", 1, 6);
  ASSERT_TRUE(stepUntil([&] { return yeti->getComponent<Rock>()->hit; }, 40));
  const float touched = now();
  const engine::TemplateRef boulder = projectileTemplate("Rock_ball");
  ASSERT_TRUE(stepUntil([&] { return !objectsOf(world, boulder).empty(); }, 1));
  EXPECT_NEAR(now() - touched, 0.5f, 0.05f);
  ASSERT_TRUE(stepUntil([&] { return !yeti; }, 2));
  // Both times run from the touch: the boulder appears at 0.5 s and the yeti leaves at 2 s. It
  // therefore stays about 1.5 s after the throw, in which a second boulder must not appear.
  EXPECT_NEAR(now() - touched, 2, 0.05f);
  ASSERT_TRUE(stepUntil([&] { return !first && !behind; }, 2));
  EXPECT_TRUE(elsewhere) << "the boulder keeps to its lane";
  EXPECT_EQ(objectsOf(world, boulder).size(), 1u) << "one boulder only";
}

TEST_F(SupportUnits, AStoneHoldsAMonsterAndShowsItsWearFromTenHitPoints) {
  const ObjectRef stone = place("Stone", 20);
  const ObjectRef m = spawnMonster("monster", 2);
  ASSERT_TRUE(reach(m, stone));
  auto* anim = stone->getComponent<engine::Animator>();
  // Waits for exactly 11, then exactly 10, to pin the threshold as inclusive: no wear at 11, wear
  // at 10. The step after each lets the stone pass its new health to the animator.
  ASSERT_TRUE(stepUntil([&] { return healthOf(stone) == 11; }, 25));
  step();
  EXPECT_FALSE(anim->getBool("deading"));
  ASSERT_TRUE(stepUntil([&] { return healthOf(stone) == 10; }, 2));
  step();
  EXPECT_TRUE(anim->getBool("deading"));
  EXPECT_LT(m->position().x, field::kSpawnX) << "the monster is still held at the stone";
  EXPECT_NEAR(m->position().x, stone->position().x, 0.8f);
}

TEST_F(SupportUnits, AStoneStatueStopsAHorsesLeap) {
  const ObjectRef statue = place("Stone2", 20);
  const ObjectRef horse = spawnMonster("horse", 2);
  ASSERT_TRUE(stepUntil([&] { return healthOf(statue) < 40 || !horse; }, 20));
  // The horse comes from larger x, so a greater x than the statue's means it has not got over.
  EXPECT_GT(horse->position().x, statue->position().x) << "held in front of the statue";
}

TEST_F(SupportUnits, AFireTurnsAMonkeysShotIntoAFireBallThatTakesTwo) {
  place("Monkey", 18);  // lane 2, column 0
  place("Fire", 20);
  const ObjectRef m = deftest::standingMonster(world, 2, 7);
  const engine::TemplateRef fireBall = projectileTemplate("Fire_ball");
  ASSERT_TRUE(stepUntil([&] { return !objectsOf(world, fireBall).empty(); }, 5));
  // Read once a fire ball exists but before it lands, so the difference is the damage of the first
  // hit alone.
  const int before = healthOf(m);
  ASSERT_TRUE(stepUntil([&] { return healthOf(m) < before; }, 2));
  EXPECT_EQ(before - healthOf(m), 2) << "a fire ball takes two";
  EXPECT_TRUE(objectsOf(world, projectileTemplate("Monkey_ball")).empty()) << "no plain shot got past";
}

TEST_F(SupportUnits, AnIceShotThroughTwoFiresBecomesAPlainShotAtTheFirstAndStaysOne) {
  place("Ice", 18);
  place("Fire", 20);
  place("Fire", 21);
  const ObjectRef m = deftest::standingMonster(world, 2, 7);
  ASSERT_TRUE(stepUntil([&] { return healthOf(m) < 1000; }, 5));
  // The monster starts with 1000, so one plain hit leaves 999. Had the second fire turned the
  // plain shot into a fire ball, it would be 998.
  EXPECT_EQ(healthOf(m), 999) << "one point, no fire ball";
  EXPECT_FLOAT_EQ(m->getComponent<Speed>()->speed, 1) << "and no cold";
  EXPECT_TRUE(objectsOf(world, projectileTemplate("Fire_ball")).empty());
}

TEST_F(SupportUnits, AFireSetsAGiraffesShotOnFlyingMonsters) {
  place("Fire", 20);
  // The shot is put straight into lane 2 without a giraffe, so only the fire's effect on it is
  // tested.
  GameObject& shot = world.instantiate(projectileTemplate("Giraffe_ball"), {1.2f, field::laneY(2)});
  (void)shot;
  ObjectRef ball;
  ASSERT_TRUE(stepUntil(
      [&] {
        const auto balls = objectsOf(world, projectileTemplate("Fire_ball"));
        // Kept as a handle outside the lambda, so the checks below look at the same ball that
        // ended the wait.
        if (!balls.empty()) ball = balls.front()->ref();
        return bool(ball);
      },
      1));
  EXPECT_EQ(ball->getComponent<Fire_ball>()->target, "FlyEnemy");
  // The ball carries two colliders, and for flying targets the capsule is on and the circle off.
  EXPECT_TRUE(ball->getComponent<engine::CapsuleCollider>()->enabled());
  EXPECT_FALSE(ball->getComponent<engine::CircleCollider>()->enabled());
  EXPECT_FLOAT_EQ(ball->localScale().x, 2);
}

}  // namespace
