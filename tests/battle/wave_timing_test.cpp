// When the wave director starts rounds: 20 s after the start, then 15 to 25 s after the previous
// round or at once when the field has been cleared, never after the last round.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "wave_support.h"

namespace {

using wavetest::WaveScene;

constexpr float kStep = engine::World::kFixedDelta;
constexpr int kStepsPerSecond = 50;

class WaveTiming : public wavetest::WaveTest {
 protected:
  void SetUp() override {
    WaveTest::SetUp();
    setProgress(3, 5, 5);  // level 3: the easy land composition, ten rounds
  }
  BattleEventCapture events_;
};

// --- The first round ------------------------------------------------------------------------------

class FirstRound : public WaveTiming, public ::testing::WithParamInterface<bool> {};

TEST_P(FirstRound, ComesTwentySecondsAfterTheStartWhateverTheField) {
  const bool crowded = GetParam();
  WaveScene scene;
  if (crowded) {
    scene.attacker("Enemy", 1);
    scene.attacker("FlyEnemy", 3);
  }
  scene.start();

  scene.step(20 * kStepsPerSecond);  // up to t = 20.00: not due yet
  EXPECT_EQ(scene.spawn->round, 0);
  EXPECT_TRUE(events_.named("spawn").empty());

  scene.step();
  EXPECT_EQ(scene.spawn->round, 1);
  const auto rounds = events_.named("round");
  ASSERT_EQ(rounds.size(), 1u);
  EXPECT_NEAR(rounds[0].t, 20.02, 1e-4);
  EXPECT_EQ(rounds[0].integer("round"), 1);
  EXPECT_EQ(events_.named("spawn").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(EmptyOrCrowded, FirstRound, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Crowded" : "Empty"; });

// --- Later rounds ---------------------------------------------------------------------------------

TEST_F(WaveTiming, LaterRoundsComeFifteenToTwentyFiveSecondsApartAndNoneAfterTheLast) {
  std::set<long> gaps;  // in steps, to see that the gaps are drawn
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    events_.clear();
    WaveScene scene(seed);
    scene.start();
    // The stand-ins never move or die, so only the timer can start rounds.
    scene.step(400 * kStepsPerSecond);

    EXPECT_EQ(scene.spawn->maxRound, 10);
    EXPECT_EQ(scene.spawn->round, 10);
    const auto rounds = events_.named("round");
    ASSERT_EQ(rounds.size(), 10u) << "seed " << seed;
    for (std::size_t i = 1; i < rounds.size(); ++i) {
      const double gap = rounds[i].t - rounds[i - 1].t;
      EXPECT_GT(gap, 15.0) << "round " << i + 1 << ", seed " << seed;
      EXPECT_LE(gap, 25.0 + kStep + 1e-4) << "round " << i + 1 << ", seed " << seed;
      gaps.insert(std::lround(gap / kStep));
    }
    // The last round has come and its monsters are still there: no win, no more rounds.
    EXPECT_FALSE(scene.won());
    EXPECT_EQ(events_.named("spawn").size(), 26u);
  }
  EXPECT_GT(gaps.size(), 5u);
}

TEST_F(WaveTiming, TheGapBetweenRoundsIsDrawnOverTheWholeRangeInFractionsOfASecond) {
  double shortest = 100, longest = 0;
  int fractional = 0, gapsSeen = 0;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    events_.clear();
    WaveScene scene(seed);
    scene.start();
    scene.step(400 * kStepsPerSecond);
    const auto rounds = events_.named("round");
    for (std::size_t i = 1; i < rounds.size(); ++i) {
      const double gap = rounds[i].t - rounds[i - 1].t;
      shortest = std::min(shortest, gap);
      longest = std::max(longest, gap);
      // Whole seconds (plus the one step of "strictly after") would mean an integer draw.
      const double fraction = gap - std::floor(gap);
      fractional += fraction > 0.05 && fraction < 0.95;
      ++gapsSeen;
    }
  }
  ASSERT_EQ(gapsSeen, 12 * 9);
  EXPECT_LT(shortest, 16.5) << "draws reach down towards 15";
  EXPECT_GT(longest, 23.5) << "and up towards 25";
  EXPECT_GT(fractional, gapsSeen / 2);
}

TEST_F(WaveTiming, ClearingTheFieldStartsTheNextRoundAtTheNextStep) {
  WaveScene scene;
  scene.start();
  while (scene.spawn->round < 3) scene.stepToNextRound();
  const double roundThree = scene.world.time();
  scene.step(5 * kStepsPerSecond);  // round 4 is still 10 to 20 s away
  ASSERT_EQ(scene.spawn->round, 3);

  scene.clearField();
  scene.step();  // the director sees the empty field
  EXPECT_EQ(scene.spawn->round, 3);
  scene.step();  // and starts the next round at once
  EXPECT_EQ(scene.spawn->round, 4);
  EXPECT_LT(scene.world.time() - roundThree, 15.0);
  EXPECT_EQ(events_.named("round").back().integer("round"), 4);
}

TEST_F(WaveTiming, AfterTheLastRoundTheWinComesAtTheFirstStepWithNoAttackerLeft) {
  WaveScene scene;
  scene.start();
  while (scene.spawn->round < scene.spawn->maxRound || scene.spawn->round == 0) scene.stepToNextRound();
  ASSERT_EQ(scene.spawn->round, 10);
  scene.step(60 * kStepsPerSecond);
  EXPECT_FALSE(scene.won());

  scene.clearField();
  scene.step();
  EXPECT_TRUE(scene.won());
  EXPECT_EQ(scene.spawn->round, 10);
  EXPECT_EQ(events_.named("win").size(), 1u);
}

// --- What counts as an attacker -------------------------------------------------------------------

struct TagCase {
  const char* tag;
  bool holds;  // keeps the next round and the win waiting
};

void PrintTo(const TagCase& c, std::ostream* os) { *os << '"' << c.tag << '"'; }

class AttackerTag : public WaveTiming, public ::testing::WithParamInterface<TagCase> {};

TEST_P(AttackerTag, HoldsBackTheEarlyRoundOnlyWhenTaggedAsAnAttacker) {
  WaveScene scene;
  scene.start();
  scene.stepToNextRound();
  ASSERT_EQ(scene.spawn->round, 1);
  scene.clearField();
  scene.attacker(GetParam().tag);

  scene.step(2 * kStepsPerSecond);
  EXPECT_EQ(scene.spawn->round, GetParam().holds ? 1 : 2);
}

TEST_P(AttackerTag, HoldsBackTheWinOnlyWhenTaggedAsAnAttacker) {
  WaveScene scene;
  scene.start();
  while (scene.spawn->round < 10) {
    scene.stepToNextRound();
    scene.clearField();
  }
  engine::ObjectRef straggler = scene.attacker(GetParam().tag);

  scene.step(100 * kStepsPerSecond);
  EXPECT_EQ(scene.won(), !GetParam().holds);

  if (GetParam().holds) {
    // A submerged catfish that surfaces and is then killed lets the win through.
    straggler->setTag("Enemy");
    scene.step(kStepsPerSecond);
    EXPECT_FALSE(scene.won());
    scene.world.destroy(straggler);
    scene.step();
    EXPECT_TRUE(scene.won());
  }
}

INSTANTIATE_TEST_SUITE_P(Tags, AttackerTag,
                         ::testing::Values(TagCase{"Enemy", true}, TagCase{"FlyEnemy", true},
                                           TagCase{"SubEnemy", true}, TagCase{"Catfish", true},
                                           TagCase{"Player", false}, TagCase{"Dead", false}),
                         [](const auto& test) { return std::string(test.param.tag); });

TEST_F(WaveTiming, AnAttackerThatIsNotActiveDoesNotCount) {
  WaveScene scene;
  scene.start();
  scene.stepToNextRound();
  scene.clearField();
  scene.attacker("Enemy")->setActive(false);
  EXPECT_EQ(scene.spawn->attackerCount(), 0);
  scene.step(2);
  EXPECT_EQ(scene.spawn->round, 2);
}

// --- The slider -----------------------------------------------------------------------------------

TEST_F(WaveTiming, TheSliderCreepsTowardsTheStartedRoundsByAHundredthPerStep) {
  WaveScene scene;
  scene.start();
  // Rounds 1 to 3 cleared at once, so the slider is left behind; round 4 stays on the field.
  while (scene.spawn->round < 4) {
    scene.stepToNextRound();
    if (scene.spawn->round < 4) scene.clearField();
  }
  EXPECT_FLOAT_EQ(scene.slider->maxValue, 10.0f);

  scene.slider->setValue(1.5f);  // wherever it stood
  scene.step(100);
  EXPECT_NEAR(scene.slider->value(), 2.5f, 1e-3f);
  scene.step(160);  // 250 steps from 1.5 reach 4; it stops there
  EXPECT_GE(scene.slider->value(), 4.0f - 1e-3f);
  EXPECT_LT(scene.slider->value(), 4.0f + 0.011f);
  const float settled = scene.slider->value();
  scene.step(50);
  EXPECT_FLOAT_EQ(scene.slider->value(), settled);
  EXPECT_EQ(scene.spawn->round, 4);
}

}  // namespace
