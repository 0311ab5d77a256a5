// The placement rules that wait on the rafts, walls, pedestals, the bucket and the bell, played with
// the game's own units: what the bar lets stand where, and what those units then do on their cell.
#include <gtest/gtest.h>

#include "content/monsters.h"
#include "content/terrain.h"
#include "deploy_fixture.h"

namespace {

using deploytest::BattleSetup;
using deploytest::DeployTest;

// Plays cards through the bar with the game's own units and follows how those units act on each
// other afterwards. Water is given as the cells of lanes 3 and 4, so cells 30, 31 and 40 are water
// and the lower cells used here are land. InPlay's play() selects a card and touches a cell, and
// top() then reads the newest thing there. Placement shows at once, but tag changes, disabled
// colliders and removals need a step before they are checked.
const std::vector<int> kRiver = cellsOfLanes({3, 4});

class InPlay : public DeployTest {
 protected:
  // Card button k on cell p; true when something new stands there.
  bool play(int k, int p) {
    // Success is judged by a growing child count, so a bucket that empties a puddle would count as
    // false here. The card must not be selected already, since press() would then deselect it.
    const auto before = cell(p).children().size();
    press(k);
    tapCell(p);
    return cell(p).children().size() > before;
  }
  // The cell must hold something, as back() on an empty list is undefined. Children are kept in
  // the order of placement, so the last is the newest.
  const engine::GameObject& top(int p) { return *cell(p).children().back(); }
};

TEST_F(InPlay, ARaftFloatsOnWaterOnlyAndCarriesAUnitButNotAShrew) {
  start(BattleSetup().withDeck({"Raft", "Monkey", "Shrew", "Wall"}).withWater(kRiver));
  // A refused card costs no cool-down, which is why the same raft button can be used again on the
  // next line.
  EXPECT_FALSE(play(0, 20)) << "not on land";
  ASSERT_TRUE(play(0, 30));
  EXPECT_EQ(top(30).getComponent<engine::Sprite>()->sortingOrder, 39) << "one under lane 3's units";
  EXPECT_FALSE(play(2, 30)) << "a shrew does not go on a raft";
  ASSERT_TRUE(play(1, 30));
  EXPECT_EQ(top(30).name(), "Monkey");
  EXPECT_EQ(top(30).getComponent<engine::Sprite>()->sortingOrder, 40) << "drawn above its raft";
  // The raft changes its tag to "Raft" during a step once it carries something, so the tag cannot
  // be checked right after the placement.
  battle->step();
  EXPECT_EQ(cell(30).children()[0]->tag(), "Raft") << "carrying";
  // Only a wall may join them now.
  ASSERT_TRUE(play(3, 30));
  EXPECT_EQ(top(30).name(), "Wall");
  EXPECT_EQ(cell(30).children().size(), 3u);
}

TEST_F(InPlay, TheRemovalToolTakesTheUnitOffItsRaft) {
  start(BattleSetup().withDeck({"Raft", "Monkey"}).withWater(kRiver));
  ASSERT_TRUE(play(0, 31));
  ASSERT_TRUE(play(1, 31));
  battle->step();
  bar.trumpetButton->press();
  tapCell(31);
  battle->step();
  ASSERT_EQ(cell(31).children().size(), 1u);
  EXPECT_EQ(top(31).name(), "Raft");
  // The step before removed the monkey; after this one the raft has noticed that it is empty and
  // has its "Player" tag back.
  battle->step();
  EXPECT_EQ(top(31).tag(), "Player") << "empty again";
}

TEST_F(InPlay, APedestalStandsOnOpenWaterAndCarriesAUnit) {
  start(BattleSetup().withDeck({"Pedestal", "Monkey"}).withWater(kRiver));
  ASSERT_TRUE(play(0, 40));
  EXPECT_EQ(top(40).getComponent<engine::Sprite>()->sortingOrder, 49);
  ASSERT_TRUE(play(1, 40));
  EXPECT_EQ(top(40).name(), "Monkey");
}

TEST_F(InPlay, AWallShieldsTheUnitItIsBuiltOn) {
  start(BattleSetup().withDeck({"Monkey", "Wall"}));
  ASSERT_TRUE(play(0, 22));
  ASSERT_TRUE(play(1, 22));
  EXPECT_EQ(top(22).getComponent<engine::Sprite>()->sortingOrder, 31) << "in front of the unit";
  const engine::ObjectRef monkey = cell(22).children()[0];
  const engine::ObjectRef wall = cell(22).children()[1];
  battle->step();
  EXPECT_FALSE(monkey->getComponent<engine::BoxCollider>()->enabled()) << "behind the wall";
  battle->spawnMonster("monster", 2, 4);
  // Waits until the wall has lost health before the monkey is checked; otherwise its full health
  // could just mean that the monster had not arrived.
  ASSERT_TRUE(battle->stepUntil([&] { return wall->getComponent<Health>()->health < 50; }, 10));
  battle->stepFor(3);
  EXPECT_EQ(monkey->getComponent<Health>()->health, 6) << "the monster bites the wall only";
}

TEST_F(InPlay, TheBucketEmptiesARealPuddle) {
  start(BattleSetup().withDeck({"Bucket", "Monkey"}).withGold(500).withBuiltUnitsOnly());
  engine::GameObject& puddle = world().instantiate(puddleTemplate(), cell(14).position(), 0, &cell(14));
  const engine::ObjectRef ref = puddle.ref();
  battle->step();
  EXPECT_FALSE(play(1, 14)) << "nothing stands on a puddle";
  // Pressed and touched by hand because play() looks for a new child, and the bucket leaves none.
  press(0);
  tapCell(14);
  battle->step();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(cell(14).children().empty());
  // Only the bucket's 75 is gone: the Monkey refused by the puddle cost nothing.
  EXPECT_EQ(gold(), 500 - 75);
  ASSERT_TRUE(play(1, 14)) << "the cell is free again";
}

TEST_F(InPlay, TheBellGoesOnlyOnASleepersCell) {
  start(BattleSetup().withDeck({"Owl", "Bell", "Monkey"}).withBuiltUnitsOnly());
  ASSERT_TRUE(play(2, 3));
  EXPECT_FALSE(play(1, 3)) << "a monkey does not sleep";
  // The bell was refused on cell 3 and so is not cooling down; it can be played again once the owl
  // stands on cell 5.
  ASSERT_TRUE(play(0, 5));
  ASSERT_TRUE(play(1, 5));
  EXPECT_EQ(top(5).name(), "Bell");
  EXPECT_EQ(top(5).getComponent<engine::Sprite>()->sortingOrder, 12);
}

}  // namespace
