// Where each card may go: the placement rules of land and water cells, the bell, the bucket, and the
// sorting order a placed unit gets.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "deploy_fixture.h"

namespace {

using deploytest::BattleSetup;
using deploytest::DeployTest;

// What stands on the cell before the card is played, oldest first.
struct Thing {
  // Passed to put() together with the layer. The objects have no behaviour, so both stay as given
  // for the whole test.
  const char* tag;
  const char* layer;
};
constexpr Thing kUnit{"Player", "Default"};
// Same tag as a plain unit; only the layer marks it as an animal that the bell can wake.
constexpr Thing kOwl{"Player", "Owl"};
// Has a layer of its own that is not a sleeper's, so the bell must look for particular layers and
// not just for anything other than "Default".
constexpr Thing kGoldenUnit{"Player", "Golden"};
constexpr Thing kDead{"Dead", "Default"};
// A wall is tagged "Player" like a unit, so the rules can tell the two apart only by layer.
constexpr Thing kWall{"Player", "Wall"};
// Tagged as an empty raft is. Having no behaviour, it keeps this tag even under another thing, so
// the raft cases depend on its layer.
constexpr Thing kRaft{"Player", "Raft"};
constexpr Thing kPuddle{"Puddle", "Default"};

// Placed adds a unit and charges for it, Refused changes nothing but the selection, and Emptied
// charges and starts the cool-down but leaves the cell with no child.
enum class Result { Placed, Refused, Emptied };

struct Case {
  // Used as the test's name suffix, so it must be unique within its table and contain only letters
  // and digits.
  const char* name;
  bool water;
  std::vector<Thing> on;
  const char* card;
  Result result;
};

// GoogleTest prints a parameter with this operator; without it a failing case would be shown as
// raw bytes.
std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

class PlacementRules : public DeployTest, public ::testing::WithParamInterface<Case> {};

// The card is the only one in the deck; cell 20 (lane 2) is land or water as the case says.
TEST_P(PlacementRules, DecideWhatTheCellTakes) {
  const Case& c = GetParam();
  constexpr int kCell = 20;
  start(BattleSetup().withDeck({c.card}).withGold(1000).withWater(c.water ? std::vector<int>{kCell}
                                                                          : std::vector<int>{}));
  std::vector<engine::ObjectRef> before;
  // The references outlive the objects, which lets the Emptied branch see that the puddle was
  // destroyed.
  for (const Thing& t : c.on) before.push_back(put(kCell, t.tag, t.layer));
  const int cost = deploytest::catalogueCard(c.card).gold;
  // Taken before the card is played, so that only the spending of this placement is measured.
  const std::int64_t spentBefore = PlayServices::state()._spendGold;
  // Has to exist before the card is played in order to catch its "place" event.
  BattleEventCapture events;

  // The button must accept the press and select the card even when the cell will refuse it. A
  // Refused result then comes from the cell and not from the bar.
  ASSERT_TRUE(press(0));
  ASSERT_TRUE(selected());
  ASSERT_TRUE(tapCell(kCell));
  EXPECT_FALSE(selected()) << "a press on a cell always spends the selection";

  // Refers to the cell's live list, so it shows the state after the touch without being fetched
  // again.
  const auto& kids = cell(kCell).children();
  switch (c.result) {
    case Result::Placed: {
      // What stood there before is still counted, even a death object that made room:
      // DeathObjectMakesRoom goes from 1 child to 2. This must hold before kids.back() can be
      // taken as the new unit.
      ASSERT_EQ(kids.size(), c.on.size() + 1);
      // The bar's units are listed in catalogue order, so the card's catalogue position finds the
      // template it should have been made from.
      EXPECT_EQ(kids.back()->sourceTemplate(), bar.total->players[deploytest::positionOf(c.card)]);
      EXPECT_EQ(gold(), 1000 - cost);
      EXPECT_EQ(PlayServices::state()._spendGold - spentBefore, cost);
      EXPECT_TRUE(coolingDown(0));
      // Exactly one event, asserted first because the next lines read element 0.
      ASSERT_EQ(events.named("place").size(), 1u);
      EXPECT_EQ(events.named("place")[0].text("card"), c.card);
      EXPECT_EQ(events.named("place")[0].integer("cell"), kCell);
      break;
    }
    // A refusal must leave no trace: same children, same gold, no spending recorded, no cool-down
    // and no event.
    case Result::Refused:
      EXPECT_EQ(kids.size(), c.on.size());
      EXPECT_EQ(gold(), 1000);
      EXPECT_EQ(PlayServices::state()._spendGold, spentBefore);
      EXPECT_FALSE(coolingDown(0));
      EXPECT_TRUE(events.named("place").empty());
      break;
    case Result::Emptied:
      battle->step();  // the puddle goes at the flush
      // The puddle is the only thing on the cell in this case, so it is the first reference; a
      // false reference means that its object is gone.
      EXPECT_FALSE(before.front()) << "the puddle is gone";
      EXPECT_TRUE(cell(kCell).children().empty()) << "the bucket leaves nothing behind";
      EXPECT_EQ(gold(), 1000 - cost);
      EXPECT_EQ(PlayServices::state()._spendGold - spentBefore, cost);
      EXPECT_TRUE(coolingDown(0));
      break;
  }
}

const bool kLand = false;
const bool kWater = true;

// On land two things fill a cell. A lone unit admits a wall and a lone wall admits a unit, but a
// wall and a unit together refuse another wall. A death object makes room only when it is alone:
// with a unit beside it, the Monkey is refused. The pedestal is the exception and goes in even
// with two things present.
INSTANTIATE_TEST_SUITE_P(
    Land, PlacementRules,
    ::testing::Values(Case{"EmptyTakesAUnit", kLand, {}, "Monkey", Result::Placed},
                      Case{"EmptyRefusesARaft", kLand, {}, "Raft", Result::Refused},
                      Case{"EmptyRefusesAnOtter", kLand, {}, "Otter", Result::Refused},
                      Case{"EmptyRefusesADuck", kLand, {}, "Duck", Result::Refused},
                      // Only an empty cell is closed to them: the later rules hold for them too.
                      Case{"DeathObjectTakesARaft", kLand, {kDead}, "Raft", Result::Placed},
                      Case{"DeathObjectTakesADuck", kLand, {kDead}, "Duck", Result::Placed},
                      Case{"OtterGoesBehindAWall", kLand, {kWall}, "Otter", Result::Placed},
                      Case{"OccupiedRefusesARaft", kLand, {kUnit}, "Raft", Result::Refused},
                      Case{"EmptyTakesAPedestal", kLand, {}, "Pedestal", Result::Placed},
                      Case{"PedestalGoesUnderAnything", kLand, {kUnit, kDead}, "Pedestal", Result::Placed},
                      Case{"OccupiedRefusesAUnit", kLand, {kUnit}, "Monkey", Result::Refused},
                      Case{"DeathObjectMakesRoom", kLand, {kDead}, "Monkey", Result::Placed},
                      Case{"WallGoesInFrontOfAUnit", kLand, {kUnit}, "Wall", Result::Placed},
                      Case{"UnitGoesBehindAWall", kLand, {kWall}, "Monkey", Result::Placed},
                      Case{"TwoThingsRefuseAWall", kLand, {kWall, kUnit}, "Wall", Result::Refused},
                      Case{"TwoThingsRefuseAUnit", kLand, {kUnit, kDead}, "Monkey", Result::Refused},
                      Case{"BucketEmptiesAPuddle", kLand, {kPuddle}, "Bucket", Result::Emptied},
                      Case{"PuddleRefusesAUnit", kLand, {kPuddle}, "Monkey", Result::Refused},
                      Case{"WallGoesOnAPuddle", kLand, {kPuddle}, "Wall", Result::Placed},
                      Case{"BucketOnEmptyLandDoesNothing", kLand, {}, "Bucket", Result::Refused},
                      Case{"BucketOnAUnitDoesNothing", kLand, {kUnit}, "Bucket", Result::Refused}),
    [](const auto& p) { return std::string(p.param.name); });

// A raft acts as the floor, so a water cell holds one thing more than land: raft and unit still
// take a wall, and only raft, unit and wall refuse one. Cards that float or dig are refused by a
// raft, although Raft, Otter, Duck and Pedestal go on open water. The bucket that empties a puddle
// on land is refused by the same puddle on water.
INSTANTIATE_TEST_SUITE_P(
    Water, PlacementRules,
    ::testing::Values(Case{"EmptyTakesARaft", kWater, {}, "Raft", Result::Placed},
                      Case{"EmptyTakesAnOtter", kWater, {}, "Otter", Result::Placed},
                      Case{"EmptyTakesADuck", kWater, {}, "Duck", Result::Placed},
                      Case{"EmptyTakesAPedestal", kWater, {}, "Pedestal", Result::Placed},
                      Case{"EmptyRefusesAUnit", kWater, {}, "Monkey", Result::Refused},
                      Case{"RaftTakesAUnit", kWater, {kRaft}, "Monkey", Result::Placed},
                      Case{"RaftRefusesAShrew", kWater, {kRaft}, "Shrew", Result::Refused},
                      Case{"RaftRefusesABunny", kWater, {kRaft}, "Bunny", Result::Refused},
                      Case{"RaftRefusesARaft", kWater, {kRaft}, "Raft", Result::Refused},
                      Case{"RaftRefusesAnOtter", kWater, {kRaft}, "Otter", Result::Refused},
                      Case{"RaftRefusesADuck", kWater, {kRaft}, "Duck", Result::Refused},
                      Case{"RaftRefusesAPedestal", kWater, {kRaft}, "Pedestal", Result::Refused},
                      Case{"RaftRefusesAMole", kWater, {kRaft}, "Mole", Result::Refused},
                      Case{"LoneDeathObjectMakesRoom", kWater, {kDead}, "Monkey", Result::Placed},
                      Case{"DeathObjectOnARaftMakesRoom", kWater, {kRaft, kDead}, "Monkey", Result::Placed},
                      Case{"OccupiedRaftTakesAWall", kWater, {kRaft, kUnit}, "Wall", Result::Placed},
                      Case{"OccupiedRaftRefusesAUnit", kWater, {kRaft, kUnit}, "Monkey", Result::Refused},
                      Case{"WalledRaftTakesAUnit", kWater, {kRaft, kWall}, "Monkey", Result::Placed},
                      Case{"ThreeThingsRefuseAWall", kWater, {kRaft, kUnit, kWall}, "Wall", Result::Refused},
                      Case{"PuddleOnWaterRefusesTheBucket", kWater, {kPuddle}, "Bucket", Result::Refused}),
    [](const auto& p) { return std::string(p.param.name); });

// The sleeper may be the first or the second thing on the cell, so the rule has to look past a
// raft or a wall.
INSTANTIATE_TEST_SUITE_P(
    Bell, PlacementRules,
    ::testing::Values(Case{"WakesAnOwl", kLand, {kOwl}, "Bell", Result::Placed},
                      Case{"WakesAnOwlOnARaft", kWater, {kRaft, kOwl}, "Bell", Result::Placed},
                      Case{"FindsTheSleeperBehindAWall", kLand, {kWall, kOwl}, "Bell", Result::Placed},
                      Case{"RefusesAnEmptyCell", kLand, {}, "Bell", Result::Refused},
                      Case{"RefusesAnAnimalThatDoesNotSleep", kLand, {kGoldenUnit}, "Bell", Result::Refused},
                      Case{"RefusesAPlainUnit", kLand, {kUnit}, "Bell", Result::Refused}),
    [](const auto& p) { return std::string(p.param.name); });

// Every night animal's layer lets the bell in.
class BellSleepers : public DeployTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BellSleepers, BellGoesOnTheSleepersCell) {
  start(BattleSetup().withDeck({"Bell"}));
  // The tag is the same in every row, so the layer alone decides whether the bell is accepted.
  put(5, "Player", GetParam());
  press(0);
  tapCell(5);
  // Asserted before child 1 is read; child 0 is the sleeper, which the bell joins and does not
  // replace.
  ASSERT_EQ(cell(5).children().size(), 2u);
  EXPECT_EQ(cell(5).children()[1]->name(), "Bell");
}

