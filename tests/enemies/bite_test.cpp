/*
 * Steps a simulated battle and measures when a monster's bites land and how a contact begins and
 * ends. A ContactClock on the unit notes the first touch, strikeTimes turns falling hit points
 * into game times, and the tests compare the two, so the clock has to be attached before the
 * monster arrives. The parameterised cycle checks pace and rhythm; the tests after it cover lost
 * targets, freezing, armour, log output and monsters that changed sides.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/health.h"
#include "battle/speed.h"
#include "content/monsters.h"
#include "enemies/monster.h"
#include "enemy_support.h"
#include "platform/log.h"

using battletest::BattleTest;
using enemytest::ContactClock;
using enemytest::strikeTimes;
using engine::ObjectRef;

namespace {

constexpr int kCell = 22;  // lane 2, column 4
constexpr float kUnitHalf = 0.4f;

float tuningFast(std::string_view name) {
  for (const MonsterTuning& t : monsterTuning())
    if (t.name == name) return t.fast;
  ADD_FAILURE() << "no tuning for " << name;
  return 0;
}

float halfWidth(std::string_view name) {
  for (const MonsterTuning& t : monsterTuning())
    if (t.name == name) return t.size.x / 2;
  return 0;
}

struct BiteCase {
  const char* name;
  const char* monster;
  int ownHealth;  // set before it starts; 0 keeps the template's
  bool cold;
  float move;      // extra factor of a stripped Fast
  float first;     // seconds from the start of the contact to the first strike
  float interval;  // seconds between strikes
};

class BiteCycle : public BattleTest, public ::testing::WithParamInterface<BiteCase> {};

// Walks at fast x factor, stops at the unit, first strike after first, then one per interval.
TEST_P(BiteCycle, WalksStopsAndStrikesOnTheClock) {
  const BiteCase& c = GetParam();
  ObjectRef unit = placeUnit(kCell, 50);
  auto& clock = unit->addComponent<ContactClock>();
  const float unitX = field::cellCenter(kCell).x;
  // The trigger edges start 0.1 apart, so two steps of walking can be seen before the contact. For
  // a unit at 4 that puts the monster at 4.5 plus its own half width.
  ObjectRef m = spawnMonster(c.monster, 2, unitX + kUnitHalf + halfWidth(c.monster) + 0.1f);
  // Set before the first step, so a Fast at 15 has already shed its armour when its velocity is
  // read.
  if (c.ownHealth) m->getComponent<Health>()->health = c.ownHealth;
  if (c.cold) m->getComponent<Speed>()->setCold();  // cold until t = 5
  step(2);
  const float factor = c.cold ? 0.5f : 1.0f;
  EXPECT_FLOAT_EQ(m->getComponent<engine::RigidBody>()->velocity.x, -tuningFast(c.monster) * factor * c.move);

  engine::Ref<Health> target = unit->getComponent<Health>();
  // The 4.6 s end before the cold does at t = 5, so a cold monster keeps its slow rhythm
  // throughout. At 0.3 x 0.5 a plain one covers the 0.1 gap in about 0.67 s and strikes near 1.27
  // and 3.27; a third strike near 5.27 falls outside.
  const std::vector<float> strikes = strikeTimes(*this, target, 4.6f);
  ASSERT_GE(clock.touched, 0) << "never reached the unit";
  ASSERT_GE(strikes.size(), 2u);
  EXPECT_NEAR(strikes[0] - clock.touched, c.first, 0.05f);
  EXPECT_NEAR(strikes[1] - strikes[0], c.interval, 0.03f);
  if (strikes.size() > 2) {
    EXPECT_NEAR(strikes[2] - strikes[1], c.interval, 0.03f);
  }
  // strikeTimes adds the same time once per point lost in a step, so equal times would mean a bite
  // worth several points.
  EXPECT_LT(strikes.front(), strikes.back()) << "one point per strike";
  // It stands still while the contact lasts.
  const float x = m->position().x;
  step(10);
  EXPECT_FLOAT_EQ(m->position().x, x);
  EXPECT_TRUE(m->getComponent<engine::Animator>()->getBool("hit"));
}

// Half the pace doubles both times: 0.3 and 1 become 0.6 and 2. A Fast without armour has them
// divided by 2.5, giving 0.12 and 0.4, or 0.24 and 0.8 when also cold; its 15 hit points are one
// below the 16 at which the armour still holds. The dolphin takes one second more before its first
// strike.
INSTANTIATE_TEST_SUITE_P(
    Monsters, BiteCycle,
    ::testing::Values(BiteCase{"Plain", "monster", 0, false, 1, 0.3f, 1.0f},
                      BiteCase{"PlainCold", "monster", 0, true, 1, 0.6f, 2.0f},
                      BiteCase{"Armoured", "monster2", 0, false, 1, 0.3f, 1.0f},
                      BiteCase{"ArmouredCold", "monster3", 0, true, 1, 0.6f, 2.0f},
                      BiteCase{"FastInArmour", "fast", 0, false, 1, 0.3f, 1.0f},
                      BiteCase{"FastStripped", "fast", 15, false, 2.5f, 0.12f, 0.4f},
                      BiteCase{"FastStrippedCold", "runner", 15, true, 2.5f, 0.24f, 0.8f},
                      BiteCase{"Witch", "witch", 0, false, 1, 0.3f, 1.0f},
                      BiteCase{"Tank", "tank", 0, false, 1, 0.3f, 1.0f},
                      BiteCase{"Dolphin", "dolphin", 0, false, 1, 1.3f, 1.0f}),
    [](const ::testing::TestParamInfo<BiteCase>& p) { return std::string(p.param.name); });

class Bites : public BattleTest {};

TEST_F(Bites, KillsTheUnitThenWalksOn) {
  ObjectRef unit = placeUnit(kCell, 2);
  ObjectRef m = spawnMonster("monster", 2, 5);
  ASSERT_TRUE(stepUntil([&] { return !unit; }, 5));
  step(2);
  EXPECT_FALSE(m->getComponent<Monster>()->hit);
  EXPECT_FALSE(m->getComponent<Monster>()->playerHealth);
  EXPECT_FALSE(m->getComponent<engine::Animator>()->getBool("hit"));
  const float x = m->position().x;
  step(10);
  EXPECT_LT(m->position().x, x);
  // The unit stood at 4, so this asks for less than 3. Even from the start at 5, 2 units at 0.3 a
  // second take under 7 s.
  EXPECT_TRUE(stepUntil([&] { return m->position().x < field::cellCenter(kCell).x - 1; }, 10));
}

TEST_F(Bites, ATargetRemovedByOthersIsLeftAlone) {
  ObjectRef unit = placeUnit(kCell, 50);
  ObjectRef m = spawnMonster("monster", 2, 4.8f);
  stepFor(1);
  ASSERT_TRUE(m->getComponent<Monster>()->playerHealth);
  world.destroy(*unit);
  step();
  EXPECT_FALSE(m->getComponent<Monster>()->playerHealth);
  stepFor(1);
  EXPECT_LT(m->position().x, 4.8f - 0.2f) << "walks on once the contact has ended";
}

// A contact that ends with the unit still standing (here its trigger is switched off) lets the
// monster go; the next unit it meets gets the full delay before the first strike.
TEST_F(Bites, EachNewContactStartsTheDelayAfresh) {
  ObjectRef first = placeUnit(kCell, 50);
  ObjectRef second = placeUnit(kCell - 2, 50);  // two columns nearer the player's end
  ObjectRef m = spawnMonster("monster", 2, 4.8f);
  // At least one strike has to land first, so that the monster is between bites when the contact
  // ends and a leftover interval would show.
  ASSERT_FALSE(strikeTimes(*this, first->getComponent<Health>(), 2).empty());
  first->getComponent<engine::BoxCollider>()->setEnabled(false);
  step();
  EXPECT_FALSE(m->getComponent<Monster>()->hit);
  EXPECT_FALSE(m->getComponent<Monster>()->playerHealth);
  auto& clock = second->addComponent<ContactClock>();
  // The units are 2 apart, so at 0.3 a second the walk takes about 6.7 s and the first strike
  // comes near 7 s, inside the 8 s watched.
  const auto strikes = strikeTimes(*this, second->getComponent<Health>(), 8);
  ASSERT_GE(clock.touched, 0);
  ASSERT_FALSE(strikes.empty());
  EXPECT_NEAR(strikes[0] - clock.touched, 0.3f, 0.05f);
}

TEST_F(Bites, FrozenAtContactNeverStrikesWhileItLasts) {
  ObjectRef unit = placeUnit(kCell, 50);
  ObjectRef m = spawnMonster("monster", 2, 4.6f);  // already touching
  // Has to come before the first step, because the delay is set from the speed at the moment of
  // contact.
  m->getComponent<Speed>()->setFreeze();
  engine::Ref<Health> target = unit->getComponent<Health>();
  const std::vector<float> strikes = strikeTimes(*this, target, 30);
  EXPECT_TRUE(strikes.empty()) << "the delay set while frozen is endless, even after the thaw";
  EXPECT_EQ(target->health, 50);
  EXPECT_TRUE(m->getComponent<Monster>()->hit);
}

TEST_F(Bites, ArmourDropsAtItsThreshold) {
  struct Row {
    const char* monster;
    int above;  // hit points at which the armour is still on
  };
  for (const Row& r : {Row{"monster2", 11}, Row{"fast", 16}}) {
    ObjectRef m = spawnMonster(r.monster, 1, 9);
    Health& h = *m->getComponent<Health>();
    h.health = r.above;
    step(2);
    EXPECT_FALSE(m->getComponent<engine::Animator>()->getBool("drop")) << r.monster;
    const float before = m->getComponent<engine::RigidBody>()->velocity.x;
    // One point less crosses the threshold: monster2 goes from 11 to 10, fast from 16 to 15.
    h.health -= 1;
    step();
    EXPECT_TRUE(m->getComponent<engine::Animator>()->getBool("drop")) << r.monster;
    h.health = 40;  // dropping is one-way
    step(2);
    EXPECT_TRUE(m->getComponent<engine::Animator>()->getBool("drop")) << r.monster;
    const float after = m->getComponent<engine::RigidBody>()->velocity.x;
    if (std::string_view(r.monster) == "fast") {
      EXPECT_FLOAT_EQ(after, before * 2.5f);
    } else {
      EXPECT_FLOAT_EQ(after, before) << "only the look changes";
    }
  }
}

TEST_F(Bites, ArmouredKindsLogEachStrike) {
  for (const char* name : {"monster2", "fast"}) {
    engine::LogCapture log;
    // A fresh capture and a fresh battle per kind keep one kind's lines and strikes out of the
    // next count.
    BattleFixture f;
    ObjectRef unit = f.placeUnit(kCell, 50);
    f.spawnMonster(name, 2, 4.8f);
    const auto strikes = strikeTimes(f, unit->getComponent<Health>(), 3);
    int hits = 0;
    for (const auto& line : log.lines()) hits += line == "Hit";
    EXPECT_EQ(hits, static_cast<int>(strikes.size())) << name;
    EXPECT_GE(hits, 2) << name;
  }
  engine::LogCapture log;
  ObjectRef unit = placeUnit(kCell, 50);
  spawnMonster("monster", 2, 4.8f);
  ASSERT_FALSE(strikeTimes(*this, unit->getComponent<Health>(), 3).empty());
  EXPECT_FALSE(log.contains("Hit")) << "the plain walker bites silently";
}

// A monster turned to the player's side walks back and bites the monsters it meets.
TEST_F(Bites, TurnedMonsterWalksBackAndBitesEnemies) {
  ObjectRef turned = spawnMonster("monster", 3, 5);
  Speed& s = *turned->getComponent<Speed>();
  // These settings work together: collisionTag names whom it bites, subSpeed of -1 reverses its
  // walk, and the Player tag makes enemies treat it as a unit.
  s.collisionTag = "Enemy";
  s.subSpeed = -1;
  turned->setTag("Player");
  turned->setLocalScale({-1, 1});
  ObjectRef enemy = spawnMonster("monster", 3, 6.5f);
  step(2);
  EXPECT_FLOAT_EQ(turned->getComponent<engine::RigidBody>()->velocity.x, 0.3f);
  engine::Ref<Health> enemyHealth = enemy->getComponent<Health>();
  engine::Ref<Health> turnedHealth = turned->getComponent<Health>();
  const int startEnemy = enemyHealth->health, startTurned = turnedHealth->health;
  // They start 1.5 apart and close at 0.6 a second, so they meet within 2.5 s and about as long
  // remains for both to bite.
  stepFor(5);
  EXPECT_LT(enemyHealth->health, startEnemy);
  EXPECT_LT(turnedHealth->health, startTurned) << "and the enemy bites it back, a unit to it";
  EXPECT_TRUE(counting().ground3.size() == 1 && counting().ground3.front() == enemy)
      << "the turned one is no longer listed";
}

}  // namespace
