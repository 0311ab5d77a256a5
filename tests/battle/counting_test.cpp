/*
 * Tests the registry that keeps one list of monsters per lane and answers which of them a unit can
 * target. The query tests build monsters by hand and push them straight into the lists, so that
 * position, tag, health and list order are exactly as given. A caller's lane comes from its sprite
 * order, not from its position. The later tests step the world instead: monsters enter through the
 * registry's trigger, and entries that are destroyed or re-tagged stay listed until the next step
 * cleans them up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/counting.h"
#include "battle/health.h"
#include "enemies/fast.h"
#include "enemies/monster2.h"
#include "support/battle_fixture.h"

using battletest::BattleTest;
using engine::GameObject;
using engine::ObjectRef;

namespace {

// A unit that shoots both ways, as far as the registry can tell.
class TwoWayProbe : public engine::Component, public TwoWayShooter {};

// The component that makes a monster armoured for the filter; None adds neither.
enum class Armour { None, Monster2, Fast };

struct Entry {
  float x;
  const char* tag;
  Armour armour = Armour::None;
  int health = 20;
};

// Query tests arrange the lane lists by hand: positions stay exactly where they are put.
class Registry : public BattleTest {
 protected:
  // The sprite order carries the lane, along with the y position. No collider is added, so the
  // trigger cannot list this monster and only an explicit push puts it into a lane.
  GameObject& monster(int lane, const Entry& e) {
    GameObject& m = world.createObject("m", nullptr, {e.x, field::laneY(lane)});
    m.setTag(e.tag);
    m.setLayer("Monster");
    m.addComponent<engine::Sprite>("m", field::monsterOrder(lane));
    m.addComponent<Health>().health = e.health;
    if (e.armour == Armour::Monster2) m.addComponent<Monster2>();
    if (e.armour == Armour::Fast) m.addComponent<Fast>();
    return m;
  }
  // Maps a lane number to the registry's separate fields. The list is returned by reference, so a
  // push goes into the registry itself.
  Counting::List& list(int lane) {
    Counting& c = counting();
    Counting::List* lists[] = {&c.ground0, &c.ground1, &c.ground2, &c.ground3, &c.ground4};
    return *lists[lane];
  }
  GameObject& listMonster(int lane, const Entry& e) {
    GameObject& m = monster(lane, e);
    list(lane).push_back(m.ref());
    return m;
  }
  // The y is fixed at 2 whatever the lane, because the queries take the lane from the sprite
  // order. The x is what decides which monsters are ahead.
  engine::Sprite& caller(int order, float x, bool twoWay = false) {
    GameObject& u = world.createObject("caller", nullptr, {x, 2});
    if (twoWay) u.addComponent<TwoWayProbe>();
    return u.addComponent<engine::Sprite>("u", order);
  }
};

enum class Query { Hitting, Armoured, Fly, All };

// One query on one arrangement of lane 2. The expected entry is given by its index in the
// arrangement, so two monsters at the same x can still be told apart.
struct QueryCase {
  const char* name;
  std::vector<Entry> lane;  // lane 2, oldest first
  float callerX;
  bool twoWay;
  Query query;
  int expected;  // index into `lane`, or -1 for none
};

class NearestAhead : public Registry, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(NearestAhead, PicksTheEntryTheRulesName) {
  const QueryCase& q = GetParam();
  // Filled in the order of registration, so that expected can index it directly.
  std::vector<GameObject*> made;
  for (const Entry& e : q.lane) made.push_back(&listMonster(2, e));
  engine::Sprite& me = caller(field::unitOrder(2), q.callerX, q.twoWay);
  GameObject* got = nullptr;
  switch (q.query) {
    case Query::Hitting: got = counting().hitting(me); break;
    // The armoured query is the same call as Hitting with the filter switched on.
    case Query::Armoured: got = counting().hitting(me, true); break;
    case Query::Fly: got = counting().flyHitting(me); break;
    case Query::All: got = counting().allHitting(me); break;
  }
  GameObject* want = q.expected < 0 ? nullptr : made[static_cast<std::size_t>(q.expected)];
  EXPECT_EQ(got, want);
}

const Entry kEnemyAt3{3, "Enemy"};

// The caller stands at x = 3 throughout. In NearestRegisteredLater the monsters are at 7 and 5, so
// 4 and 2 away, and index 1 wins; a two-way shooter given the same list takes index 0, since it
// keeps the first it accepts. The armour cases sit on either side of each limit: Monster2 counts
// as armoured at 11 health and not at 10, Fast at 16 and not at 15.
INSTANTIATE_TEST_SUITE_P(
    Counting, NearestAhead,
    ::testing::Values(
        // Strictly ahead only, except for a two-way shooter.
        QueryCase{"SameXIsNotAhead", {kEnemyAt3}, 3, false, Query::Hitting, -1},
        QueryCase{"SameXFly", {{3, "FlyEnemy"}}, 3, false, Query::Fly, -1},
        QueryCase{"SameXAll", {kEnemyAt3}, 3, false, Query::All, -1},
        QueryCase{"SameXTwoWay", {kEnemyAt3}, 3, true, Query::Hitting, 0},
        QueryCase{"BehindTwoWay", {{1, "Enemy"}}, 3, true, Query::Hitting, 0},
        QueryCase{"Behind", {{1, "Enemy"}}, 3, false, Query::Hitting, -1},
        // Nearest ahead, whatever the order of registration; the later one on equal x.
        QueryCase{"NearestRegisteredLater", {{7, "Enemy"}, {5, "Enemy"}}, 3, false, Query::Hitting, 1},
        QueryCase{"NearestRegisteredFirst", {{5, "Enemy"}, {7, "Enemy"}}, 3, false, Query::Hitting, 0},
        QueryCase{"EqualXLaterWins", {{5, "Enemy"}, {5, "Enemy"}}, 3, false, Query::Hitting, 1},
        QueryCase{"EqualXLaterWinsAll", {{5, "SubEnemy"}, {5, "Enemy"}}, 3, false, Query::All, 1},
        QueryCase{"BehindIsSkipped", {{1, "Enemy"}, {6, "Enemy"}}, 3, false, Query::Hitting, 1},
        // A two-way shooter keeps the first accepted entry in list order.
        QueryCase{"TwoWayFirstAccepted", {{7, "Enemy"}, {5, "Enemy"}}, 3, true, Query::Hitting, 0},
        QueryCase{"TwoWayBehindFirst", {{1, "Enemy"}, {5, "Enemy"}}, 3, true, Query::Hitting, 0},
        QueryCase{"TwoWaySkipsRejected", {{4, "FlyEnemy"}, {6, "Enemy"}}, 3, true, Query::Hitting, 1},
        // Nearer flyer, farther walker: each query takes its own kind.
        QueryCase{"FlyerNearerHitting", {{4, "FlyEnemy"}, {6, "Enemy"}}, 3, false, Query::Hitting, 1},
        QueryCase{"FlyerNearerFly", {{4, "FlyEnemy"}, {6, "Enemy"}}, 3, false, Query::Fly, 0},
        QueryCase{"FlyerNearerAll", {{4, "FlyEnemy"}, {6, "Enemy"}}, 3, false, Query::All, 0},
        QueryCase{"FlyerFartherFly", {{4, "Enemy"}, {6, "FlyEnemy"}}, 3, false, Query::Fly, 1},
        // A rejected tag never holds the result.
        QueryCase{"CatfishIgnored", {{4, "Catfish"}, {6, "Enemy"}}, 3, false, Query::All, 1},
        QueryCase{"TurnedIgnored", {{4, "Player"}}, 3, false, Query::All, -1},
        QueryCase{"DivedOnlyForAll", {{5, "SubEnemy"}}, 3, false, Query::Hitting, -1},
        QueryCase{"DivedNotForFly", {{5, "SubEnemy"}}, 3, false, Query::Fly, -1},
        QueryCase{"DivedForAll", {{5, "SubEnemy"}}, 3, false, Query::All, 0},
        // The armour filter: only kinds that still wear their armour.
        QueryCase{"Monster2Armoured", {{5, "Enemy", Armour::Monster2, 11}}, 3, false, Query::Armoured, 0},
        QueryCase{"Monster2Stripped", {{5, "Enemy", Armour::Monster2, 10}}, 3, false, Query::Armoured, -1},
        QueryCase{"FastArmoured", {{5, "Enemy", Armour::Fast, 16}}, 3, false, Query::Armoured, 0},
        QueryCase{"FastStripped", {{5, "Enemy", Armour::Fast, 15}}, 3, false, Query::Armoured, -1},
        QueryCase{"PlainNeverArmoured", {{5, "Enemy", Armour::None, 99}}, 3, false, Query::Armoured, -1},
        QueryCase{"StrippedDoesNotHold",
                  {{4, "Enemy", Armour::Monster2, 10}, {6, "Enemy", Armour::Fast, 30}},
                  3,
                  false,
                  Query::Armoured,
                  1},
        QueryCase{"ArmouredFlyerNot", {{5, "FlyEnemy", Armour::Monster2, 30}}, 3, false, Query::Armoured, -1},
        QueryCase{"ArmourStillHitsPlain", {{5, "Enemy", Armour::Monster2, 10}}, 3, false, Query::Hitting, 0}),
    [](const ::testing::TestParamInfo<QueryCase>& p) { return std::string(p.param.name); });

TEST_F(Registry, OnlyTheCallersLaneIsSearched) {
  listMonster(1, {5, "Enemy"});
  listMonster(3, {5, "FlyEnemy"});
  engine::Sprite& me = caller(field::unitOrder(2), 0);
  EXPECT_EQ(counting().hitting(me), nullptr);
  EXPECT_EQ(counting().flyHitting(me), nullptr);
  EXPECT_EQ(counting().allHitting(me), nullptr);
  EXPECT_EQ(counting().getCount(me), 0);
  // The same world asked from lane 1 does find a monster, so the empty answers above come from the
  // lane and not from a registry that answers nothing.
  engine::Sprite& above = caller(field::unitOrder(1), 0);
  EXPECT_NE(counting().hitting(above), nullptr);
  EXPECT_EQ(counting().getCount(above), 1);
}

// Every lane holds a monster, so an empty answer can only come from the caller's order, which
// belongs to no lane of units.
TEST_F(Registry, ACallerWithoutAUnitOrderGetsNothing) {
  for (int lane = 0; lane < field::kLanes; ++lane) listMonster(lane, {5, "Enemy"});
  for (int order : {0, 15, 25, 31, 60}) {
    engine::Sprite& me = caller(order, 0);
    EXPECT_EQ(counting().hitting(me), nullptr) << order;
    EXPECT_EQ(counting().hitting(me, true), nullptr) << order;
    EXPECT_EQ(counting().flyHitting(me), nullptr) << order;
    EXPECT_EQ(counting().allHitting(me), nullptr) << order;
    EXPECT_EQ(counting().threeLandHitting(me), nullptr) << order;
    EXPECT_EQ(counting().getCount(me), 0) << order;
  }
  // This query takes no caller, so it still sees the listed monsters.
  EXPECT_TRUE(counting().allLandHitting());
}

TEST_F(Registry, EmptyListsAnswerNothing) {
  engine::Sprite& me = caller(field::unitOrder(2), 0);
  // With no entry in any lane even the query without a caller says no, and the others must cope
  // with an empty list.
  EXPECT_FALSE(counting().allLandHitting());
  EXPECT_EQ(counting().hitting(me), nullptr);
  EXPECT_EQ(counting().allHitting(me), nullptr);
  EXPECT_EQ(counting().threeLandHitting(me), nullptr);
  EXPECT_EQ(counting().getCount(me), 0);
}

struct ThreeLaneCase {
  int callerLane;
  std::vector<int> occupied;  // one monster in each of these lanes, registered in this order
  int expectedLane;           // -1 for none
};

class ThreeLanes : public Registry, public ::testing::WithParamInterface<ThreeLaneCase> {};

// The query looks at the caller's lane and its direct neighbours, takes the lowest-numbered one
// that is not empty, and returns the first entry of that list.
TEST_P(ThreeLanes, LowestNumberedNonEmptyNeighbourWins) {
  const ThreeLaneCase& c = GetParam();
  GameObject* firstOf[field::kLanes] = {};
  for (int lane : c.occupied) {
    // Behind the caller and untargetable: this query tests neither position nor tag.
    firstOf[lane] = &listMonster(lane, {-5, "Catfish"});
    // A valid target ahead of the caller, listed second. A query that did filter by tag or
    // position would return this one and fail the test.
    listMonster(lane, {2, "Enemy"});
  }
  engine::Sprite& me = caller(field::unitOrder(c.callerLane), 0);
  EXPECT_EQ(counting().threeLandHitting(me), c.expectedLane < 0 ? nullptr : firstOf[c.expectedLane]);
}

// Registration order must not matter: for a caller in lane 2 with lanes 3, 2 and 1 filled in that
// order, lane 1 wins. The outer lanes have one neighbour only, so a caller in lane 0 does not see
// lane 2, nor a caller in lane 4.
INSTANTIATE_TEST_SUITE_P(Counting, ThreeLanes,
                         ::testing::Values(ThreeLaneCase{2, {3, 2, 1}, 1}, ThreeLaneCase{2, {3, 2}, 2},
                                           ThreeLaneCase{2, {3}, 3}, ThreeLaneCase{2, {0, 4}, -1},
                                           ThreeLaneCase{0, {2}, -1}, ThreeLaneCase{0, {1}, 1},
                                           ThreeLaneCase{0, {1, 0}, 0}, ThreeLaneCase{1, {2, 0}, 0},
                                           ThreeLaneCase{1, {3}, -1}, ThreeLaneCase{3, {4, 2}, 2},
                                           ThreeLaneCase{3, {1}, -1}, ThreeLaneCase{4, {2}, -1},
                                           ThreeLaneCase{4, {4, 3}, 3}, ThreeLaneCase{4, {4}, 4}));

TEST_F(Registry, ReTaggedMonstersLeaveAtTheNextStep) {
  GameObject& turned = listMonster(2, {5, "Enemy"});
  listMonster(2, {6, "Enemy"});
  GameObject& third = listMonster(2, {7, "Enemy"});
  engine::Sprite& me = caller(field::unitOrder(2), 0);
  // Changing the tag alone does not touch the list; the entry goes when the next step runs the
  // clean-up.
  turned.setTag("Player");
  EXPECT_EQ(counting().getCount(me), 3) << "nothing leaves before the clean-up";
  step();
  EXPECT_EQ(counting().getCount(me), 2);
  // Fatal, because back() and front() below need entries to be there.
  ASSERT_EQ(counting().ground2.size(), 2u);
  EXPECT_EQ(counting().ground2.back().get(), &third) << "the others keep their order";
  third.setTag("Player");
  // Both remaining entries are turned in the same step, so the clean-up has to remove neighbours
  // in one pass, down to an empty list.
  counting().ground2.front()->setTag("Player");
  step();
  EXPECT_EQ(counting().getCount(me), 0);
  EXPECT_FALSE(counting().allLandHitting());
}

TEST_F(Registry, StaleEntriesCountUntilTheCleanUp) {
  GameObject& gone = listMonster(1, {5, "Enemy"});
  GameObject& below = listMonster(2, {6, "Enemy"});
  engine::Sprite& lane1 = caller(field::unitOrder(1), 0);
  engine::Sprite& lane2 = caller(field::unitOrder(2), 0);
  // Destruction is deferred, so the object lives on until the frame below flushes it.
  world.destroy(gone);
  world.frame();  // the flush: the object is gone, its entry is not
  EXPECT_EQ(counting().getCount(lane1), 1);
  EXPECT_TRUE(counting().allLandHitting());
  // The entry still counts, but it no longer leads to an object, so the targeting queries must
  // pass over it and return null.
  EXPECT_EQ(counting().hitting(lane1), nullptr);
  EXPECT_EQ(counting().allHitting(lane1), nullptr);
  // Lane 1's stale entry still wins the three-lane choice, so there is no target this time.
  EXPECT_EQ(counting().threeLandHitting(lane2), nullptr);
  step();
  EXPECT_EQ(counting().getCount(lane1), 0);
  // Once the clean-up has emptied lane 1, the choice falls to lane 2 and its monster is found.
  EXPECT_EQ(counting().threeLandHitting(lane2), &below);
}

// Registration goes through the registry's trigger, with real monsters.
TEST_F(Registry, SpawnedMonstersAreListedOnceInTheirLane) {
  ObjectRef a = spawnMonster("monster", 0);
  ObjectRef b = spawnMonster("fly", 4);
  ObjectRef c = spawnMonster("monster", 4, 9.0f);
  // The monsters spend a whole second in play, so a registry that listed them again on each step
  // would show more than one entry.
  stepFor(1.0f);
  // Checked before the comparisons, as the expected lists are built from these references.
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(counting().ground0, (Counting::List{a}));
  // Both are in lane 4 and must appear in the order they were spawned.
  EXPECT_EQ(counting().ground4, (Counting::List{b, c}));
  EXPECT_TRUE(counting().ground1.empty() && counting().ground2.empty() && counting().ground3.empty());
}

TEST_F(Registry, OnlyMonsterLayerAndMonsterOrdersAreListed) {
  ObjectRef offLane = spawnMonster("monster", 2);
  // Changed before the first step, so the trigger already meets the monster with an order that
  // belongs to units. The layer of the next one is changed at the same point for the same reason.
  battletest::BattleFixture::setOrder(*offLane, field::unitOrder(2));
  ObjectRef notMonster = spawnMonster("monster", 2);
  notMonster->setLayer("Default");
  ObjectRef listed = spawnMonster("monster", 2);
  step(2);
  EXPECT_EQ(counting().ground2, (Counting::List{listed}));
}

TEST_F(Registry, EnteringTwiceIsCountedTwice) {
  ObjectRef m = spawnMonster("monster", 3, 5);
  step();
  // At x = 30 the monster is outside the registry's area, so the move back to 5 counts as a new
  // entry.
  m->setPosition({30, field::laneY(3)});
  step();
  m->setPosition({5, field::laneY(3)});
  step();
  engine::Sprite& me = caller(field::unitOrder(3), 0);
  EXPECT_EQ(counting().getCount(me), 2) << "walking out does not unlist; coming back lists again";
  m->setTag("Player");
  // One step removes both entries of the same monster, so the duplicates do not outlive its change
  // of tag.
  step();
  EXPECT_EQ(counting().getCount(me), 0);
}

}  // namespace
