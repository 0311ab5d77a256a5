// The witch's summoning: the four places around it, the lowest land lane by level, free places
// filled again, a freeze that holds the summoning back, and a turned witch that turns its summons.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <vector>

#include "battle/battle_events.h"
#include "battle/hypnosis.h"
#include "battle/speed.h"
#include "battle/wave_support.h"
#include "enemies/witch.h"
#include "support/battle_fixture.h"

namespace {

using engine::GameObject;
using engine::ObjectRef;

// The battlefield sits in an optional because it can be built only once a test has chosen its
// level. Each test calls play() first; f() and witch() dereference the optional and are undefined
// before that.
class WitchTest : public wavetest::WaveTest {
 protected:
  // The battlefield, for a player at `level`.
  void play(int level) {
    // Progress comes first, so that the battlefield is built for a player already at this level.
    setProgress(level, level, level);
    // The limit is exclusive: play(16) passes no cells, while play(20) passes those of lanes 3 and
    // 4.
    field_.emplace(1, level > 16 ? cellsOfLanes({3, 4}) : std::vector<int>{});
  }
  battletest::BattleFixture& f() { return *field_; }

  // A witch in `lane`, far from any unit, whose first summoning is due at the next step.
  engine::Ref<Witch> witch(int lane, float x = 6.0f) {
    ObjectRef w = f().spawnMonster("witch", lane, x);
    f().step();
    engine::Ref<Witch> ref = w->getComponent<Witch>();
    // Replaces the random first wait, which would otherwise cost a test several seconds of battle
    // time.
    ref->nextSpawn = f().now();
    return ref;
  }
  // The order left, right, up, down matters to callers that index the result: first[2] is the
  // place above. The references are copies, so they still name the old summons after the witch has
  // filled a place again.
  static std::vector<ObjectRef> places(const Witch& w) {
    return {w.spawnLeft, w.spawnRight, w.spawnUp, w.spawnDown};
  }
  static int orderOf(const ObjectRef& m) { return m->getComponent<engine::Sprite>()->sortingOrder; }

