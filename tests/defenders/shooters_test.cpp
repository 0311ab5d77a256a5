/*
 * Places a defender on a simulated field, sets standing monsters around it, steps the world at a
 * fixed rate and checks when, where and what it fires. A ShotWatch built from the unit's shot
 * templates records the shots; it has to look after a step, or the moment a shot appeared is lost.
 * Delays and pauses vary from run to run, so their timings are checked as ranges, and the watching
 * times are chosen so that a known number of volleys fits in. Further cases cover lost targets,
 * lanes, reach, hiding and what a shot is aimed at.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/units.h"
#include "defender_support.h"
#include "defenders/bunny.h"
#include "defenders/giraffe.h"
#include "defenders/hedgehog.h"
#include "defenders/lobbed_projectiles.h"
#include "defenders/straight_projectiles.h"
#include "defenders/volley.h"
#include "platform/log.h"

namespace {

using deftest::healthOf;
using deftest::ShotWatch;
using deftest::standingMonster;
using engine::GameObject;
using engine::ObjectRef;
using engine::TemplateRef;

// 0.02 s: 800 steps make 16 s. Shots can only appear on a step, so the time tolerances below are
// given in steps.
constexpr float kStep = engine::World::kFixedDelta;

// Scans the tuning table for the card. An unknown card fails the test but still yields the first
// entry, because the function must return a valid reference; the table must therefore not be
// empty.
const UnitTuning& tuningOf(std::string_view card) {
  for (const UnitTuning& t : unitTuning())
    if (t.card == card) return t;
  ADD_FAILURE() << "no unit " << card;
  return unitTuning().front();
}

// Gives a watch everything the unit can fire. The second template is added only when the tuning
// names a second shot, so a watch is never asked to look for a nameless one.
std::vector<TemplateRef> shotsOf(std::string_view card) {
  const UnitTuning& t = tuningOf(card);
  std::vector<TemplateRef> out{projectileTemplate(t.shot)};
  if (!t.secondShot.empty()) out.push_back(projectileTemplate(t.secondShot));
  return out;
}

struct Shooters : battletest::BattleTest {
  // Uses EXPECT rather than ASSERT because a fatal assertion cannot be used in a function that
  // returns a value.
  ObjectRef place(std::string_view card, int cell) {
    TemplateRef t = unitTemplate(card);
    EXPECT_TRUE(t) << card;
    return placeAwake(t, cell);  // as on a night level
  }
  // Steps for `seconds`, letting the watch look after each step.
  void watchFor(ShotWatch& watch, float seconds) {
    // Adding a half rounds to the nearest step. Without it, 2.7 / 0.02 could come out just under
    // 135 and be cut to 134.
    const int steps = static_cast<int>(seconds / kStep + 0.5f);
    for (int i = 0; i < steps; ++i) {
      step();
      watch.look(world);
    }
  }
};

// --- the rhythms

struct RhythmCase {
  // One unit's expected timing, in seconds. The ranges already include the wind-up, since a test
  // sees the shot leave and not the moment the unit decided to throw.
  const char* card;
  float targetAhead;
  float firstMin, firstMax;  // engagement to the first shot: first delay plus wind-up
  float gapMin, gapMax;      // last shot of a volley to the first of the next: pause plus wind-up
  // FourHands has {0, 1}, {0.3, 1}, {0.6, 2}: three moments but four shots, the last two leaving
  // together.
  std::vector<std::pair<float, int>> volley;  // offsets from the volley's first shot, shots at each
};

class Rhythm : public Shooters, public ::testing::WithParamInterface<RhythmCase> {};

// Measures all times from the step on which the unit can first see its target, then cuts the
// recorded shots into volleys and checks the spacing inside them and between them.
TEST_P(Rhythm, FirstVolleyAfterTheFirstDelayThenOnePerPause) {
  const RhythmCase& c = GetParam();
  constexpr int kCell = 20;  // lane 2, x = 2
  ObjectRef unit = place(c.card, kCell);
  standingMonster(world, 2, 2 + c.targetAhead);
  ShotWatch watch(shotsOf(c.card));
  const engine::Sprite* sprite = unit->getComponent<engine::Sprite>();
  float engaged = -1;
  // The slowest rows, with a first shot by 2.5 s and gaps of up to 3.0 s, have thrown four volleys
  // after about 11.5 s, so 16 s leaves room.
  for (int i = 0; i < 800; ++i) {
    step();
    // Listed after this step's reports: the unit finds it on its next step.
    if (engaged < 0 && counting().getCount(*sprite) > 0) engaged = now() + kStep;
    watch.look(world);
  }
  ASSERT_GT(engaged, 0);
  const auto shots = watch.volleys();
  const std::size_t per = c.volley.size();
  // Whole volleys only: the division drops one that the end of the run has cut short.
  const std::size_t volleys = shots.size() / per;
  ASSERT_GE(volleys, 4u) << "16 s of a standing target";

  const float first = shots[0].first - engaged;
  EXPECT_GT(first, c.firstMin - 1e-3f);
  // The upper bound gets one step more, since a delay that runs out between two steps takes effect
  // on the later one. For Monkey the first shot may come from 2.0 to 2.52 s after engagement.
  EXPECT_LE(first, c.firstMax + kStep + 1e-3f);

  std::vector<float> gaps;
  for (std::size_t v = 0; v < volleys; ++v) {
    // Entries lie volley after volley. With three per volley, as for FourHands, volley 1 starts at
    // index 3 and its last throw is index 5.
    const float start = shots[v * per].first;
    for (std::size_t j = 0; j < per; ++j) {
      EXPECT_NEAR(shots[v * per + j].first - start, c.volley[j].first, kStep + 1e-3f) << "volley " << v;
      EXPECT_EQ(shots[v * per + j].second, c.volley[j].second) << "volley " << v << " shot " << j;
    }
    // Runs from the last throw of one volley to the first of the next, so the length of the volley
    // itself does not count. The final volley has no successor and adds no gap.
    if (v + 1 < volleys) gaps.push_back(shots[(v + 1) * per].first - shots[v * per + per - 1].first);
  }
  for (float g : gaps) {
    EXPECT_GT(g, c.gapMin - 1e-3f);
    EXPECT_LE(g, c.gapMax + kStep + 1e-3f);
  }
  // Shot times fall on steps, so two gaps are either equal or differ by at least a whole step;
  // half a step tells these apart despite rounding. At least four volleys were asserted above, so
  // there are three gaps or more and the iterators can be dereferenced.
  EXPECT_GT(*std::max_element(gaps.begin(), gaps.end()) - *std::min_element(gaps.begin(), gaps.end()),
            kStep / 2)
      << "the pause is drawn anew";
}

const std::vector<std::pair<float, int>> kOne{{0, 1}};

// The gap range is the pause plus the wind-up. For Bunny a pause of 1.0 to 1.3 s and a wind-up of
// 0.5 s give 1.5 to 1.8 s.
INSTANTIATE_TEST_SUITE_P(
    Units, Rhythm,
    ::testing::Values(RhythmCase{"Monkey", 4, 2.0f, 2.5f, 1.5f, 1.8f, kOne},
                      RhythmCase{"Ice", 4, 2.0f, 2.5f, 1.5f, 1.8f, kOne},
                      RhythmCase{"Bunny", 4, 2.0f, 2.5f, 1.5f, 1.8f, kOne},
                      RhythmCase{"Double", 4, 2.0f, 2.5f, 1.5f, 1.8f, {{0, 1}, {0.3f, 1}}},
                      RhythmCase{"FourHands", 4, 2.5f, 3.0f, 1.5f, 1.8f, {{0, 1}, {0.3f, 1}, {0.6f, 2}}},
                      RhythmCase{"Frog", 4, 2.0f, 2.5f, 1.8f, 2.1f, kOne},
                      RhythmCase{"Duck", 4, 2.0f, 2.5f, 1.8f, 2.1f, kOne},
                      RhythmCase{"Mushroom", 4, 2.0f, 2.5f, 1.5f, 1.8f, kOne},
                      RhythmCase{"Giraffe", 4, 1.9f, 2.4f, 1.4f, 1.7f, kOne},
                      RhythmCase{"Golden", 5, 2.0f, 2.5f, 2.5f, 3.0f, kOne},
                      RhythmCase{"Silver", 5, 2.0f, 2.5f, 2.5f, 3.0f, kOne},
                      RhythmCase{"Foot", 5, 2.0f, 2.5f, 2.5f, 3.0f, kOne},
                      RhythmCase{"Hedgehog", 4, 1.8f, 2.3f, 1.3f, 1.8f, {{0, 5}}},
                      RhythmCase{"Snake3", 4, 2.0f, 2.5f, 1.5f, 1.8f, {{0, 3}}},
                      RhythmCase{"Twins", 4, 1.8f, 2.3f, 1.3f, 1.6f, {{0, 2}}}),
    [](const auto& p) { return std::string(p.param.card); });

// --- engagement rules

TEST_F(Shooters, MonsterKilledDuringTheWindUpLowersTheArmAndNoShotLeaves) {
  ObjectRef unit = place("Monkey", 20);
  ObjectRef target = standingMonster(world, 2, 6);
  ShotWatch watch(shotsOf("Monkey"));
  const engine::Animator* anim = unit->getComponent<engine::Animator>();
  // The raised arm marks the start of the wind-up. The limit of 3 s lies beyond the latest first
  // shot, at about 2.5 s, so a unit that never winds up fails here instead of looping on.
  ASSERT_TRUE(stepUntil([&] { return anim->getBool("hit"); }, 3.0f)) << "winds up";
  watch.look(world);
  ASSERT_TRUE(watch.seen().empty()) << "the wind-up comes before the shot";
  world.destroy(target);
  step(2);
  EXPECT_FALSE(anim->getBool("hit"));
  // Long enough for a shot that was merely delayed to show up as well.
  watchFor(watch, 3.0f);
  EXPECT_TRUE(watch.seen().empty());
}

TEST_F(Shooters, ALostTargetEndsTheEngagementAndTheNextOneStartsAfresh) {
  place("Monkey", 20);
  ObjectRef first = standingMonster(world, 2, 6);
  ShotWatch watch(shotsOf("Monkey"));
  // The first shot comes within about 2.5 s and the second no sooner than 1.5 s after it, so 2.7 s
  // holds exactly one.
  watchFor(watch, 2.7f);
  ASSERT_EQ(watch.seen().size(), 1u);
  world.destroy(first);
  step();
  const float again = now();
  standingMonster(world, 2, 6);
  // Tells the two behaviours apart. A pause still running would end by about 4.3 s, which is
  // inside this window ending near 4.6 s, while a fresh first delay takes at least 2.0 s and is
  // not yet over.
  watchFor(watch, 1.9f);
  EXPECT_EQ(watch.seen().size(), 1u) << "a fresh first delay, not the running pause";
  watchFor(watch, 1.0f);
  // By now 2.9 s have passed since the new monster came: enough for the first shot at up to 2.5 s,
  // too little for another one 1.5 s later.
  ASSERT_EQ(watch.seen().size(), 2u);
  EXPECT_GT(watch.seen()[1].t - again, 2.0f);
}

struct BlindCase {
  const char* card;
  bool fires;
};

class OffLane : public Shooters, public ::testing::WithParamInterface<BlindCase> {};

TEST_P(OffLane, AUnitWithoutAUnitSortingOrderNeverFindsATarget) {
  ObjectRef unit = place(GetParam().card, 20);
  // Replaces the order the unit got when it was placed. The monsters put into every lane below
  // make sure that silence comes from this value and not from an empty lane.
  unit->getComponent<engine::Sprite>()->sortingOrder = 25;
  for (int lane = 0; lane < field::kLanes; ++lane) standingMonster(world, lane, 6);
  ShotWatch watch(shotsOf(GetParam().card));
  // Longer than the latest first shot in the rhythm table, 3.0 s for FourHands.
  watchFor(watch, 4.0f);
  EXPECT_EQ(!watch.seen().empty(), GetParam().fires);
}

INSTANTIATE_TEST_SUITE_P(Units, OffLane,
                         ::testing::Values(BlindCase{"Monkey", false}, BlindCase{"Banana", false},
                                           BlindCase{"Bunny", false}, BlindCase{"Double", false},
                                           BlindCase{"FourHands", false}, BlindCase{"Frog", false},
                                           BlindCase{"Giraffe", false}, BlindCase{"Golden", false},
                                           BlindCase{"Snake3", false}, BlindCase{"Twins", false},
                                           // It needs no target of its own.
                                           BlindCase{"Hedgehog", true}),
                         [](const auto& p) { return std::string(p.param.card); });

// The hedgehog stands in lane 2 and the monster in lane 4, so the fan cannot depend on a target in
// its own lane.
TEST_F(Shooters, HedgehogFiresItsFanWhileAMonsterStandsInAnotherLane) {
  place("Hedgehog", 20);
  standingMonster(world, 4, 8);
  ShotWatch watch(shotsOf("Hedgehog"));
  // The first fan leaves within 2.3 s and the next at least 1.3 s later, so only one is recorded.
  // Its spikes are then under a second old and, with a lifetime of 1.5 s, still there to be
  // inspected.
  watchFor(watch, 2.6f);
  ASSERT_EQ(watch.seen().size(), 5u);
  struct Expect {
    float rotation, vx, vy;
  };
  // Listed in the order the spikes appear. The rotations are multiples of 72 degrees, a fifth of a
  // circle, and do not follow the flight: the spike sent along (14, 9) climbs at about 33 degrees
  // but is turned by 216.
  const Expect fan[] = {{0, 15, 0}, {216, 14, 9}, {144, 14, -9}, {288, -6, 15}, {72, -6, -15}};
  for (std::size_t i = 0; i < 5; ++i) {
    const GameObject* spike = watch.seen()[i].shot.get();
    ASSERT_NE(spike, nullptr);
    const auto* b = spike->getComponent<Hedgehog_ball>();
    EXPECT_NEAR(spike->rotation(), fan[i].rotation, 1e-3) << "spike " << i;
    EXPECT_EQ(b->speedX, fan[i].vx) << "spike " << i;
    EXPECT_EQ(b->speedY, fan[i].vy) << "spike " << i;
  }
}

// A target at a given distance ahead, and whether the unit shoots at it.
struct ReachCase {
  const char* card;
  float ahead;
  const char* logLine;  // written on every step; empty: none expected
  bool fires;
};

class Reach : public Shooters, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(Reach, ShortRangeUnitsEngageOnlyWithinTheirReach) {
  const ReachCase& c = GetParam();
  place(c.card, 20);
  standingMonster(world, 2, 2 + c.ahead);
  ShotWatch watch(shotsOf(c.card));
  // These steps must pass before the capture starts; otherwise the steps spent finding the target
  // would upset the exact count below.
  step(2);  // listed, then found
  engine::LogCapture log;
  watchFor(watch, 3.0f);
  EXPECT_EQ(!watch.seen().empty(), c.fires);
  if (*c.logLine) {
    // 3 s at 0.02 s a step is 150 steps. The exact count shows that the line is written in the
    // pauses and wind-ups too, not just when a shot leaves.
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), c.logLine), 150) << "once per step";
  }
}

INSTANTIATE_TEST_SUITE_P(Units, Reach,
                         ::testing::Values(ReachCase{"Frog", 7, "Clear", false},
                                           ReachCase{"Frog", 5, "Hitting", true},
                                           ReachCase{"Bunny", 2, "", false}, ReachCase{"Bunny", 4, "", true},
                                           // It ducks only while the target is less than 3 ahead.
                                           ReachCase{"Bunny", 2.9f, "", false},
                                           ReachCase{"Bunny", 3, "", true}),
                         [](const auto& p) {
                           // Test names may hold only letters, digits and underscores, so the
                           // decimal point has to go. 2.9 becomes 29 tenths and then "Bunny_2_9",
                           // while 3 becomes "Bunny_3". Rounding keeps a product just under 29
                           // from turning into 28.
                           const int tenths = static_cast<int>(std::lround(p.param.ahead * 10));
                           // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on
                           // "_" + std::to_string(...).
                           std::string name = p.param.card;
                           name += '_';
                           name += std::to_string(tenths / 10);
                           if (tenths % 10) {
                             name += '_';
                             name += std::to_string(tenths % 10);
                           }
                           return name;
                         });

// At x = 4 the monster is 2 ahead of the unit at x = 2, inside the hiding distance of 3. The later
// one at x = 7 is 5 ahead, far enough to be shot at.
TEST_F(Shooters, BunnyHidesFromAMonsterCloseByUntilItIsGone) {
  ObjectRef unit = place("Bunny", 20);
  ObjectRef near = standingMonster(world, 2, 4);
  ShotWatch watch(shotsOf("Bunny"));
  watchFor(watch, 6.0f);
  const engine::Animator* anim = unit->getComponent<engine::Animator>();
  EXPECT_TRUE(anim->getBool("hide"));
  EXPECT_TRUE(watch.seen().empty());
  world.destroy(near);
  standingMonster(world, 2, 7);
  watchFor(watch, 3.0f);
  EXPECT_FALSE(anim->getBool("hide"));
  EXPECT_FALSE(watch.seen().empty());
}

TEST_F(Shooters, BunnyKeepsItsRhythmThroughAHideAndFiresOnePauseAfterIt) {
  ObjectRef unit = place("Bunny", 20);
  standingMonster(world, 2, 7);
  ShotWatch watch(shotsOf("Bunny"));
  // Stops at the first shot, or after 3 s if none comes, so a broken unit fails the assertion
  // below instead of hanging the test.
  while (watch.seen().empty() && now() < 3) {
    step();
    watch.look(world);
  }
  ASSERT_EQ(watch.seen().size(), 1u) << "engaged and firing";
  ObjectRef near = standingMonster(world, 2, 4);
  // Longer than the 1.8 s that can lie between two shots, so a unit that kept firing would be
  // noticed.
  watchFor(watch, 2.5f);
  const Bunny* bunny = unit->getComponent<Bunny>();
  ASSERT_TRUE(bunny->hide);
  ASSERT_EQ(watch.seen().size(), 1u) << "no shot while hiding";
  world.destroy(near);
  ASSERT_TRUE(stepUntil([&] { return !bunny->hide; }, 0.1f));
  const float out = now();
  // The running pause, renewed on every step of the hide: no fresh first delay, no shot at once.
  const float pause = bunny->hitRate;
  EXPECT_GE(pause, 1.0f);
  EXPECT_LE(pause, 1.3f);
  EXPECT_FALSE(unit->getComponent<engine::Animator>()->getBool("hide"));
  while (watch.seen().size() < 2 && now() < out + 3) {
    step();
    watch.look(world);
  }
  ASSERT_EQ(watch.seen().size(), 2u);
  // The unit still has to wind up for 0.5 s after the pause. With a pause of 1.2 s the shot is due
  // 1.7 s after it comes out; one step of slack at either end makes the tolerance.
  EXPECT_NEAR(watch.seen()[1].t - out, pause + 0.5f, 2 * kStep);
}

// A volley cut short by a lost target: the next engagement throws its volley from the first hand.
struct CutCase {
  const char* card;
  std::vector<std::pair<float, int>> volley;
};

class CutVolley : public Shooters, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CutVolley, ALostTargetRestartsTheVolley) {
  const CutCase& c = GetParam();
  ObjectRef unit = place(c.card, 20);
  ObjectRef first = standingMonster(world, 2, 6);
  ShotWatch watch(shotsOf(c.card));
  // Ends on the very step the first shot appears. The next hand throws 0.3 s later, so the target
  // can be removed in the middle of the volley. The limit of 4 s covers the slower first delay of
  // FourHands.
  while (watch.seen().empty() && now() < 4) {
    step();
    watch.look(world);
  }
  ASSERT_EQ(watch.seen().size(), 1u) << "the first hand has thrown";
  world.destroy(first);
  // Two steps are 0.04 s, far less than the 0.3 s to the next hand, so the state checked below was
  // reset by the lost target and not by a finished volley.
  step(2);
  if (const auto* d = unit->getComponent<Double>()) {
    EXPECT_FALSE(d->isFirst);
  }
  if (const auto* f = unit->getComponent<FourHands>()) {
    EXPECT_EQ(f->hitNumber, 0);
  }
  standingMonster(world, 2, 6);
  const std::size_t before = watch.seen().size();
  // Room for a fresh first delay of up to 3.0 s and the 0.6 s that the FourHands volley lasts.
  watchFor(watch, 5.0f);
  const auto volleys = watch.volleys();
  std::vector<std::pair<float, int>> next;
  // The watch still holds the shot of the cut volley; only later entries belong to the new
  // engagement. Had FourHands gone on with its second hand, the counts would start 1, 2 instead of
  // 1, 1, 2.
  for (const auto& v : volleys)
    if (v.first > watch.seen()[before - 1].t) next.push_back(v);
  // More entries than one volley are fine, since another may begin within the 5 s.
  ASSERT_GE(next.size(), c.volley.size());
  for (std::size_t j = 0; j < c.volley.size(); ++j) {
    EXPECT_NEAR(next[j].first - next[0].first, c.volley[j].first, kStep + 1e-3f) << "shot " << j;
    EXPECT_EQ(next[j].second, c.volley[j].second) << "shot " << j;
  }
}

INSTANTIATE_TEST_SUITE_P(Units, CutVolley,
                         ::testing::Values(CutCase{"Double", {{0, 1}, {0.3f, 1}}},
                                           CutCase{"FourHands", {{0, 1}, {0.3f, 1}, {0.6f, 2}}}),
                         [](const auto& p) { return std::string(p.param.card); });

// The walker stands nearer than the flyer, so a giraffe that simply took the closest monster would
// fail here.
TEST_F(Shooters, GiraffeAimsAtTheFlyingMonsterFromHighUp) {
  ObjectRef unit = place("Giraffe", 20);
  ObjectRef walker = standingMonster(world, 2, 4, 50, "Enemy");
  ObjectRef flyer = standingMonster(world, 2, 6, 50, "FlyEnemy");
  ShotWatch watch(shotsOf("Giraffe"));
  watchFor(watch, 2.6f);
  ASSERT_FALSE(watch.seen().empty());
  const auto& shot = watch.seen().front();
  EXPECT_EQ(shot.kind, projectileTemplate("Giraffe_ball"));
  const GameObject* tall = unit->findChild("ballShotTall");
  ASSERT_NE(tall, nullptr);
  // A ball covers 0.3 units in a step, so this tolerance holds only for the place where it
  // appeared, before any flight.
  EXPECT_NEAR(shot.at.x, tall->position().x, 1e-4);
  EXPECT_NEAR(shot.at.y, tall->position().y, 1e-4);
  EXPECT_TRUE(unit->getComponent<engine::Animator>()->getBool("tall"));
  // The flyer is 4 units away and the ball makes 15 units a second, so it arrives after about 0.27
  // s, passing the walker on its way.
  stepFor(1.0f);
  EXPECT_EQ(healthOf(flyer), 49);
  EXPECT_EQ(healthOf(walker), 50);
}

struct SnakeCase {
  int cell;
  std::vector<int> lanes;  // lanes its shots fly in
};

class Snake3Lanes : public Shooters, public ::testing::WithParamInterface<SnakeCase> {};

// Cells 2, 20 and 38 lie in lanes 0, 2 and 4, that is at one edge, in the middle and at the other
// edge. At an edge one neighbour is missing and only two shots leave.
TEST_P(Snake3Lanes, SpitsIntoItsLaneAndTheNeighboursThatExist) {
  const SnakeCase& c = GetParam();
  place("Snake3", c.cell);
  standingMonster(world, field::laneOfCell(c.cell), 7);
  ShotWatch watch(shotsOf("Snake3"));
  watchFor(watch, 2.6f);
  std::vector<int> lanes;
  // Lane 0 is the highest, at y = 4, and y falls by one per lane, so y = 2 gives lane 2. Rounding
  // absorbs a small offset from the lane's line.
  for (const auto& s : watch.seen()) lanes.push_back(static_cast<int>(std::lround(4 - s.at.y)));
  // The order in which the shots appear is not part of the rule, so it is removed before
  // comparing.
  std::sort(lanes.begin(), lanes.end());
  EXPECT_EQ(lanes, c.lanes);
}

INSTANTIATE_TEST_SUITE_P(Cells, Snake3Lanes,
                         ::testing::Values(SnakeCase{2, {0, 1}}, SnakeCase{20, {1, 2, 3}},
                                           SnakeCase{38, {3, 4}}),
                         [](const auto& p) { return "cell" + std::to_string(p.param.cell); });

TEST_F(Shooters, TwinsShootBothWaysAtAMonsterBehindThem) {
  place("Twins", 22);  // lane 2, x = 4
  ObjectRef behind = standingMonster(world, 2, 1, 50);
  ShotWatch watch(shotsOf("Twins"));
  // Both shots leave together within 2.3 s, and the next pair needs at least 1.3 s more.
  watchFor(watch, 2.5f);
  ASSERT_EQ(watch.seen().size(), 2u);
  // The monster is 3 units behind, which the backward shot covers in 0.2 s.
  stepFor(0.5f);
  EXPECT_EQ(healthOf(behind), 48) << "the backward throw hits for two";
}

struct LobberCase {
  const char* card;
  const char* shot;
};

class Lobber : public Shooters, public ::testing::WithParamInterface<LobberCase> {};

// Watches for the one named template, so a unit throwing another kind of shot leaves the list
// empty and fails.
TEST_P(Lobber, ThrowsTheShotOfItsLayerAimedAtTheMonsterAhead) {
  ObjectRef unit = place(GetParam().card, 20);
  ObjectRef dived = standingMonster(world, 2, 6, 50, "SubEnemy");  // only this query sees it
  ShotWatch watch({projectileTemplate(GetParam().shot)});
  // Looked at in the step it appears: a lobbed shot lands and is gone well before the next throw.
  const float until = now() + 2.6f;
  while (watch.seen().empty() && now() < until) {
    step();
    watch.look(world);
  }
  ASSERT_EQ(watch.seen().size(), 1u);
  const GameObject* shot = watch.seen()[0].shot.get();
  ASSERT_NE(shot, nullptr);
  ObjectRef parent, target;
  // A shot carries one of these three components, and the lookups for the others give null. The
  // comma keeps both assignments under the same condition. If none matched, both references would
  // stay empty and the comparisons below would fail.
  if (auto* g = shot->getComponent<Golden_ball>()) parent = g->parent, target = g->target;
  if (auto* s = shot->getComponent<Silver_ball>()) parent = s->parent, target = s->target;
  if (auto* f = shot->getComponent<Foot_ball>()) parent = f->parent, target = f->target;
  EXPECT_EQ(parent, unit);
  EXPECT_EQ(target, dived);
}

INSTANTIATE_TEST_SUITE_P(Units, Lobber,
                         ::testing::Values(LobberCase{"Golden", "Golden_ball"},
                                           LobberCase{"Silver", "Silver_ball"},
                                           LobberCase{"Foot", "Foot_ball"}),
                         [](const auto& p) { return std::string(p.param.card); });

}  // namespace
