/*
 * Covers monsters that depart from the plain walk and bite: a dolphin that units can target only
 * while it bites, a fly that nothing stops, and a bomb that spends itself on its first contact.
 * The tests place units in a lane, step the world and then look at tags, hit points and what the
 * lane registry offers a shooter.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/health.h"
#include "battle/speed.h"
#include "enemy_support.h"

using battletest::BattleTest;
using enemytest::strikeTimes;
using engine::ObjectRef;

namespace {

class Walkers : public BattleTest {
 protected:
  float vx(const ObjectRef& m) { return m->getComponent<engine::RigidBody>()->velocity.x; }
};

TEST_F(Walkers, DolphinShowsItselfOnlyWhileItBites) {
  ObjectRef spot = placeUnit(36, 50);  // lane 4, column 0
  const engine::Sprite& shooter = *spot->getComponent<engine::Sprite>();
  ObjectRef unit = placeUnit(40, 3);  // lane 4, column 4
  ObjectRef d = spawnMonster("dolphin", 4, 5.2f);
  step(2);
  EXPECT_EQ(d->tag(), "SubEnemy");
  EXPECT_EQ(counting().hitting(shooter), nullptr);
  // hitting passes over a SubEnemy, while allHitting returns it too.
  EXPECT_EQ(counting().allHitting(shooter), d.get());

  ASSERT_TRUE(stepUntil([&] { return d->compareTag("Enemy"); }, 2));
  EXPECT_EQ(counting().hitting(shooter), d.get());
  // Three points take 1.3 s to the first strike and two intervals of 1 s, so 3.3 s of contact fit
  // into the 5 s.
  ASSERT_TRUE(stepUntil([&] { return !unit; }, 5));
  step();
  EXPECT_EQ(d->tag(), "SubEnemy") << "dives again when the contact ends";
  EXPECT_EQ(counting().hitting(shooter), nullptr);
}

TEST_F(Walkers, TurnedDolphinKeepsThePlayersTagWhileItBites) {
  ObjectRef d = spawnMonster("dolphin", 3, 5);
  Speed& s = *d->getComponent<Speed>();
  s.collisionTag = "Enemy";
  s.subSpeed = -1;
  d->setTag("Player");
  d->setLocalScale({-1, 1});
  ObjectRef enemy = spawnMonster("monster", 3, 6.2f);
  ASSERT_TRUE(stepUntil([&] { return enemy->getComponent<Health>()->health < 10; }, 4));
  EXPECT_EQ(d->tag(), "Player");
}

TEST_F(Walkers, AFlyPassesEveryUnit) {
  std::vector<ObjectRef> units;
  for (int c = 0; c < field::kColumns; ++c) units.push_back(placeUnit(18 + c, 5));
  ObjectRef fly = spawnMonster("fly", 2);
  step();
  const float pace = vx(fly);
  EXPECT_LT(pace, 0);
  const bool through = stepUntil(
      [&] {
        // Checked inside the condition, at each step, so even a brief halt at a unit fails.
        EXPECT_FLOAT_EQ(vx(fly), pace);
        return fly->position().x < -1;
      },
      60);
  EXPECT_TRUE(through);
  for (const ObjectRef& u : units) {
    ASSERT_TRUE(u);
    EXPECT_EQ(u->getComponent<Health>()->health, 5);
  }
}

TEST_F(Walkers, BombTakesTheFirstUnitWithIt) {
  ObjectRef unit = placeUnit(22, 30);
  ObjectRef behind = placeUnit(20, 30);
  ObjectRef bomb = spawnMonster("bom", 2, 4.8f);
  step(2);
  EXPECT_LT(vx(bomb), 0);
  ASSERT_TRUE(stepUntil([&] { return !bomb; }, 2)) << "gone at once on contact";
  ASSERT_TRUE(unit);
  // The bomb only empties the hit points; the unit is still there until the next step, so this has
  // to be read before stepping.
  EXPECT_EQ(unit->getComponent<Health>()->health, 0);
  engine::GameObject* blast = world.find("bom_exp");
  ASSERT_NE(blast, nullptr);
  EXPECT_FLOAT_EQ(blast->position().y, field::laneY(2));
  // Held as a reference because it turns false once the explosion is destroyed, which a raw
  // pointer would not.
  ObjectRef exp = blast->ref();
  step();
  EXPECT_FALSE(unit) << "the unit dies at its next step";
  EXPECT_EQ(behind->getComponent<Health>()->health, 30);
  stepFor(0.7f);
  EXPECT_TRUE(exp);
  stepFor(0.12f);
  EXPECT_FALSE(exp) << "the explosion lasts 0.8 s";
  EXPECT_EQ(world.findAllWithTag("Dead").size(), 0u) << "a bomb that goes off is not killed";
}

TEST_F(Walkers, BombIgnoresEverythingButThePlayersSide) {
  ObjectRef bomb = spawnMonster("bom", 1, 6);
  ObjectRef other = spawnMonster("monster", 1, 5.5f);
  stepFor(1);
  EXPECT_TRUE(bomb);
  EXPECT_TRUE(other);
  other->setTag("Player");  // turned: now fair game
  // Two steps, because the victim is left at 0 hit points by the blast and goes one step after the
  // bomb.
  step(2);
  EXPECT_FALSE(bomb);
  EXPECT_FALSE(other);
}

}  // namespace