 private:
  std::optional<battletest::BattleFixture> field_;
};

// Lanes count from 0 at the top, so "up" is lane - 1 and "down" is lane + 1. The two flags tell
// whether that place is expected to be filled, as lane 0 has nothing above it and a land lane
// beside water gets no summon on the water side.
struct LaneCase {
  int level;
  int lane;
  bool up, down;
};
void PrintTo(const LaneCase& c, std::ostream* os) { *os << "level " << c.level << " lane " << c.lane; }

class WitchLanes : public WitchTest, public ::testing::WithParamInterface<LaneCase> {};

TEST_P(WitchLanes, SummonsIntoThePlacesItsLaneAllows) {
  const LaneCase& c = GetParam();
  play(c.level);
  const engine::Ref<Witch> w = witch(c.lane);
  // Taken before the summoning step. The tolerance of 0.02 in the checks below leaves room for
  // what moves during that step.
  const engine::Vec2 at = w->gameObject().position();
  // Capturing starts after the witch herself has been spawned, so the events counted below are
  // those of her summons.
  BattleEventCapture events;
  f().step();

  const int order = field::monsterOrder(c.lane);
  // Left and right are asserted, not just expected, because orderOf() dereferences them next.
  ASSERT_TRUE(w->spawnLeft);
  ASSERT_TRUE(w->spawnRight);
  EXPECT_EQ(orderOf(w->spawnLeft), order);
  EXPECT_EQ(orderOf(w->spawnRight), order);
  // A cell and a half either way, as the game's rules have it.
  EXPECT_NEAR(w->spawnLeft->position().x, at.x - 1.5f, 0.02f) << "ahead, towards the player";
  EXPECT_NEAR(w->spawnRight->position().x, at.x + 1.5f, 0.02f) << "behind";
  EXPECT_EQ(bool(w->spawnUp), c.up);
  EXPECT_EQ(bool(w->spawnDown), c.down);
  if (c.up) {
    // Neighbouring lanes lie 10 apart in sorting order, with the upper lane lower.
    EXPECT_EQ(orderOf(w->spawnUp), order - 10);
    EXPECT_FLOAT_EQ(w->spawnUp->position().y, field::laneY(c.lane - 1)) << "in the lane above";
  }
  if (c.down) {
    EXPECT_EQ(orderOf(w->spawnDown), order + 10);
    EXPECT_FLOAT_EQ(w->spawnDown->position().y, field::laneY(c.lane + 1));
  }
  for (const ObjectRef& m : places(*w)) {
    if (!m) continue;
    EXPECT_EQ(m->sourceTemplate(), monsterTemplate("monster"));
    EXPECT_EQ(m->parent(), w->gameObject().parent()) << "under the witch's spawn zone";
  }
  // The summons are listed in the lanes of their orders and reported as the witch's.
  f().step();
  for (const ObjectRef& m : places(*w))
    if (m) {
      // The lane is looked up by the summon's own order less 5, so a summon above or below is
      // searched for in its own lane and not in the witch's.
      const auto* list = f().counting().laneOfUnit(orderOf(m) - 5);
      ASSERT_NE(list, nullptr);
      EXPECT_NE(std::find(list->begin(), list->end(), m), list->end());
    }
  const auto spawns = events.named("spawn");
  // The flags add as 0 or 1: lane 0 at level 15 gives 2 + 0 + 1 = 3 events, lane 2 gives 4.
  ASSERT_EQ(spawns.size(), 2u + c.up + c.down);
  for (const BattleEvent& e : spawns) {
    EXPECT_EQ(e.text("source"), "witch");
    EXPECT_EQ(e.text("template"), "monster");
  }
  // The next time was set during the summoning step and the clock has moved on by another step
  // since. That shortens the remaining wait, so the lower bound needs slack and the upper one does
  // not.
  EXPECT_GE(w->nextSpawn, f().now() + Witch::SpawnRateMin - 0.05f);
  EXPECT_LE(w->nextSpawn, f().now() + Witch::SpawnRateMax);
}

INSTANTIATE_TEST_SUITE_P(ByLevel, WitchLanes,
                         ::testing::Values(LaneCase{15, 0, false, true}, LaneCase{15, 2, true, true},
                                           LaneCase{15, 4, true, false}, LaneCase{16, 3, true, true},
                                           // lanes 3 and 4 are water from level 17 on
                                           LaneCase{20, 2, true, false}, LaneCase{20, 1, true, true},
                                           LaneCase{20, 0, false, true}));

TEST_F(WitchTest, TheFirstSummoningComesFiveToTenSecondsAfterItsCreation) {
  play(15);
  ObjectRef m = f().spawnMonster("witch", 2, 6.0f);
  f().step();
  const float next = m->getComponent<Witch>()->nextSpawn;
  EXPECT_GE(next, Witch::FirstSpawnMin - 0.05f);
  EXPECT_LE(next, Witch::FirstSpawnMax + 0.05f);
  // The limit of 11 s lies just beyond the longest first wait.
  ASSERT_TRUE(f().stepUntil([&] { return bool(m->getComponent<Witch>()->spawnLeft); }, 11));
  EXPECT_GT(f().now(), next);
  EXPECT_LE(f().now(), next + 0.05f);
}

TEST_F(WitchTest, FourLivingSummonsMeanNothingNewAndAFreedPlaceIsFilledAgain) {
  play(15);
  const engine::Ref<Witch> w = witch(2);
  f().step();
  const std::vector<ObjectRef> first = places(*w);
  // Lane 2 at level 15 has land on both sides, so all four places are filled and the next
  // summoning has nowhere to go.
  ASSERT_EQ(std::count_if(first.begin(), first.end(), [](const ObjectRef& m) { return bool(m); }), 4);

  BattleEventCapture events;
  w->nextSpawn = f().now();
  f().step();
  EXPECT_EQ(places(*w), first) << "every place is taken";
  EXPECT_TRUE(events.named("spawn").empty());
  EXPECT_GE(w->nextSpawn, f().now() + Witch::SpawnRateMin - 0.05f) << "only the next time is set";

  // One summon is killed a few seconds later; the next summoning replaces it, and only it.
  f().stepFor(3);
  f().world.destroy(first[2]);
  // Lets the destruction take effect before the reference is checked.
  f().step();
  ASSERT_FALSE(first[2]);
  ASSERT_TRUE(f().stepUntil([&] { return bool(w->spawnUp); }, Witch::SpawnRateMax));
  EXPECT_EQ(events.named("spawn").size(), 1u);
  EXPECT_EQ(w->spawnLeft, first[0]);
  EXPECT_EQ(w->spawnRight, first[1]);
  EXPECT_EQ(w->spawnDown, first[3]);
  // The witch stands in lane 2, so the place above her belongs to lane 1.
  EXPECT_EQ(orderOf(w->spawnUp), field::monsterOrder(1));
}

TEST_F(WitchTest, AFrozenWitchSummonsAtTheFirstStepAfterTheFreeze) {
  play(15);
  const engine::Ref<Witch> w = witch(2);
  w->gameObject().getComponent<Speed>()->setFreeze();
  f().stepFor(1);
  // Makes the summoning fall due during the freeze. It has to be put off, not dropped, for the
  // wait below to succeed.
  w->nextSpawn = f().now();  // due while frozen
  const Speed& speed = *w->gameObject().getComponent<Speed>();
  ASSERT_TRUE(f().stepUntil([&] { return bool(w->spawnLeft); }, 30));
  EXPECT_NE(speed.speed, 0) << "summons only once it moves again";
  // These limits are read on the battlefield's clock, not from the start of the freeze. The freeze
  // begins after the single step in witch(), so its 20 s end slightly past 20.
  EXPECT_GT(f().now(), 20.0f) << "a freeze lasts 20 s";
  EXPECT_LT(f().now(), 20.0f + 0.2f) << "and not a moment longer";
}

TEST_F(WitchTest, ATurnedWitchTurnsEverySummonAtEachSummoning) {
  play(15);
  const engine::Ref<Witch> w = witch(2);
  f().step();
  const std::vector<ObjectRef> first = places(*w);
  f().world.destroy(first[0]);
  f().step();
  // Three summons from before the turn are still alive here. Finding them turned as well shows
  // that a summoning treats the old ones along with the new one.
  hypnosis::turn(w->gameObject());
  w->nextSpawn = f().now();
  f().step();
  ASSERT_TRUE(w->spawnLeft);
  EXPECT_NE(w->spawnLeft, first[0]) << "the freed place was filled";
  for (const ObjectRef& m : places(*w)) {
    ASSERT_TRUE(m);
    EXPECT_EQ(m->tag(), "Player");
    EXPECT_EQ(m->getComponent<Speed>()->collisionTag, "Enemy");
    EXPECT_EQ(m->getComponent<Speed>()->subSpeed, -1);
    EXPECT_LT(m->localScale().x, 0) << "faces the other way";
  }
}

TEST_F(WitchTest, AWitchThatIsNotTurnedLeavesItsSummonsAlone) {
  play(15);
  const engine::Ref<Witch> w = witch(2);
  f().step();
  // The counterpart of the test above: the same summoning without the turn keeps the tag "Enemy".
  for (const ObjectRef& m : places(*w)) EXPECT_EQ(m->tag(), "Enemy");
}

}  // namespace
