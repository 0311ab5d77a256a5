#pragma once
// What each of the 40 levels is, in one table made from the level groups' rows: its group of eight,
// its place in the group's run of difficulty, whether it is a night and a boss level, the lanes and
// monsters it has, and the battle scene it is fought in. Everything that asks "what kind of level
// is this" or "which groups are there" reads it here.
#include <array>
#include <iterator>
#include <string_view>

#include "data/game_localize.h"

// The groups, in the order of their rows in levels::kGroups.
enum class LevelGroup { Sun, Rain, River, Cloud, Sea };

// Each group runs easy, easy, normal, normal, hard, hard, hard, boss; the first level (fought in the
// middle lane only) takes the first easy place, and the sun group has one hard level fewer.
enum class Difficulty { First, Easy, Normal, Hard, Boss };

struct LevelFacts {
  int level;
  LevelGroup group;
  Difficulty difficulty;
  bool night;              // the field is dark and no gold falls from the sky
  bool water;              // the two lower lanes are water (rafts are wanted)
  bool flyers;             // flying monsters come
  std::string_view scene;  // the battle scene: "Ground", "River" or "Sea"

  constexpr bool boss() const { return difficulty == Difficulty::Boss; }
  // The river battles take the compositions that send monsters down the water lanes; the sea's
  // monsters come as on land.
  constexpr bool waterCompositions() const { return scene == "River"; }
};

// One row per group of eight levels, top row of the level screen first (the order of LevelGroup):
// what the menus show for it, the achievement its boss level earns and the rules of its levels.
struct LevelGroupRow {
  LevelGroup group;
  std::string_view caption;      // GameLocalize key of the row's caption
  std::string_view icon;         // picture beside the caption
  float tint[4];                 // the level buttons' tint, r g b a
  std::string_view achievement;  // GPGSIds name of the achievement its boss level earns
  std::string_view scene;        // the battle scene: "Ground", "River" or "Sea"
  bool first;                    // starts the game: its first level is the tutorial, one hard level fewer
  bool night;                    // every level of it is a night
  bool water;                    // the two lower lanes are water
  int flyersFrom;                // place in the group (0-based) from which flying monsters come;
                                 // kPerGroup for none
  int puddles;                   // rain: puddle attempts as its first level starts, one more each
                                 // level after; 0 for no rain
};

namespace levels {

constexpr int kPerGroup = 8;

// clang-format off
inline constexpr LevelGroupRow kGroups[] = {
    // group           caption             icon           tint                      achievement                               scene     first  night  water  flyers from  puddles
    {LevelGroup::Sun,   GameLocalize::SUN,   "group_sun",   {1, 0.85f, 0.35f, 1},     "achievement_sun_levels_are_completed",   "Ground", true,  false, false, kPerGroup,   0},
    {LevelGroup::Rain,  GameLocalize::RAIN,  "group_rain",  {0.7f, 0.78f, 0.9f, 1},   "achievement_rain_levels_are_completed",  "Ground", false, true,  false, kPerGroup,   2},
    {LevelGroup::River, GameLocalize::RIVER, "group_river", {0.45f, 0.8f, 0.75f, 1},  "achievement_river_levels_are_completed", "River",  false, false, true,  kPerGroup,   0},
    {LevelGroup::Cloud, GameLocalize::CLOUD, "group_cloud", {0.92f, 0.93f, 0.98f, 1}, "achievement_cloud_levels_are_completed", "River",  false, true,  true,  2,           0},
    {LevelGroup::Sea,   GameLocalize::SEA,   "group_sea",   {0.45f, 0.65f, 0.95f, 1}, "achievement_sea_levels_are_completed",   "Sea",    false, false, true,  5,           0},
};
// clang-format on

constexpr int kGroupCount = static_cast<int>(std::size(kGroups));
constexpr int kCount = kGroupCount * kPerGroup;

namespace detail {
constexpr bool groupsInOrder() {
  for (int g = 0; g < kGroupCount; ++g)
    if (static_cast<int>(kGroups[g].group) != g) return false;
  return true;
}
static_assert(groupsInOrder(), "one row per LevelGroup, in its order");

constexpr LevelFacts make(int level) {
  const int g = (level - 1) / kPerGroup, k = (level - 1) % kPerGroup;
  constexpr Difficulty kFirst[] = {Difficulty::First,  Difficulty::Easy, Difficulty::Easy, Difficulty::Normal,
                                   Difficulty::Normal, Difficulty::Hard, Difficulty::Hard, Difficulty::Boss};
  constexpr Difficulty kLater[] = {Difficulty::Easy, Difficulty::Easy, Difficulty::Normal, Difficulty::Normal,
                                   Difficulty::Hard, Difficulty::Hard, Difficulty::Hard,   Difficulty::Boss};
  const LevelGroupRow& row = kGroups[g];
  return LevelFacts{
      level,
      row.group,
      row.first ? kFirst[k] : kLater[k],
      // The very last level is fought at night too.
      row.night || level == kCount,
      row.water,
      k >= row.flyersFrom,
      row.scene,
  };
}
constexpr std::array<LevelFacts, kCount> table() {
  std::array<LevelFacts, kCount> t{};
  for (int level = 1; level <= kCount; ++level) t[static_cast<std::size_t>(level - 1)] = make(level);
  return t;
}
}  // namespace detail

inline constexpr std::array<LevelFacts, kCount> kTable = detail::table();

constexpr bool exists(int level) { return level >= 1 && level <= kCount; }
// The facts of a level, or null for a number that is no level.
constexpr const LevelFacts* find(int level) {
  return exists(level) ? &kTable[static_cast<std::size_t>(level - 1)] : nullptr;
}
// The facts of the nearest level: below 1 the first, above 40 the last.
constexpr const LevelFacts& nearest(int level) {
  return kTable[static_cast<std::size_t>(level < 1 ? 0 : level > kCount ? kCount - 1 : level - 1)];
}
constexpr bool isNight(int level) { return exists(level) && find(level)->night; }
// Whether it rains on a level, and the puddle attempts as it starts: its group's number at the
// group's first level (2 on level 9, 9 on level 16).
constexpr bool rains(int level) {
  return exists(level) && kGroups[static_cast<int>(find(level)->group)].puddles > 0;
}
constexpr int puddlesAtStart(int level) {
  return rains(level) ? kGroups[static_cast<int>(find(level)->group)].puddles + (level - 1) % kPerGroup : 0;
}

}  // namespace levels
