/*
 * Runs the battle fixture's world with placed monsters and units, writes straight to their health
 * and then steps, because a change of health only takes effect when the next step sees it. What
 * comes of it is read back from the world: whether the reference to the victim has gone empty,
 * which objects carry the tag Dead or Coin, the hit mark on the sprite, and the state of the box
 * colliders. The coin tests also keep a second generator with the fixture's seed and draw from it
 * in the order of the deaths, so they rely on nothing else drawing from the world's generator.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "battle/health.h"
#include "battle/speed.h"
#include "content/monsters.h"
#include "platform/layers.h"
#include "platform/random.h"
#include "support/battle_fixture.h"

using battletest::BattleTest;
using engine::GameObject;
using engine::ObjectRef;

namespace {

class HealthTest : public BattleTest {
 protected:
  // Monsters that drop nothing unless a test asks for a coin.
  MonsterTemplates quiet = makeMonsterTemplates(nullptr);

  // The cast keeps comparisons with plain int literals and counters free of signed and unsigned
  // mixing.
  int countTagged(const char* tag) const { return static_cast<int>(world.findAllWithTag(tag).size()); }
  // A still monster that will not touch anything: it stands far from the units.
  ObjectRef still(const MonsterTemplates& set, int lane, float x = 6) {
    // subSpeed acts as a factor on the walking speed, so zero keeps the monster at the x it was
    // given. The position checks below compare that x after several steps and would miss if it
    // walked.
    ObjectRef m = spawnMonster(set.find("monster"), lane, x);
    m->getComponent<Speed>()->subSpeed = 0;
    return m;
  }
};

TEST_F(HealthTest, OverkillDiesOnceAtTheNextStep) {
  ObjectRef m = still(quiet, 2);
  step();
  // This reference goes into the monster's own component, so it may be used only until the step
  // that destroys the monster. After that, only m can be asked.
  Health& h = *m->getComponent<Health>();
  h.health = 1;
  // The health goes from 1 to -1 without ever being 0, so a death check for exactly zero would
  // miss this monster.
  h.health -= 2;
  EXPECT_EQ(h.health, -1);
  EXPECT_TRUE(m) << "nothing happens before the next step";
  step();
  EXPECT_FALSE(m);
  EXPECT_EQ(countTagged("Dead"), 1);
  step(3);
  EXPECT_EQ(countTagged("Dead"), 1) << "one death object only";
}

TEST_F(HealthTest, LivesWhileAboveZero) {
  ObjectRef m = still(quiet, 2);
  step();
  // One is the last value tested as alive, and the tests below use 0 as dead, so together they fix
  // where the boundary lies.
  m->getComponent<Health>()->health = 1;
  stepFor(1);
  EXPECT_TRUE(m);
  EXPECT_EQ(countTagged("Dead"), 0);
}

TEST_F(HealthTest, AHitIsMarkedOnTheSpriteAtTheStepThatSeesIt) {
  ObjectRef m = still(quiet, 2);
  step();
  const engine::Sprite& sprite = *m->getComponent<engine::Sprite>();
  Health& h = *m->getComponent<Health>();
  EXPECT_LT(sprite.hitAt, 0) << "not hit yet";
  h.health += 10;  // a rise is no hit
  step();
  EXPECT_LT(sprite.hitAt, 0);
  // Even after this drop the health is 8 above where it began. The hit must therefore be found
  // against the value at the previous step, not against the starting health.
  h.health -= 2;
  step();
  // Copied by value, since the sprite reference will show the later mark once the next hit lands.
  const float first = sprite.hitAt;
  EXPECT_FLOAT_EQ(first, world.time()) << "the hit is dated to the step that saw it";
  stepFor(1);
  EXPECT_FLOAT_EQ(sprite.hitAt, first) << "no new hit, no new mark";
  h.health -= 1;
  step();
  EXPECT_FLOAT_EQ(sprite.hitAt, world.time());
  EXPECT_GT(sprite.hitAt, first);
}

TEST_F(HealthTest, DeathObjectTakesThePlaceTheLaneAndTheParent) {
  ObjectRef m = still(quiet, 3, 5.5f);
  step();
  // The parent has to be read while the monster lives; after the next step there is nothing left
  // to ask.
  GameObject* zone = m->parent();
  m->getComponent<Health>()->health = 0;
  step();
  ASSERT_FALSE(m);
  GameObject* dead = world.findWithTag("Dead");
  ASSERT_NE(dead, nullptr);
  EXPECT_EQ(dead->parent(), zone);
  EXPECT_FLOAT_EQ(dead->position().x, 5.5f);
  EXPECT_FLOAT_EQ(dead->position().y, field::laneY(3));
  EXPECT_EQ(dead->getComponent<engine::Sprite>()->sortingOrder, field::monsterOrder(3));
  EXPECT_GT(dead->localScale().x, 0);
  // The death object removes itself, which would leave the raw pointer dangling, so its end is
  // watched through a reference. The two waits, 0.86 s and then 0.1 s more, put the checks on
  // either side of 0.9 s.
  ObjectRef remains = dead->ref();
  stepFor(0.86f);
  EXPECT_TRUE(remains);
  stepFor(0.1f);
  EXPECT_FALSE(remains) << "the death effect lasts 0.9 s";
}

TEST_F(HealthTest, TurnedMonsterLeavesAMirroredDeathObject) {
  ObjectRef m = still(quiet, 1);
  m->setTag("Player");
  // The tag and the negative x scale are set together here. The unit test that follows shows that
  // the tag by itself does not mirror the death object.
  m->setLocalScale({-1, 1});
  step();
  m->getComponent<Health>()->health = 0;
  step();
  GameObject* dead = world.findWithTag("Dead");
  ASSERT_NE(dead, nullptr);
  EXPECT_LT(dead->localScale().x, 0);
}

TEST_F(HealthTest, AUnitDiesWithoutMirrorOrCoin) {
  ObjectRef u = placeUnit(11, 1);
  u->getComponent<Health>()->coin = placeholderCoinTemplate();
  // Uses the monsters' death template, so the unit's death leaves an object that can be found by
  // the tag Dead.
  u->getComponent<Health>()->destroyObject = quiet.dead;
  step();
  u->getComponent<Health>()->health = 0;
  step();
  EXPECT_FALSE(u);
  GameObject* dead = world.findWithTag("Dead");
  ASSERT_NE(dead, nullptr);
  EXPECT_GT(dead->localScale().x, 0) << "tag Player alone does not mirror";
  EXPECT_EQ(dead->parent(), &cell(11));
  EXPECT_EQ(dead->getComponent<engine::Sprite>()->sortingOrder, field::unitOrder(1));
}

// Which deaths drop a coin follows the run's generator: one draw in 0..6 per dying monster, a coin on 5.
TEST_F(HealthTest, CoinsFollowTheSeededDrawOnlyForMonsters) {
  const MonsterTemplates withCoin = makeMonsterTemplates(placeholderCoinTemplate());
  constexpr int kDeaths = 350;
  // Stays in step with the world's generator only while each monster's death costs exactly one
  // draw and nothing else draws. One extra draw anywhere would shift all later results.
  engine::Random replay(1);  // the fixture's seed
  int expected = 0;
  for (int i = 0; i < kDeaths; ++i) {
    ObjectRef m = still(withCoin, i % field::kLanes);
    if (i % 2) m->setTag("Player");  // turned monsters drop coins too
    ObjectRef u = placeUnit(i % field::kCells);
    // The unit dies in the same step with a coin template of its own, yet must neither drop it nor
    // take a draw. Either would pull the count away from the replay.
    u->getComponent<Health>()->coin = placeholderCoinTemplate();
    step();
    m->getComponent<Health>()->health = 0;
    u->getComponent<Health>()->health = 0;
    step();
    expected += replay.range(0, 7) == 5;
  }
  EXPECT_EQ(countTagged("Coin"), expected);
  // About one in seven (50 expected); far outside this band the draw is not 1 in 7.
  EXPECT_GT(expected, 25);
  // The seed is fixed, so the total is the same on every run and these bounds cannot fail by
  // chance.
  EXPECT_LT(expected, 80);
}

TEST_F(HealthTest, CoinAppearsWhereTheMonsterDied) {
  const MonsterTemplates withCoin = makeMonsterTemplates(placeholderCoinTemplate());
  engine::Random replay(1);
  // Counts the draws before the first 5. If the replay gave 2, 0, 5, two monsters would die
  // without a coin and the third would drop one.
  int deaths = 0;
  while (replay.range(0, 7) != 5) ++deaths;
  for (int i = 0; i < deaths; ++i) {
    ObjectRef m = still(withCoin, 0);
    step();
    m->getComponent<Health>()->health = 0;
    step();
  }
  EXPECT_EQ(countTagged("Coin"), 0);
  // Lane and x differ from those of the earlier deaths, so a coin placed from stale data would
  // show up in the position checks.
  ObjectRef lucky = still(withCoin, 4, 3.25f);
  step();
  lucky->getComponent<Health>()->health = 0;
  step();
  GameObject* coin = world.findWithTag("Coin");
  ASSERT_NE(coin, nullptr);
  // Unlike the death object, which goes under the monster's parent, the coin stands at the top
  // level of the world.
  EXPECT_EQ(coin->parent(), nullptr);
  EXPECT_FLOAT_EQ(coin->position().x, 3.25f);
  EXPECT_FLOAT_EQ(coin->position().y, field::laneY(4));
}

// A wall unit switches off the other box colliders of its cell while it stands; the cell's own area,
// through which presses find it, stays on.
TEST_F(HealthTest, WallDisablesTheCellsOtherBoxesWhileItStands) {
  GameObject& c = cell(13);
  ObjectRef other = placeUnit(13, 5, {0.5f, 0.5f}, "other");
  ObjectRef wall = placeUnit(13, 3, {0.9f, 0.9f}, "wall");
  wall->setLayer("Wall");
  auto& round = other->addComponent<engine::CircleCollider>(0.2f, true);
  auto* cellArea = c.getComponent<engine::AreaCollider>();
  ASSERT_NE(cellArea, nullptr);
  auto* otherBox = other->getComponent<engine::BoxCollider>();
  // Valid only while the wall stands, so this pointer is not used after the step that kills it.
  auto* wallBox = wall->getComponent<engine::BoxCollider>();
  step();
  EXPECT_TRUE(cellArea->enabled()) << "the cell still takes presses";
  EXPECT_FALSE(otherBox->enabled());
  EXPECT_TRUE(wallBox->enabled());
  EXPECT_TRUE(round.enabled()) << "only box colliders";
  wall->getComponent<Health>()->health = 0;
  step();
  EXPECT_FALSE(wall);
  EXPECT_TRUE(cellArea->enabled());
  // The box is back within the same step that removes the wall, with no step in between.
  EXPECT_TRUE(otherBox->enabled());
  EXPECT_TRUE(other);
}

TEST_F(HealthTest, OnlyTheWallLayerTouchesItsCell) {
  // Two units share a cell as in the wall test, but neither is put on the Wall layer, so both
  // boxes must stay on.
  ObjectRef first = placeUnit(14, 3, {0.5f, 0.5f}, "first");
  ObjectRef second = placeUnit(14, 3, {0.5f, 0.5f}, "second");
  step(2);
  EXPECT_TRUE(first->getComponent<engine::BoxCollider>()->enabled());
  EXPECT_TRUE(second->getComponent<engine::BoxCollider>()->enabled());
}

}  // namespace
