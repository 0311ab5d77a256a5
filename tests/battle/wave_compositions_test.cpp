// Which monsters each round of each level brings, at which offsets and in which lanes.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "wave_support.h"

namespace {

using wavetest::WaveScene;

// The level table as the designers wrote it: composition and entries e1, e2, ...
struct LevelCase {
  int level;
  const char* composition;  // "level1", "easyGround", ... "bossWater"
  // Entries are numbered from 1, so e1 is the first word. The order matters, because the round
  // lines pick monsters by this number.
  const char* entries;      // space-separated template names
};

void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << "level " << c.level << " (" << c.composition << ")";
}

// The number of entries fits the length of the composition: 5 for easy, 7 for normal, 9 for hard
// and 11 for boss. These are the highest entries whose first round is reached within 10, 12, 15
// and 18 rounds. A row that is too short would drop monsters from the expected list without any
// error from the helper.
constexpr LevelCase kLevels[] = {
    {1, "level1", ""},
    {2, "easyGround", "monster monster monster monster monster"},
    {3, "easyGround", "monster monster monster2 monster monster2"},
    {4, "normalGround", "monster monster monster2 monster monster2 monster monster2"},
    {5, "normalGround", "monster monster monster2 monster horse monster horse"},
    {6, "hardGround", "monster monster monster2 monster horse monster horse monster2 horse"},
    {7, "hardGround", "monster monster monster2 monster2 horse monster3 horse monster2 horse"},
    {8, "bossGround",
     "monster monster monster2 monster3 horse monster monster3 monster2 horse monster horse"},
    {9, "easyGround", "monster monster monster monster monster2"},
    {10, "easyGround", "monster monster monster2 monster2 monster2"},
    {11, "normalGround", "monster monster monster2 fast monster2 fast monster2"},
    {12, "normalGround", "monster monster2 monster2 fast horse fast horse"},
    {13, "hardGround", "monster monster2 monster2 fast horse monster3 horse fast monster2"},
    {14, "hardGround", "monster monster2 horse fast horse monster3 horse fast monster3"},
    {15, "hardGround", "monster monster2 fast monster3 horse monster3 witch fast horse"},
    {16, "bossGround", "monster monster2 fast monster3 horse monster3 witch fast horse witch fast"},
    {17, "easyWater", "monster monster aqua aqua monster2"},
    {18, "easyWater", "monster monster aqua aqua2 monster2"},
    {19, "normalWater", "monster monster2 aqua aqua2 monster monster2 aqua2"},
    {20, "normalWater", "monster monster2 aqua aqua2 horse monster aqua2"},
    {21, "hardWater", "monster monster2 aqua aqua fast monster2 aqua2 horse aqua2"},
    {22, "hardWater", "monster monster2 aqua aqua2 horse fast aqua monster3 aqua3"},
    {23, "hardWater", "monster monster2 aqua aqua2 horse monster3 aqua3 tank aqua2"},
    {24, "bossWater", "monster monster2 aqua aqua2 horse monster3 aqua3 fast aqua2 tank witch"},
    {25, "easyWater", "monster monster aqua aqua monster"},
    {26, "easyWater", "monster monster aqua aqua2 monster2"},
    {27, "normalWater", "monster monster aqua aqua fly horse aqua2"},
    {28, "normalWater", "monster fly aqua fly monster2 horse aqua2"},
    {29, "hardWater", "monster fly aqua fly catfish horse aqua fast aqua2"},
    {30, "hardWater", "monster catfish aqua fly horse catfish fly fast aqua2"},
    {31, "hardWater", "monster catfish aqua fly runner fly aqua2 fast aqua3"},
    {32, "bossWater", "monster catfish aqua fly runner horse aqua2 fast aqua3 tank witch"},
    {33, "easyGround", "aqua aqua aqua2 aqua aqua2"},
    {34, "easyGround", "aqua dolphin aqua2 dolphin aqua2"},
    {35, "normalGround", "aqua dolphin aqua2 octopus aqua aqua2 dolphin"},
    {36, "normalGround", "aqua dolphin bom octopus aqua aqua2 bom"},
    {37, "hardGround", "aqua dolphin bom octopus aqua aqua2 bom aqua3 dolphin"},
    {38, "hardGround", "aqua dolphin bom octopus fly aqua2 octopus aqua3 dolphin"},
    {39, "hardGround", "fly dolphin bom octopus aqua2 aqua3 octopus bom dolphin"},
    {40, "bossGround", "aqua fly aqua2 dolphin bom octopus aqua aqua2 aqua3 bom aqua3"},
    // Numbers the menus never produce play the fallback line.
    {0, "easyGround", "monster monster monster monster monster"},
    {41, "easyGround", "monster monster monster monster monster"},
};