// The layers are written out by hand, so a new animal that the bell should wake needs its own row
// here.
INSTANTIATE_TEST_SUITE_P(Layers, BellSleepers,
                         ::testing::Values("Frog", "Mouse", "Mushroom", "Owl", "Bunny", "Freeze", "Blaze",
                                           "Duck", "Elephant"));

// The placed unit's sprite carries its cell's lane.
struct OrderCase {
  const char* card;
  int cell;
  bool water;
  std::vector<Thing> on;
  // The expected sorting order; a higher number is drawn in front.
  int order;
};

class PlacedOrder : public DeployTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(PlacedOrder, SpriteGetsTheLanesUnitOrder) {
  const OrderCase& c = GetParam();
  // Only the tested cell becomes water, and only for cards that need it, such as the raft.
  start(BattleSetup().withDeck({c.card}).withWater(c.water ? std::vector<int>{c.cell} : std::vector<int>{}));
  for (const Thing& t : c.on) put(c.cell, t.tag, t.layer);
  press(0);
  tapCell(c.cell);
  const auto& kids = cell(c.cell).children();
  // If the card was refused, kids.back() would be an older thing or nothing at all, so the test
  // stops here.
  ASSERT_EQ(kids.size(), c.on.size() + 1);
  const auto* sprite = battletest::BattleFixture::laneSprite(*kids.back());
  // The lane sprite is looked up and may be absent; the check keeps the next line from following a
  // null pointer.
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->sortingOrder, c.order);
  EXPECT_EQ(kids.back()->position(), cell(c.cell).position());
}

