#pragma once
// What each of the 40 levels is, in one table: its group of eight, its place in the group's run of
// difficulty, whether it is a night and a boss level, the lanes and monsters it has, and the battle
// scene it is fought in. Everything that asks "what kind of level is this" reads it here.
#include <array>
#include <string_view>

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

namespace levels {

constexpr int kCount = 40;
constexpr int kPerGroup = 8;

namespace detail {
constexpr LevelFacts make(int level) {
  const int g = (level - 1) / kPerGroup, k = (level - 1) % kPerGroup;
  constexpr Difficulty kSun[] = {Difficulty::First,  Difficulty::Easy, Difficulty::Easy, Difficulty::Normal,
                                 Difficulty::Normal, Difficulty::Hard, Difficulty::Hard, Difficulty::Boss};
  constexpr Difficulty kLater[] = {Difficulty::Easy, Difficulty::Easy, Difficulty::Normal, Difficulty::Normal,
                                   Difficulty::Hard, Difficulty::Hard, Difficulty::Hard,   Difficulty::Boss};
  constexpr std::string_view kScenes[] = {"Ground", "Ground", "River", "River", "Sea"};
  const auto group = static_cast<LevelGroup>(g);
  return LevelFacts{
      level,
      group,
      g == 0 ? kSun[k] : kLater[k],
      group == LevelGroup::Rain || group == LevelGroup::Cloud || level == kCount,
      level > 2 * kPerGroup,
      (group == LevelGroup::Cloud && k >= 2) || (group == LevelGroup::Sea && k >= 5),
      kScenes[g],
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

}  // namespace levels