// One monster a round should bring: which template, how far behind the zone, which lanes it may use.
struct Expected {
  int round;
  std::string name;
  // Distance added to field::kSpawnX, so monsters of one round stand in a line, half a unit apart
  // from one entry to the next.
  double offset;
  // The lane is drawn at random, so an expectation can name only the set it has to come from.
  std::set<int> lanes;
};

// Extraction skips any run of spaces, so extra blanks in the table do no harm and no empty names
// come out.
std::vector<std::string> split(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The last return serves both boss compositions, but a misspelt name would end there too and be
// given 18 rounds.
int roundsOf(const std::string& composition) {
  if (composition == "level1") return 5;
  if (composition.starts_with("easy")) return 10;
  if (composition.starts_with("normal")) return 12;
  if (composition.starts_with("hard")) return 15;
  return 18;
}

// Rebuilds every round of a level from the round lines: entry, first round, offset, water lane.
std::vector<Expected> expectedSpawns(const LevelCase& c) {
  // Water levels split the five lanes into land lanes 0 to 2 and water lanes 3 and 4.
  const std::set<int> all{0, 1, 2, 3, 4}, land{0, 1, 2}, water{3, 4};
  const std::string composition = c.composition;
  const int rounds = roundsOf(composition);
  std::vector<Expected> out;
  if (composition == "level1") {
    for (int r = 1; r <= rounds; ++r) {
      // Rounds 1 to 3 bring one monster, round 4 brings two and round 5 three, at offsets 0, 0.5
      // and 1.0: 8 in all, each in lane 2.
      const int count = r <= 3 ? 1 : r - 2;
      for (int i = 0; i < count; ++i) out.push_back({r, "monster", 0.5 * i, {2}});
    }
    return out;
  }
  struct RoundLine {
    // The entry counts from 1. A line begins in round `from` and then applies to each later round
    // as well, so rounds grow and do not replace one another.
    int entry, from;
    double offset;
    bool water;
  };
  // Entries 8 to 11 are listed twice: in round 18 they come a second time, at offsets 5.5 to 7.0.
  // The lines are in the order in which the monsters must spawn, since the test compares by
  // position, so they must not be rearranged.
  const RoundLine lines[] = {{1, 1, 0.0, false},   {2, 4, 0.5, false},   {3, 6, 1.0, true},
                             {4, 8, 1.5, true},    {5, 10, 2.0, false},  {6, 12, 2.5, false},
                             {7, 12, 3.0, true},   {8, 15, 3.5, false},  {9, 15, 4.0, true},
                             {10, 18, 4.5, false}, {11, 18, 5.0, false}, {8, 18, 5.5, false},
                             {9, 18, 6.0, true},   {10, 18, 6.5, false}, {11, 18, 7.0, false}};
  const auto entries = split(c.entries);
  const bool waterComposition = composition.ends_with("Water");
  for (int r = 1; r <= rounds; ++r) {
    for (const auto& l : lines) {
      // The entry test also protects the index below. In round 8 the lines from rounds 1, 4, 6 and
      // 8 apply, which gives four monsters at offsets 0, 0.5, 1.0 and 1.5.
      if (l.entry > static_cast<int>(entries.size()) || r < l.from) continue;
      const std::string& name = entries[static_cast<std::size_t>(l.entry - 1)];
      std::set<int> lanes = all;
      // The line decides between land and water lanes, not the kind of monster, with "fly" as the
      // one exception. Ground compositions ignore the flag, so the aqua monsters of level 33 may
      // use all five lanes.
      if (waterComposition && name != "fly") lanes = l.water ? water : land;
      out.push_back({r, name, l.offset, lanes});
    }
  }
  return out;
}

// The TEST_F cases further down share this fixture. They run without a parameter and must not call
// GetParam().
class Compositions : public wavetest::WaveTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(Compositions, EveryRoundBringsItsMonstersInOrderAtTheirOffsetsAndLanes) {
  const LevelCase& c = GetParam();
  setProgress(c.level, 40, 40);
  const std::vector<Expected> expected = expectedSpawns(c);

  // Two seeds give two sets of lane draws, while rounds, names and offsets must come out the same
  // for both.
  for (std::uint64_t seed : {1u, 7u}) {
    // A fresh capture for each seed, made before the scene starts, so the list begins with the
    // first spawn of this run.
    BattleEventCapture events;
    WaveScene scene(seed);
    scene.start();

    // Right after each round has come: the monsters stand under the zone of the lane they were
    // given, with that lane's monster order, where the events say.
    int checkedMonsters = 0;
    // The guard ends the loop if the battle never gets won; the longest composition has 18 rounds,
    // far below 100.
    for (int guard = 0; guard < 100 && !scene.won(); ++guard) {
      scene.stepToNextRound();
      // This is the full list since the start. Events from index checkedMonsters on belong to the
      // round that has just come.
      const auto spawns = events.named("spawn");
      std::map<int, int> perLane;
      for (std::size_t i = static_cast<std::size_t>(checkedMonsters); i < spawns.size(); ++i)
        ++perLane[wavetest::laneOf(spawns[i])];
      // A lane without an event reads as 0 from the map, so a stray monster in a lane that should
      // be empty fails as well.
      for (int k = 0; k < field::kLanes; ++k) {
        const auto& kids = scene.zones[static_cast<std::size_t>(k)]->children();
        EXPECT_EQ(static_cast<int>(kids.size()), perLane[k])
            << "lane " << k << ", round " << scene.spawn->round;
        for (const auto& kid : kids) {
          const auto* sprite = kid->getComponent<engine::Sprite>();
          ASSERT_NE(sprite, nullptr);
          EXPECT_EQ(sprite->sortingOrder, field::monsterOrder(k));
          EXPECT_FLOAT_EQ(kid->position().y, field::laneY(k));
        }
      }
      checkedMonsters = static_cast<int>(spawns.size());
      // The lanes must be emptied after the look at them, or the next count of children would
      // include this round's monsters.
      scene.clearField();
    }
    ASSERT_TRUE(scene.won()) << "level " << c.level;
    EXPECT_EQ(scene.spawn->maxRound, roundsOf(c.composition));
    EXPECT_EQ(scene.spawn->round, scene.spawn->maxRound);

    const auto spawns = events.named("spawn");
    // Has to stop the test on a mismatch, because the loop below uses the same index in both
    // lists.
    ASSERT_EQ(spawns.size(), expected.size()) << "level " << c.level;
    // Matching by position checks the order within a round too, not just which monsters it has.
    for (std::size_t i = 0; i < spawns.size(); ++i) {
      const BattleEvent& e = spawns[i];
      const Expected& want = expected[i];
      SCOPED_TRACE("level " + std::to_string(c.level) + ", monster " + std::to_string(i) + " (" + want.name +
                   ", round " + std::to_string(want.round) + ")");
      EXPECT_EQ(e.text("source"), "wave");
      EXPECT_EQ(e.integer("round"), want.round);
      EXPECT_EQ(e.text("template"), want.name);
      EXPECT_NEAR(e.number("x").value_or(-1), field::kSpawnX + want.offset, 1e-4);
      // Belonging to the set is all one draw can show; that each permitted lane really comes up is
      // left to LaneUse.
      EXPECT_TRUE(want.lanes.count(wavetest::laneOf(e))) << "lane " << wavetest::laneOf(e);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(LevelTable, Compositions, ::testing::ValuesIn(kLevels),
                         [](const auto& test) { return "Level" + std::to_string(test.param.level); });

// --- Counts ---------------------------------------------------------------------------------------

struct CountCase {
  int level;
  int maxRound;
  int monsters;
  // Index 0 stands for round 1.
  std::vector<int> perRound;  // empty: not checked round by round
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << "level " << c.level; }

class MonsterCounts : public wavetest::WaveTest, public ::testing::WithParamInterface<CountCase> {};

// The numbers here are written out by hand and do not come from expectedSpawns, so a mistake in
// the round lines there cannot hide itself.
TEST_P(MonsterCounts, ALevelBringsItsNumberOfMonsters) {
  const CountCase& c = GetParam();
  setProgress(c.level, 40, 40);
  BattleEventCapture events;
  WaveScene scene;
  scene.start();
  ASSERT_TRUE(scene.playThrough());
  EXPECT_EQ(scene.spawn->maxRound, c.maxRound);

  std::map<int, int> perRound;
  // An event without a round goes to slot 0. It still raises the total, so it is not lost
  // unnoticed.
  for (const auto& e : events.named("spawn")) ++perRound[static_cast<int>(e.integer("round").value_or(0))];
  int total = 0;
  for (const auto& [round, n] : perRound) total += n;
  EXPECT_EQ(total, c.monsters);
  for (std::size_t r = 0; r < c.perRound.size(); ++r)
    EXPECT_EQ(perRound[static_cast<int>(r) + 1], c.perRound[r]) << "round " << r + 1;
}

// Longer compositions continue the counts of shorter ones: 26 monsters after 10 rounds, 26 + 5 + 7
// = 38 after 12, 38 + 7 + 7 + 9 = 61 after 15, and 61 + 9 + 9 + 15 = 94 after 18. The final 15 is
// all 11 entries plus the four that come twice.
INSTANTIATE_TEST_SUITE_P(
    Compositions, MonsterCounts,
    ::testing::Values(CountCase{1, 5, 8, {1, 1, 1, 2, 3}},
                      CountCase{2, 10, 26, {1, 1, 1, 2, 2, 3, 3, 4, 4, 5}},
                      CountCase{4, 12, 38, {1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 7}},
                      CountCase{21, 15, 61, {1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 7, 7, 7, 9}},
                      CountCase{8, 18, 94, {1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 7, 7, 7, 9, 9, 9, 15}},
                      CountCase{32, 18, 94, {}}),
    [](const auto& test) { return "Level" + std::to_string(test.param.level); });

// --- Lanes ----------------------------------------------------------------------------------------

TEST_F(Compositions, AFlyerDueInAWaterLaneMayLandInAnyLane) {
  // Level 29: from round 8 on, e4 is a flyer on a water line (offset 1.5) and e3 an aqua on another
  // (offset 1.0).
  setProgress(29, 40, 40);
  std::set<int> flyLanes, aquaLanes;
  // Each run gives 8 flyers on this line, in rounds 8 to 15, so six seeds give 48 draws over five
  // lanes. The seeds are fixed, so the outcome is the same on each run.
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    BattleEventCapture events;
    WaveScene scene(seed);
    scene.start();
    ASSERT_TRUE(scene.playThrough());
    for (const auto& e : events.named("spawn")) {
      const double offset = e.number("x").value_or(0) - field::kSpawnX;
      // The offset tells which round line a monster came from. The name is not enough, as level 29
      // has another flyer at 0.5 and another aqua at 3.0.
      if (e.text("template") == "fly" && std::abs(offset - 1.5) < 1e-3) flyLanes.insert(wavetest::laneOf(e));
      if (e.text("template") == "aqua" && std::abs(offset - 1.0) < 1e-3)
        aquaLanes.insert(wavetest::laneOf(e));
    }
  }
  EXPECT_EQ(flyLanes, (std::set<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(aquaLanes, (std::set<int>{3, 4}));
}

// Every lane a composition may use comes up: land levels use all five, water levels put their land
// monsters in lanes 0 to 2 and their water monsters in 3 and 4.
struct LaneUseCase {
  int level;
  std::set<int> lanes;       // where any of its monsters lands, over a few seeds
  std::set<int> waterLanes;  // where the water monsters land (empty for a land level)
};

class LaneUse : public wavetest::WaveTest, public ::testing::WithParamInterface<LaneUseCase> {};

TEST_P(LaneUse, EveryAllowedLaneIsUsed) {
  setProgress(GetParam().level, 40, 40);
  std::set<int> lanes, waterLanes;
  // Sets gather the lanes over all four seeds, since a single run need not reach each lane.
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    BattleEventCapture events;
    WaveScene scene(seed);
    scene.start();
    ASSERT_TRUE(scene.playThrough());
    for (const auto& e : events.named("spawn")) {
      lanes.insert(wavetest::laneOf(e));
      const std::string name = e.text("template").value_or("");
      // A prefix test: it takes in aqua, aqua2 and aqua3. Levels 3 and 8 have none of these, so
      // their water set must stay empty.
      if (name.rfind("aqua", 0) == 0) waterLanes.insert(wavetest::laneOf(e));
    }
  }
  // Equality works both ways: a permitted lane that is never used fails, and so does a lane
  // outside the set.
  EXPECT_EQ(lanes, GetParam().lanes);
  EXPECT_EQ(waterLanes, GetParam().waterLanes);
}

INSTANTIATE_TEST_SUITE_P(Levels, LaneUse,
                         ::testing::Values(LaneUseCase{3, {0, 1, 2, 3, 4}, {}},
                                           LaneUseCase{8, {0, 1, 2, 3, 4}, {}},
                                           LaneUseCase{17, {0, 1, 2, 3, 4}, {3, 4}}),
                         [](const auto& p) { return "level" + std::to_string(p.param.level); });

TEST_F(Compositions, TheFirstLevelSendsEveryMonsterDownTheMiddleLane) {
  setProgress(1, 1, 1);
  BattleEventCapture events;
  WaveScene scene(5);
  scene.start();
  ASSERT_TRUE(scene.playThrough());
  const auto spawns = events.named("spawn");
  ASSERT_EQ(spawns.size(), 8u);
  for (const auto& e : spawns) EXPECT_EQ(wavetest::laneOf(e), 2);
  // Won only once round 5's three monsters are gone.
  EXPECT_EQ(events.named("win").size(), 1u);
  // The win must close the list, so nothing may spawn or be reported after it.
  EXPECT_EQ(events.events().back().name, "win");
}

TEST_F(Compositions, TheSameSeedPlacesTheSameWayAndAnotherSeedDifferently) {
  setProgress(16, 40, 40);
  auto lanes = [](std::uint64_t seed) {
    BattleEventCapture events;
    WaveScene scene(seed);
    scene.start();
    EXPECT_TRUE(scene.playThrough());
    std::vector<std::string> out;
    // Whole events are compared as text, in order, not just their lanes. An event field that
    // changed from run to run, such as a real clock time, would break the equality below.
    for (const auto& e : events.events()) out.push_back(BattleEvents::jsonLine(e));
    return out;
  };
  EXPECT_EQ(lanes(3), lanes(3));
  // Level 16 brings 94 monsters, each free to land in any of five lanes, so two seeds giving the
  // same log by chance is practically ruled out.
  EXPECT_NE(lanes(3), lanes(4));
}

}  // namespace
