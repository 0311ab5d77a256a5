/*
 * Follows a horse from its gallop at 1 through a leap at 3 over the first unit to an ordinary walk
 * at 0.4 and a fight with the next one, and checks that a stone cancels the leap before or during
 * it. The tests wait on the flags jumping and jumped, then step once more before reading speed and
 * animation. The log captured by the fixture tells whether a leap took place.
 */
#include <gtest/gtest.h>

#include "battle/health.h"
#include "enemies/horse.h"
#include "enemy_support.h"
#include "platform/log.h"

using battletest::BattleTest;
using enemytest::strikeTimes;
using engine::ObjectRef;

namespace {

class HorseTest : public BattleTest {
 protected:
  engine::LogCapture log;
  Horse& horse(const ObjectRef& m) { return *m->getComponent<Horse>(); }
  float vx(const ObjectRef& m) { return m->getComponent<engine::RigidBody>()->velocity.x; }
};

TEST_F(HorseTest, LeapsPastTheFirstUnitThenFightsTheNext) {
  ObjectRef first = placeUnit(22, 10);   // x = 4
  ObjectRef second = placeUnit(20, 10);  // x = 2
  ObjectRef m = spawnMonster("horse", 2, 4.8f);
  step(2);
  EXPECT_FLOAT_EQ(vx(m), -1.0f) << "gallops at 1 before the first unit";

  ASSERT_TRUE(stepUntil([&] { return horse(m).jumping; }, 1));
  step();
  EXPECT_TRUE(log.contains("Jump"));
  EXPECT_FLOAT_EQ(vx(m), -3.0f);
  EXPECT_TRUE(m->getComponent<engine::Animator>()->getBool("dash"));

  ASSERT_TRUE(stepUntil([&] { return horse(m).jumped; }, 1.5f));
  // The unit's far edge is at 4 - 0.4 = 3.6; another 0.3 beyond it, with 0.1 of slack, makes the
  // limit 3.4.
  EXPECT_LT(m->position().x, 4 - 0.4f - 0.3f + 0.1f) << "landed beyond the first unit";
  EXPECT_EQ(first->getComponent<Health>()->health, 10) << "no strike during the leap";
  step();
  EXPECT_FALSE(horse(m).jumping);
  EXPECT_FALSE(m->getComponent<engine::Animator>()->getBool("dash"));
  EXPECT_FLOAT_EQ(vx(m), -0.4f);

  // Drops the line of the first leap, so that a Jump found later could only come from a second
  // one.
  log.clear();
  const auto strikes = strikeTimes(*this, second->getComponent<Health>(), 4);
  EXPECT_GE(strikes.size(), 1u) << "an ordinary fight at the second unit";
  EXPECT_FALSE(log.contains("Jump"));
  EXPECT_TRUE(log.contains("Hit"));
  EXPECT_GT(m->position().x, 2.0f);
  EXPECT_EQ(first->getComponent<Health>()->health, 10);
}

// A stone (layer "Stone2") ends the gallop before it becomes a leap.
TEST_F(HorseTest, AStoneFirstPreventsTheLeap) {
  ObjectRef stone = placeUnit(22, 2, {0.8f, 0.8f}, "stone");
  stone->setLayer("Stone2");
  ObjectRef unit = placeUnit(20, 10);
  ObjectRef m = spawnMonster("horse", 2, 4.8f);
  ASSERT_TRUE(stepUntil([&] { return !stone; }, 5)) << "the horse bites the stone down";
  // The flag is set although no leap took place: it means that the chance to leap is used up.
  EXPECT_TRUE(horse(m).jumped);
  EXPECT_FALSE(log.contains("Jump"));
  EXPECT_GT(m->position().x, 4.0f) << "it never passed the stone";
  step(2);
  EXPECT_FLOAT_EQ(vx(m), -0.4f);
  const auto strikes = strikeTimes(*this, unit->getComponent<Health>(), 6);
  EXPECT_GE(strikes.size(), 1u);
  EXPECT_FALSE(log.contains("Jump"));
}

TEST_F(HorseTest, StoneDuringTheLeapEndsIt) {
  ObjectRef unit = placeUnit(22, 10);
  ObjectRef m = spawnMonster("horse", 2, 4.8f);
  ASSERT_TRUE(stepUntil([&] { return horse(m).jumping; }, 1));
  // A stone rolled in right in front of it.
  engine::GameObject& rock = world.createObject("rock", nullptr, m->position() - engine::Vec2{0.5f, 0});
  rock.setLayer("Stone2");
  // The rock gets neither Health nor the Player tag, so its layer and trigger alone have to end
  // the leap.
  rock.addComponent<engine::BoxCollider>(engine::Vec2{0.5f, 0.5f}, true);
  ASSERT_TRUE(stepUntil([&] { return horse(m).jumped; }, 0.5f));
  step();
  EXPECT_FALSE(horse(m).jumping);
  // Reads the field because the velocity may be zero here: the horse is still in contact and stops
  // to fight.
  EXPECT_FLOAT_EQ(horse(m).fast, 0.4f);
  // Still touching the unit, it now fights it.
  EXPECT_GE(strikeTimes(*this, unit->getComponent<Health>(), 2).size(), 1u);
}

}  // namespace
