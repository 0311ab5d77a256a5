// The river's rafts: where SpawnRaft sets them, and how a raft tags itself as units come and go.
#include <gtest/gtest.h>

#include <set>

#include "content/support_units.h"
#include "content/terrain.h"
#include "content/units.h"
#include "economy/raft.h"
#include "economy/scatter.h"
#include "platform/layers.h"
#include "support/battle_fixture.h"

namespace {

using engine::GameObject;
using engine::ObjectRef;

// Sets rafts on the river cells of lanes 3 and 4 and follows the tag a raft takes from what shares
// its cell. The spawner tests fill a SpawnRaft by hand, let one frame run its attempts and then
// compare the cells' children with the list of waters left. The tag tests start from a raft
// already placed on cell 30 and step the battle after each change, since the raft updates its tag
// as the battle runs.
const std::vector<int> kRiver = cellsOfLanes({3, 4});

class RaftTest : public ::testing::Test, public battletest::BattleFixture {
 protected:
  RaftTest() : BattleFixture(1, kRiver) {}

  SpawnRaft& spawner(std::vector<int> cells) {
    GameObject& o = world.createObject("SpawnRaft");
    auto& s = o.addComponent<SpawnRaft>();
    s.raft = raftTemplate();
    // The list must be complete before the first frame, because the attempts are made then.
    for (int p : cells) s.waters.push_back(cell(p).ref());
    return s;
  }
  std::vector<GameObject*> raftsOn(const std::vector<int>& cells) const {
    std::vector<GameObject*> out;
    for (int p : cells)
      for (const ObjectRef& kid : cell(p).children())
        if (kid && kid->getComponent<Raft>()) out.push_back(kid.get());
    return out;
  }
};

TEST_F(RaftTest, TenAttemptsOnFreeWaterWithTheRaftOrderOfTheLane) {
  // Four water cells already hold something: no raft ever joins them.
  const std::set<int> taken{27, 30, 38, 44};
  for (int p : taken) placeUnit(p);
  const engine::Ref<SpawnRaft> s = &spawner(kRiver);
  world.frame();

  const auto rafts = raftsOn(kRiver);
  EXPECT_GE(rafts.size(), 1u);
  EXPECT_LE(rafts.size(), 10u) << "ten attempts at most";
  // Of 18 river cells, 7 rafts would leave 11 listed. An attempt that hits a taken cell is used up
  // without shortening the list.
  EXPECT_EQ(s->waters.size(), kRiver.size() - rafts.size()) << "a cell that got a raft leaves the list";
  for (int p : kRiver) {
    const auto& kids = cell(p).children();
    if (taken.count(p)) {
      EXPECT_EQ(kids.size(), 1u) << "cell " << p << " held something and got no raft";
      continue;
    }
    if (kids.empty()) continue;
    ASSERT_EQ(kids.size(), 1u);
    const GameObject& raft = *kids[0];
    EXPECT_EQ(raft.layer(), engine::layers::index("Raft"));
    EXPECT_EQ(raft.getComponent<engine::Sprite>()->sortingOrder, field::raftOrder(field::laneOfCell(p)));
    EXPECT_EQ(raft.position(), cell(p).position());
  }
}

TEST_F(RaftTest, EveryAttemptOnAnOccupiedCellIsLost) {
  for (int p : {27, 28}) placeUnit(p);
  const engine::Ref<SpawnRaft> s = &spawner({27, 28});
  world.frame();
  EXPECT_TRUE(raftsOn({27, 28}).empty());
  EXPECT_EQ(s->waters.size(), 2u) << "the cells stay listed";
}

// A mark is a digit followed by a dot, so a bare "4" gives no lane.
TEST(Scatter, TheLaneComesFromTheFirstMarkInTheName) {
  EXPECT_EQ(scatter::laneOfName("3.7"), 3);
  EXPECT_EQ(scatter::laneOfName("cell 0.4"), 0);
  EXPECT_EQ(scatter::laneOfName("2.1.4"), 1) << "\"1.\" is tested before \"2.\"";
  EXPECT_EQ(scatter::laneOfName("4"), std::nullopt);
  EXPECT_EQ(scatter::laneOfName("Block"), std::nullopt);
}

// A raft with nothing on it is bitten like a unit; once a unit stands on it, only the unit is.
class RaftTags : public RaftTest {
 protected:
  // Placed while the fixture is being constructed; the step in SetUp then lets it take its first
  // tag before a test body reads it.
  ObjectRef raft = placeUnit(raftTemplate(), 30);
  void SetUp() override { step(); }
};

TEST_F(RaftTags, PlayerEmptyRaftWithAUnitPlayerAgainTheStepAfterItGoes) {
  EXPECT_EQ(raft->tag(), "Player");
  ObjectRef unit = placeUnit(unitTemplate("Monkey"), 30);
  step();
  EXPECT_EQ(raft->tag(), "Raft");
  world.destroy(unit);
  step();  // the unit goes at this step's flush
  EXPECT_FALSE(unit);
  step();
  EXPECT_EQ(raft->tag(), "Player");
}

TEST_F(RaftTags, AUnitThatDiesLeavesItsRemainsOnTheRaftForAMoment) {
  ObjectRef unit = placeUnit(unitTemplate("Monkey"), 30);
  step();
  // The unit dies in the next step, which removes it and leaves its remains as a second child of
  // the cell.
  unit->getComponent<Health>()->health = 0;
  step();
  ASSERT_FALSE(unit);
  ASSERT_EQ(cell(30).children().size(), 2u) << "raft and remains";
  EXPECT_EQ(cell(30).children()[1]->tag(), "Dead");
  step();
  EXPECT_EQ(raft->tag(), "Raft") << "the remains still lie on it";
  // Only the raft is left once the remains are gone; the step after that lets it see the empty
  // cell.
  ASSERT_TRUE(stepUntil([&] { return cell(30).children().size() == 1; }, 2));
  step();
  EXPECT_EQ(raft->tag(), "Player");
}

TEST_F(RaftTags, MonstersBiteTheEmptyRaftAndTheUnitOnAnOccupiedOne) {
  ObjectRef other = placeUnit(raftTemplate(), 27 + 9);  // lane 4, column 0
  ObjectRef unit = placeUnit(unitTemplate("Stone"), 36);
  step();
  // Both healths are read before the monsters arrive, so that any later loss comes from their
  // bites.
  const int raftBefore = raft->getComponent<Health>()->health;
  const int carriedBefore = other->getComponent<Health>()->health;
  spawnMonster("monster", 3, 4.0f);
  spawnMonster("monster", 4, 1.0f);
  stepFor(6);
  EXPECT_LT(raft->getComponent<Health>()->health, raftBefore) << "the empty raft is bitten";
  EXPECT_EQ(other->getComponent<Health>()->health, carriedBefore) << "the carrying raft is not";
  EXPECT_LT(unit->getComponent<Health>()->health, 30) << "the unit on it is";
}

}  // namespace
