// The three producers of pickups: the hamster, the mouse and the sky over a day battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "battle/field.h"
#include "content/economy_units.h"
#include "content/pickups.h"
#include "economy/coin.h"
#include "economy/gold_drops.h"
#include "economy/hamster.h"
#include "economy/mouse.h"
#include "economy/pickup_motion.h"
#include "economy/spawn_gold.h"
#include "economy_support.h"

using namespace econtest;

namespace {

// Runs units and the sky spawner in a stepped battle and checks when, where and as what their
// drops appear. Timing tests swap the real pickup templates for probes, which enter time, place,
// parent and kind in a DropLog, and the log yields the intervals that are held against a range.
// Tests of the real templates search the world for an object made from the expected pickup
// instead. Where a unit's first delay is measured, the clock is read after the step that follows
// placement. Long runs are sized from the longest interval, so that enough drops fit for the
// spread to show.
constexpr int kCell = 30;  // lane 3, column 3

// Every interval lies in (lo, hi + one step], and they spread over the range rather than repeat.
void expectIntervals(const std::vector<float>& intervals, float lo, float hi, std::size_t atLeast) {
  // Must come before the minimum and maximum are dereferenced, since an empty list has neither.
  // The assertion leaves this helper only; the calling test carries on.
  ASSERT_GE(intervals.size(), atLeast);
  for (float d : intervals) EXPECT_TRUE(firesWithin(d, lo, hi));
  const auto [shortest, longest] = std::minmax_element(intervals.begin(), intervals.end());
  // The shortest must lie in the lowest quarter of the range and the longest in the highest. For
  // 15 to 20 s that means one interval under 16.25 s and one over 18.75 s.
  EXPECT_LT(*shortest, lo + (hi - lo) / 4) << "intervals do not reach the short end";
  EXPECT_GT(*longest, hi - (hi - lo) / 4) << "intervals do not reach the long end";
}

// The first live object made from `t`, or none.
GameObject* madeFrom(engine::World& world, const TemplateRef& t) {
  GameObject* found = nullptr;
  world.forEachObject([&](GameObject& o) {
    // The walk cannot stop early, so the test on found keeps a later match from replacing the
    // first one. Templates are compared by identity, so the caller must pass the very template the
    // object was made from.
    if (!found && o.sourceTemplate() == t) found = &o;
  });
  return found;
}

// --- hamster ---------------------------------------------------------------------------------------

struct HamsterCase {
  const char* name;
  bool coinTagged;
  // Divides the gold interval: at speed 2 the 15 to 20 s become 7.5 to 10 s, at speed 0.5 they
  // become 30 to 40 s.
  float speed;
  float lo, hi;  // seconds between drops
  friend void PrintTo(const HamsterCase& c, std::ostream* os) { *os << c.name; }
};

class HamsterIntervalTest : public EconomyTest, public ::testing::WithParamInterface<HamsterCase> {};

TEST_P(HamsterIntervalTest, DropsAtItsInterval) {
  DropLog log;
  const HamsterCase& c = GetParam();
  ObjectRef h = placeUnit(makeHamsterTemplate(log.probe("drop", c.coinTagged), c.speed), kCell);
  step();
  const float created = now();
  // Room for the latest first drop at 10 s and twenty intervals of the longest length: 410 s when
  // hi is 20. Asking for 18 intervals below leaves slack for steps that overshoot.
  stepFor(10 + 20 * c.hi);
  ASSERT_FALSE(log.drops.empty());
  EXPECT_TRUE(firesWithin(log.drops.front().t - created, 5, 10)) << "the first drop";
  expectIntervals(log.intervals(), c.lo, c.hi, 18);
  for (const auto& d : log.drops) {
    // The hamster does not move, so its position now is still the position it had at each drop.
    EXPECT_FLOAT_EQ(d.at.x, h->position().x);
    EXPECT_FLOAT_EQ(d.at.y, h->position().y);
    EXPECT_EQ(d.parent, nullptr) << "a hamster's drop has no parent";
  }
}

// The speed factor shortens the gold interval only; a coin hamster keeps its pace whatever its speed.
INSTANTIATE_TEST_SUITE_P(Templates, HamsterIntervalTest,
                         ::testing::Values(HamsterCase{"GoldSpeed1", false, 1, 15, 20},
                                           HamsterCase{"GoldSpeed2", false, 2, 7.5f, 10},
                                           HamsterCase{"GoldSpeedHalf", false, 0.5f, 30, 40},
                                           HamsterCase{"CoinSpeed1", true, 1, 30, 45},
                                           HamsterCase{"CoinSpeed2", true, 2, 30, 45},
                                           HamsterCase{"CoinSpeedHalf", true, 0.5f, 30, 45}),
                         ByName());

// One hamster gives one first drop, so the spread has to come from sixteen battles with different
// seeds. Their earliest and latest delays must fall near the two ends of the 5 to 10 s window.
TEST(HamsterFirstDropTest, ComesFiveToTenSecondsAfterPlacement) {
  std::vector<float> firsts;
  for (std::uint64_t seed = 1; seed <= 16; ++seed) {
    EconomyFixture f(seed);
    DropLog log;
    f.stepFor(3);  // placed mid-battle, not at the start
    f.placeUnit(makeHamsterTemplate(log.probe("drop")), kCell);
    f.step();
    const float created = f.now();
    // The limit is a second past the window, so a late drop still reaches the range check below
    // and is reported with its seed.
    ASSERT_TRUE(f.stepUntil([&] { return !log.drops.empty(); }, 11));
    firsts.push_back(log.drops.front().t - created);
    EXPECT_TRUE(firesWithin(firsts.back(), 5, 10)) << "seed " << seed;
  }
  const auto [lo, hi] = std::minmax_element(firsts.begin(), firsts.end());
  EXPECT_LT(*lo, 6.5f);
  EXPECT_GT(*hi, 8.5f);
}

// What the real templates drop, where, and that it is a working pickup.
struct DropCase {
  const char* name;
  // Unit and pickup are given as functions, so their templates are fetched when a test runs and
  // not when the case table is built.
  TemplateRef (*unit)();
  TemplateRef (*pickup)();
  friend void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }
};

