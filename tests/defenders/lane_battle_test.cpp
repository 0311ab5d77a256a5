// Whole encounters in one lane with the game's own templates: a unit on its cell, a monster walking
// in from the spawn zone, the fixed clock running until something gives.
#include <gtest/gtest.h>

#include <string>

#include "battle/health.h"
#include "content/monsters.h"
#include "content/units.h"
#include "defenders/elephant.h"
#include "enemies/monster2.h"
#include "platform/log.h"
#include "support/battle_fixture.h"

namespace {

using engine::ObjectRef;

class LaneBattle : public battletest::BattleTest {
 protected:
  engine::LogCapture quiet_;

  // Night animals awake, as on a night level.
  ObjectRef place(const char* card, int cell) { return placeAwake(unitTemplate(card), cell); }
  static int hp(const ObjectRef& o) {
    const engine::GameObject* g = o.get();
    const Health* h = g ? g->getComponent<Health>() : nullptr;
    return h ? h->health : 0;
  }
  // Copies of `shot` alive now.
  int shotsInFlight(const char* shot) {
    const engine::TemplateRef t = projectileTemplate(shot);
    int n = 0;
    world.forEachObject([&](engine::GameObject& o) { n += o.sourceTemplate() == t; });
    return n;
  }
};

TEST_F(LaneBattle, AMonkeyStopsAndKillsAPlainMonsterInItsLane) {
  const ObjectRef monkey = place("Monkey", 20);
  const ObjectRef monster = spawnMonster("monster", 2);
  const int full = hp(monkey);
  ASSERT_TRUE(stepUntil([&] { return !monster; }, 60));
  EXPECT_TRUE(monkey) << "the monkey survives";
  EXPECT_EQ(hp(monkey), full) << "a lone monster dies before it reaches the monkey";
}

TEST_F(LaneBattle, AMonsterInAnotherLaneIsNotShotAt) {
  place("Monkey", 20);
  const ObjectRef monster = spawnMonster("monster", 1);
  stepFor(8);
  EXPECT_EQ(shotsInFlight("Monkey_ball"), 0);
  EXPECT_EQ(hp(monster), monsterTuning()[0].health);
}

TEST_F(LaneBattle, AFlyPassesEveryUnitUntouched) {
  place("Monkey", 20);
  place("Double", 19);
  const ObjectRef fly = spawnMonster("fly", 2);
  const int full = hp(fly);
  float minX = 100;
  while (fly && now() < 60) {
    step();
    if (const engine::GameObject* f = fly.get()) minX = std::min(minX, f->position().x);
  }
  EXPECT_LT(minX, 0.5f) << "it flew past the units at columns 1 and 2";
  if (fly) {
    EXPECT_EQ(hp(fly), full);
  }
  EXPECT_EQ(shotsInFlight("Monkey_ball"), 0);
}

TEST_F(LaneBattle, AMonsterWalkingIntoALineOfShootersDies) {
  for (int cell : {18, 19, 20}) place("Monkey", cell);
  const ObjectRef armoured = spawnMonster("monster2", 2);
  const ObjectRef plain = spawnMonster("monster", 2, field::kSpawnX + 1);
  ASSERT_TRUE(stepUntil([&] { return !armoured && !plain; }, 90));
}

TEST_F(LaneBattle, AnElephantFiresOnlyAtAnArmouredMonster) {
  place("Elephant", 20);
  const ObjectRef plain = spawnMonster("monster", 2, 7);
  // Give it time to wind up more than once: nothing is thrown at a monster without armour.
  for (int i = 0; i < 250; ++i) {
    step();
    ASSERT_EQ(shotsInFlight("Elephant_ball"), 0) << "at t = " << now();
  }
  world.destroy(plain);
  const ObjectRef armoured = spawnMonster("monster2", 2, 7);
  ASSERT_TRUE(stepUntil([&] { return shotsInFlight("Elephant_ball") > 0; }, 3)) << "the armour draws a shot";
  // The shot strips the armour: the monster keeps the hit points under it.
  ASSERT_TRUE(stepUntil([&] { return hp(armoured) <= 10; }, 3));
  EXPECT_EQ(hp(armoured), 10);
}

TEST_F(LaneBattle, AnElephantRestsTenToFifteenSecondsBetweenShots) {
  place("Elephant", 20);
  const ObjectRef first = spawnMonster("monster2", 2, 7);
  ASSERT_TRUE(stepUntil([&] { return shotsInFlight("Elephant_ball") > 0; }, 3));
  const float shotAt = now();
  ASSERT_TRUE(stepUntil([&] { return shotsInFlight("Elephant_ball") == 0; }, 3));
  // A second armoured monster right away: no shot until the rest is over.
  world.destroy(first);
  spawnMonster("monster2", 2, 7);
  ASSERT_TRUE(stepUntil([&] { return shotsInFlight("Elephant_ball") > 0; }, 20));
  const float rest = now() - shotAt;
  // The rest is drawn from 10 to 15 s; the next shot leaves its 0.3 s wind-up after it.
  EXPECT_GE(rest, 10.0f);
  EXPECT_LE(rest, 15.0f + 0.3f + 0.05f);
}

}  // namespace
