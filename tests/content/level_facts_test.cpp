// The 40 levels as the designers list them, and the places that ask about a level: the battle scene
// a level opens (from the headless runner and from the deck screen), the night check and the wave
// director's level count.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>

#include "battle/night_check.h"
#include "battle/spawn.h"
#include "content/battle_scene.h"
#include "data/game_localize.h"
#include "data/level_facts.h"
#include "menus/cards.h"
#include "menus/levels.h"
#include "platform/localization.h"
#include "services/gpgs_ids.h"

namespace {

using G = LevelGroup;
using D = Difficulty;
// Named values for the three flags, so that a row of the table can be read without counting its
// columns.
constexpr bool kNight = true, kDay = false, kWater = true, kLand = false, kFlyers = true, kNoFlyers = false;

// What one level is expected to be. The values are written out by hand below, so a wrong edit to
// the game's own table shows up as a difference instead of being copied into the expectation.
struct Row {
  int level;
  LevelGroup group;
  Difficulty difficulty;
  bool night, water, flyers;
  std::string_view scene;
};

// GoogleTest finds this by argument lookup in the namespace of Row and uses it to print the
// parameter; without it a failure would show the raw bytes of the struct.
void PrintTo(const Row& r, std::ostream* os) { *os << "level " << r.level; }

// Eight levels to a group, the last of them the boss. Night, water and flyers are listed for each
// level because they do not all follow from the group: flyers start at level 27 within Cloud and
// at 38 within Sea, and level 40 is a night in a group that is otherwise played by day.
constexpr Row kLevels[] = {
    {1, G::Sun, D::First, kDay, kLand, kNoFlyers, "Ground"},
    {2, G::Sun, D::Easy, kDay, kLand, kNoFlyers, "Ground"},
    {3, G::Sun, D::Easy, kDay, kLand, kNoFlyers, "Ground"},
    {4, G::Sun, D::Normal, kDay, kLand, kNoFlyers, "Ground"},
    {5, G::Sun, D::Normal, kDay, kLand, kNoFlyers, "Ground"},
    {6, G::Sun, D::Hard, kDay, kLand, kNoFlyers, "Ground"},
    {7, G::Sun, D::Hard, kDay, kLand, kNoFlyers, "Ground"},
    {8, G::Sun, D::Boss, kDay, kLand, kNoFlyers, "Ground"},
    {9, G::Rain, D::Easy, kNight, kLand, kNoFlyers, "Ground"},
    {10, G::Rain, D::Easy, kNight, kLand, kNoFlyers, "Ground"},
    {11, G::Rain, D::Normal, kNight, kLand, kNoFlyers, "Ground"},
    {12, G::Rain, D::Normal, kNight, kLand, kNoFlyers, "Ground"},
    {13, G::Rain, D::Hard, kNight, kLand, kNoFlyers, "Ground"},
    {14, G::Rain, D::Hard, kNight, kLand, kNoFlyers, "Ground"},
    {15, G::Rain, D::Hard, kNight, kLand, kNoFlyers, "Ground"},
    {16, G::Rain, D::Boss, kNight, kLand, kNoFlyers, "Ground"},
    {17, G::River, D::Easy, kDay, kWater, kNoFlyers, "River"},
    {18, G::River, D::Easy, kDay, kWater, kNoFlyers, "River"},
    {19, G::River, D::Normal, kDay, kWater, kNoFlyers, "River"},
    {20, G::River, D::Normal, kDay, kWater, kNoFlyers, "River"},
    {21, G::River, D::Hard, kDay, kWater, kNoFlyers, "River"},
    {22, G::River, D::Hard, kDay, kWater, kNoFlyers, "River"},
    {23, G::River, D::Hard, kDay, kWater, kNoFlyers, "River"},
    {24, G::River, D::Boss, kDay, kWater, kNoFlyers, "River"},
    {25, G::Cloud, D::Easy, kNight, kWater, kNoFlyers, "River"},
    {26, G::Cloud, D::Easy, kNight, kWater, kNoFlyers, "River"},
    {27, G::Cloud, D::Normal, kNight, kWater, kFlyers, "River"},
    {28, G::Cloud, D::Normal, kNight, kWater, kFlyers, "River"},
    {29, G::Cloud, D::Hard, kNight, kWater, kFlyers, "River"},
    {30, G::Cloud, D::Hard, kNight, kWater, kFlyers, "River"},
    {31, G::Cloud, D::Hard, kNight, kWater, kFlyers, "River"},
    {32, G::Cloud, D::Boss, kNight, kWater, kFlyers, "River"},
    {33, G::Sea, D::Easy, kDay, kWater, kNoFlyers, "Sea"},
    {34, G::Sea, D::Easy, kDay, kWater, kNoFlyers, "Sea"},
    {35, G::Sea, D::Normal, kDay, kWater, kNoFlyers, "Sea"},
    {36, G::Sea, D::Normal, kDay, kWater, kNoFlyers, "Sea"},
    {37, G::Sea, D::Hard, kDay, kWater, kNoFlyers, "Sea"},
    {38, G::Sea, D::Hard, kDay, kWater, kFlyers, "Sea"},
    {39, G::Sea, D::Hard, kDay, kWater, kFlyers, "Sea"},
    // The last level is a night at sea.
    {40, G::Sea, D::Boss, kNight, kWater, kFlyers, "Sea"},
};
// Adding or removing a level in the game without a matching row here stops the build, so no level
// goes untested.
static_assert(std::size(kLevels) == levels::kCount);

class LevelFactsTable : public ::testing::TestWithParam<Row> {};

// Compares one row with the stored facts first, and then with the functions that answer the same
// questions elsewhere. A caller that kept its own rule for the scene or the night would fail here
// as soon as it drifted from the table.
TEST_P(LevelFactsTable, EveryPlaceThatAsksAboutALevelGetsTheSameAnswer) {
  const Row& want = GetParam();
  const LevelFacts* facts = levels::find(want.level);
  ASSERT_NE(facts, nullptr);
  EXPECT_EQ(facts->level, want.level);
  EXPECT_EQ(facts->group, want.group);
  EXPECT_EQ(facts->difficulty, want.difficulty);
  // boss() has to agree with the difficulty, which makes it true for 8, 16, 24, 32 and 40 alone.
  EXPECT_EQ(facts->boss(), want.difficulty == D::Boss);
  EXPECT_EQ(facts->night, want.night);
  EXPECT_EQ(facts->water, want.water);
  EXPECT_EQ(facts->flyers, want.flyers);
  EXPECT_EQ(facts->scene, want.scene);
  // The addresses are compared, not the contents: for a real level, nearest() has to hand back the
  // very entry that find() does.
  EXPECT_EQ(&levels::nearest(want.level), facts);

  // The headless runner and the deck screen each have their own function for this, and both must
  // open the same scene for a level.
  EXPECT_EQ(content::battleSceneFor(want.level), want.scene);
  EXPECT_EQ(Cards::battleScene(want.level), want.scene);
  EXPECT_EQ(NightCheck::isNight(want.level), want.night);
}

// Names each case after its level, as in Level27, so that a single level can be run with a filter.
INSTANTIATE_TEST_SUITE_P(Levels, LevelFactsTable, ::testing::ValuesIn(kLevels),
                         [](const auto& p) { return "Level" + std::to_string(p.param.level); });

// find() and nearest() treat a number out of range differently: find() gives null, while nearest()
// goes to the closer end, 0 to level 1 and 41 to level 40. The scene functions follow nearest(),
// so they still name a scene that can be opened.
TEST(LevelFacts, ANumberThatIsNoLevelHasNoFactsAndOpensTheNearestLevelsScene) {
  for (int level : {-3, 0, 41, 1000}) {
    SCOPED_TRACE(level);
    EXPECT_EQ(levels::find(level), nullptr);
    // Outside the levels the answer is day, though level 40, the nearest to 41, is a night.
    EXPECT_FALSE(NightCheck::isNight(level));
  }
  EXPECT_EQ(levels::nearest(0).level, 1);
  EXPECT_EQ(levels::nearest(41).level, 40);
  EXPECT_EQ(content::battleSceneFor(0), "Ground");
  EXPECT_EQ(content::battleSceneFor(41), "Sea");
  EXPECT_EQ(Cards::battleScene(-1), "Ground");
  EXPECT_EQ(Cards::battleScene(99), "Sea");
  // The wave director and the level menu have their own limits, which must move together with the
  // table.
  EXPECT_EQ(Spawn::MaxLevel, levels::kCount);
  EXPECT_EQ(Levels::MaxLevel, levels::kCount);
}

}  // namespace

// A group row refers to other tables by name, and a misspelt name would still compile. Here each
// achievement, caption and scene is looked up where it has to exist, the caption in both English
// and French.
TEST(LevelGroups, EveryRowNamesAnAchievementCaptionAndScene) {
  for (const LevelGroupRow& row : levels::kGroups) {
    SCOPED_TRACE(std::string(row.caption));
    EXPECT_NE(GPGSIds::byName(row.achievement), nullptr);
    for (const char* language : {"en", "fr"})
      EXPECT_FALSE(
          engine::localization::loadTable("Game", language).getEntry(std::string(row.caption)).empty())
          << language;
    EXPECT_TRUE(row.scene == "Ground" || row.scene == "River" || row.scene == "Sea");
  }
  // Shows that byName() gives null for an unknown name, without which the check in the loop would
  // prove nothing.
  EXPECT_EQ(GPGSIds::byName("achievement_of_nothing"), nullptr);
  // Five groups of eight make the 40 levels, so no group may be longer or shorter than the rest.
  EXPECT_EQ(levels::kCount, levels::kGroupCount * levels::kPerGroup);
}