TemplateRef hamsterCard() { return economyUnitTemplate("Hamster"); }
TemplateRef coinHamster() {
  // Built on the first call and kept, so repeated calls hand out one and the same template.
  static const TemplateRef t = makeHamsterTemplate(coinTemplate());
  return t;
}
TemplateRef mouseCard() { return economyUnitTemplate("Mouse"); }

class UnitDropTest : public EconomyTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(UnitDropTest, DropsItsPickupWhereItStandsWithoutParent) {
  ObjectRef unit = placeAwake(GetParam().unit(), kCell);
  const TemplateRef pickupTemplate = GetParam().pickup();
  GameObject* made = nullptr;
  // The lambda stores the match as well as testing it, so made points at the pickup in the very
  // step it is first seen. 10.1 s covers the latest first drop at 10 s with a little slack.
  ASSERT_TRUE(stepUntil([&] { return (made = madeFrom(world, pickupTemplate)) != nullptr; }, 10.1f));
  // Compared before any further step, because a pickup starts to fall and would soon leave the
  // height of the cell.
  EXPECT_FLOAT_EQ(made->position().x, cell(kCell).position().x);
  EXPECT_FLOAT_EQ(made->position().y, cell(kCell).position().y);
  EXPECT_EQ(made->parent(), nullptr);
  EXPECT_TRUE(unit);
  const bool isPickup =
      made->getComponent<DropGold>() || made->getComponent<DropMiniGold>() || made->getComponent<DropCoin>();
  EXPECT_TRUE(isPickup);
}

INSTANTIATE_TEST_SUITE_P(Units, UnitDropTest,
                         ::testing::Values(DropCase{"HamsterCard", hamsterCard, goldTemplate},
                                           DropCase{"CoinHamster", coinHamster, coinTemplate},
                                           DropCase{"YoungMouse", mouseCard, miniGoldTemplate}),
                         ByName());

TEST_F(EconomyTest, OnlyHamsterAndMouseAreEconomyCards) {
  EXPECT_TRUE(economyUnitTemplate("Hamster"));
  EXPECT_TRUE(economyUnitTemplate("Mouse"));
  EXPECT_FALSE(economyUnitTemplate("Monkey"));
  EXPECT_FALSE(economyUnitTemplate(""));
  // Two calls must yield the same template, or comparing an object's source template with a
  // freshly fetched one would fail.
  EXPECT_EQ(economyUnitTemplate("Mouse"), economyUnitTemplate("Mouse")) << "one template per card";
}

// --- mouse -----------------------------------------------------------------------------------------

class MouseTest : public ::testing::TestWithParam<std::uint64_t> {};