// A unit in lane n gets 10 * (n + 1): lane 2 gives 30. A raft or pedestal is one lower, so in lane
// 3 a raft gets 40 - 1 = 39. A wall is one higher and a bell two higher, so in lane 4 a bell gets
// 50 + 2 = 52. Each therefore stays between the units of its own lane and those of the next.
INSTANTIATE_TEST_SUITE_P(Cards, PlacedOrder,
                         ::testing::Values(OrderCase{"Monkey", 20, false, {}, 30},   // lane 2
                                           OrderCase{"Monkey", 0, false, {}, 10},    // lane 0
                                           OrderCase{"Hamster", 44, false, {}, 50},  // lane 4
                                           OrderCase{"Raft", 31, true, {}, 39},      // one under lane 3
                                           OrderCase{"Pedestal", 8, false, {}, 9},   // one under lane 0
                                           OrderCase{"Wall", 12, false, {kUnit}, 21},
                                           OrderCase{"Bell", 40, false, {kOwl}, 52}));

// With the game's own units a card whose behaviour is not built stays in the deck but is refused.
TEST_F(DeployTest, CardWithoutAUnitIsRefusedAndCostsNothing) {
  start(BattleSetup().withDeck({"Wizard", "Monkey"}).withGold(500).withBuiltUnitsOnly());
  // Every card has its unit now: take the wizard's away, as a scene that lacks it would.
  bar.tap->players[static_cast<std::size_t>(deploytest::positionOf("Wizard"))] = nullptr;
  // The button can still be selected without a unit; the refusal comes at the cell, and it spends
  // the selection like any other.
  press(0);
  tapCell(3);
  EXPECT_TRUE(cell(3).children().empty());
  EXPECT_EQ(gold(), 500);
  EXPECT_FALSE(coolingDown(0));
  EXPECT_FALSE(selected());

  // The same cell now takes a Monkey for 100, leaving 500 - 100 = 400. So the wizard was refused
  // for its missing unit and not because of the cell or the gold.
  press(1);
  tapCell(3);
  ASSERT_EQ(cell(3).children().size(), 1u);
  EXPECT_EQ(cell(3).children()[0]->name(), "Monkey");
  EXPECT_EQ(gold(), 400);
}

// The bucket needs no unit of its own: the bar does all of its work.
TEST_F(DeployTest, BucketEmptiesAPuddleWithoutAUnit) {
  start(BattleSetup().withDeck({"Bucket"}).withGold(200).withBuiltUnitsOnly());
  // A bare object with the tag "Puddle" is enough, since the bar goes by the tag and not by any
  // puddle behaviour.
  const engine::ObjectRef puddle = put(14, "Puddle");
  press(0);
  tapCell(14);
  // The puddle is destroyed during this step, so its reference is checked only afterwards.
  battle->step();
  EXPECT_FALSE(puddle);
  EXPECT_EQ(gold(), 200 - 75);
  EXPECT_TRUE(coolingDown(0));
}

}  // namespace