// Follows one mouse through its growth and then sorts the logged drops by whether they fell before
// or after that moment. The seeds vary the growth time and the intervals.
TEST_P(MouseTest, SmallPickupsUntilItGrowsFortyToFiftySecondsInThenLargeOnes) {
  EconomyFixture f(GetParam());
  DropLog log;
  ObjectRef m = f.placeAwake(mouseCard(), kCell);
  Mouse& mouse = *m->getComponent<Mouse>();
  // The probes go into the placed mouse, not its template, and before the next step, so the log
  // sees the drops from the first one on.
  mouse.gold = log.probe("large");
  mouse.miniGold = log.probe("small");
  f.step();
  const float created = f.now();

  ASSERT_TRUE(f.stepUntil([&] { return EconomyFixture::animBool(m, "up"); }, 51));
  const float grownAt = f.now();
  EXPECT_TRUE(firesWithin(grownAt - created, 40, 50));
  EXPECT_TRUE(m->getComponent<Mouse>()->up);
  // Long enough for about three more drops at 15 to 20 s apart, and for a flag that falls back to
  // show itself.
  f.stepFor(60);
  EXPECT_TRUE(EconomyFixture::animBool(m, "up")) << "grown for good";

  ASSERT_FALSE(log.drops.empty());
  EXPECT_TRUE(firesWithin(log.drops.front().t - created, 5, 10)) << "the first drop";
  int small = 0, large = 0;
  for (const auto& d : log.drops) {
    // A drop in the very step it grows is already a large one.
    EXPECT_EQ(d.kind, d.t < grownAt - 1e-4f ? "small" : "large") << "at " << d.t;
    EXPECT_EQ(d.parent, nullptr);
    (d.kind == "small" ? small : large) += 1;
  }
  // Growth comes after 40 s at the earliest, while the first drop is due by 10 s and the second by
  // 30 s, so two small ones always fit.
  EXPECT_GE(small, 2);
  EXPECT_GE(large, 3);
  // The log holds both kinds in one list, so this includes the interval that spans the growth:
  // growing must not restart or shorten the wait.
  for (float d : log.intervals()) EXPECT_TRUE(firesWithin(d, 15, 20));
}

INSTANTIATE_TEST_SUITE_P(Seeds, MouseTest, ::testing::Values(1, 2, 3, 4, 5, 6));

TEST(MouseIntervalTest, SpreadsOverFifteenToTwentySeconds) {
  EconomyFixture f(11);
  DropLog log;
  ObjectRef m = f.placeAwake(mouseCard(), kCell);
  m->getComponent<Mouse>()->gold = log.probe("large");
  m->getComponent<Mouse>()->miniGold = log.probe("small");
  // 410 s run well past the growth at 40 to 50 s, so the intervals come mostly from the grown
  // mouse.
  f.stepFor(10 + 20 * 20);
  expectIntervals(log.intervals(), 15, 20, 18);
}

// --- either unit, on water or not
// ---------------------------------------------------------------------------

struct WaterCase {
  const char* name;
  TemplateRef (*unit)();
  friend void PrintTo(const WaterCase& c, std::ostream* os) { *os << c.name; }
};

class ProducerUnitTest : public ::testing::TestWithParam<WaterCase> {
 protected:
  // Places the unit with probe drops on `kCell` and runs 120 s; what it showed and dropped.
  struct Run {
    bool water = false;
    // Time and kind of each drop. Pairs compare with ==, so two runs match only if the times are
    // exactly equal.
    std::vector<std::pair<float, std::string>> drops;
  };
  static Run run(bool onWater) {
    // Both runs use seed 5, which leaves the water under the cell as the one difference between
    // them.
    EconomyFixture f(5, onWater ? std::vector<int>{kCell} : std::vector<int>{});
    EXPECT_EQ(f.cell(kCell).compareTag("Water"), onWater);
    DropLog log;
    ObjectRef u = f.placeAwake(GetParam().unit(), kCell);
    // A unit carries one of the two components, so one of these branches applies. The probe kinds
    // keep large and small drops apart in the comparison.
    if (auto* h = u->getComponent<Hamster>()) h->gold = log.probe("gold");
    if (auto* m = u->getComponent<Mouse>()) {
      m->gold = log.probe("gold");
      m->miniGold = log.probe("mini");
    }
    f.stepFor(120);
    Run r;
    r.water = EconomyFixture::animBool(u, "water");
    for (const auto& d : log.drops) r.drops.emplace_back(d.t, d.kind);
    return r;
  }
};

TEST_P(ProducerUnitTest, PaddlesOnWaterAndProducesExactlyAsOnGround) {
  const Run ground = run(false);
  const Run water = run(true);
  EXPECT_FALSE(ground.water);
  EXPECT_TRUE(water.water);
  // Keeps the comparison below from passing on two empty lists. With a first drop by 10 s and gaps
  // of up to 20 s, drops are due by 10, 30, 50, 70, 90 and 110 s.
  EXPECT_GE(ground.drops.size(), 5u);
  EXPECT_EQ(water.drops, ground.drops);
}

INSTANTIATE_TEST_SUITE_P(Units, ProducerUnitTest,
                         ::testing::Values(WaterCase{"Hamster", hamsterCard}, WaterCase{"Mouse", mouseCard}),
                         ByName());

TEST_P(ProducerUnitTest, StopsProducingOnceDestroyed) {
  EconomyFixture f(3);
  DropLog log;
  ObjectRef u = f.placeAwake(GetParam().unit(), kCell);
  if (auto* h = u->getComponent<Hamster>()) h->gold = log.probe("gold");
  if (auto* m = u->getComponent<Mouse>()) {
    m->gold = log.probe("gold");
    m->miniGold = log.probe("mini");
  }
  // Destroying the unit right after its first drop leaves the second one pending, which is the
  // drop that must not come.
  ASSERT_TRUE(f.stepUntil([&] { return !log.drops.empty(); }, 10.1f));
  f.world.destroy(u);
  // Three times the longest interval of 20 s, so a producer that was still running would have
  // added to the log.
  f.stepFor(60);
  EXPECT_EQ(log.drops.size(), 1u);
}

// --- the sky ---------------------------------------------------------------------------------------

constexpr Vec2 kSkyAt{field::kCameraCenter.x, 6.9f};

class SkyGoldTest : public EconomyTest {
 protected:
  // The spawner, created with the scene (game time 0).
  SpawnGold& sky(const TemplateRef& t) {
    GameObject& o = world.createObject("SkyGold", nullptr, kSkyAt);
    SpawnGold& s = o.addComponent<SpawnGold>();
    // Set after the component is added but before the creations run below, so the spawner has its
    // template when it starts.
    s.gold = t;
    spawner = o.ref();
    world.syncPhysics();  // runs the creations, as opening a scene does
    return s;
  }
  ObjectRef spawner;
};

TEST_F(SkyGoldTest, FirstDropAtFiveSecondsThenEveryTenToFifteenAtTheSpawnersHeight) {
  DropLog log;
  SpawnGold& s = sky(log.probe("gold"));
  std::vector<float> xs;
  float lastX = 0;
  // The first drop at 5 s and twenty intervals of at most 15 s: 305 s in all.
  while (now() < 5 + 20 * 15) {
    const std::size_t before = log.drops.size();
    step();
    if (log.drops.size() > before) {
      ASSERT_EQ(log.drops.size(), before + 1) << "one drop at a time";
      lastX = log.drops.back().at.x;
      // Checked in the step of the drop, because the next drop overwrites the remembered value.
      EXPECT_FLOAT_EQ(s.random, lastX) << "the spawner remembers where it dropped";
      xs.push_back(lastX);
    }
  }
  ASSERT_FALSE(log.drops.empty());
  // A range of no width: the first drop has a fixed time, and only the length of a step is allowed
  // for.
  EXPECT_TRUE(firesWithin(log.drops.front().t, 5, 5)) << "the first drop";
  expectIntervals(log.intervals(), 10, 15, 18);
  for (const auto& d : log.drops) {
    EXPECT_FLOAT_EQ(d.at.y, kSkyAt.y);
    // The range is centred on the middle of the field, not on the spawner, which hangs at the
    // camera's centre.
    EXPECT_GE(d.at.x, pickup::kFieldMiddle.x - SpawnGold::HalfWidth);
    EXPECT_LE(d.at.x, pickup::kFieldMiddle.x + SpawnGold::HalfWidth);
    EXPECT_EQ(d.parent, spawner.get()) << "a child of the spawner";
  }
  const auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
  EXPECT_LT(*lo, pickup::kFieldMiddle.x - 2.5f);
  EXPECT_GT(*hi, pickup::kFieldMiddle.x + 2.5f);
}

TEST_F(SkyGoldTest, DropIsAFallingGoldPickupUnderTheSpawnerKeepingItsWorldPlace) {
  SpawnGold& s = sky(goldTemplate());
  GameObject* made = nullptr;
  ASSERT_TRUE(stepUntil([&] { return (made = madeFrom(world, goldTemplate())) != nullptr; }, 5.1f));
  EXPECT_EQ(made->parent(), spawner.get());
  // The drop is a child of the spawner, yet its world x must equal the drawn value and not be
  // shifted by the parent's place.
  EXPECT_FLOAT_EQ(made->position().x, s.random);
  EXPECT_FLOAT_EQ(made->position().y, kSkyAt.y);
  // Held as a reference from here on, so that a pickup that vanished during the next second fails
  // the assertion instead of leaving a stale pointer.
  ObjectRef p = made->ref();
  stepFor(1);
  ASSERT_TRUE(p);
  // At 2 units per second it falls 2 units in the second just run; 1.9 leaves room for a step.
  EXPECT_LT(p->position().y, kSkyAt.y - 1.9f) << "it falls";
  EXPECT_EQ(p->getComponent<DropGold>()->gold.get(), gold.get()) << "and pays into the battle's counter";
}

}  // namespace
