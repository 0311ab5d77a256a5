// The wave compositions of the director: how many rounds a level has and which monsters each round
// brings, and the table of every level's entries. The composition a level plays follows from its
// difficulty and scene (data/level_facts.h).
#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <vector>

#include "battle/monster_fields.h"
#include "battle/spawn.h"
#include "data/level_facts.h"

namespace {

// One line of a round: entry `entry` (0-based) comes from round `fromRound` on, `offset` units
// behind the first monster of the round, and in the water compositions keeps to the water lanes
// (3 and 4) when `water` is set, else to the land lanes (0 to 2).
struct Line {
  std::size_t entry;
  int fromRound;
  float offset;
  bool water;
};

constexpr std::array<Line, 15> kLines{{
    {0, 1, 0.0f, false},
    {1, 4, 0.5f, false},
    {2, 6, 1.0f, true},
    {3, 8, 1.5f, true},
    {4, 10, 2.0f, false},
    {5, 12, 2.5f, false},
    {6, 12, 3.0f, true},
    {7, 15, 3.5f, false},
    {8, 15, 4.0f, true},
    {9, 18, 4.5f, false},
    {10, 18, 5.0f, false},
    // The boss round brings the last four entries twice.
    {7, 18, 5.5f, false},
    {8, 18, 6.0f, true},
    {9, 18, 6.5f, false},
    {10, 18, 7.0f, false},
}};

// One row per difficulty: how many rounds its levels have, how many of a level's entries they draw
// from, and the pace of the rounds (seconds of game time: the first round, then the pause drawn
// after each round, spawn.h).
struct CompositionRow {
  Difficulty difficulty;
  int rounds;
  std::size_t entries;
  RoundPace pace;
};

constexpr CompositionRow kCompositions[] = {
    // difficulty        rounds entries  first round, pause from, to
    {Difficulty::First, 5, 0, {20.0f, 15.0f, 25.0f}},   {Difficulty::Easy, 10, 5, {20.0f, 15.0f, 25.0f}},
    {Difficulty::Normal, 12, 7, {20.0f, 15.0f, 25.0f}}, {Difficulty::Hard, 15, 9, {20.0f, 15.0f, 25.0f}},
    {Difficulty::Boss, 18, 11, {20.0f, 15.0f, 25.0f}},
};

constexpr bool oneRowPerDifficultyInOrder() {
  for (std::size_t i = 0; i < std::size(kCompositions); ++i)
    if (kCompositions[i].difficulty != static_cast<Difficulty>(i)) return false;
  return std::size(kCompositions) == static_cast<std::size_t>(Difficulty::Boss) + 1;
}
static_assert(oneRowPerDifficultyInOrder(), "one row per difficulty, in the order of Difficulty");

constexpr const CompositionRow& rowOf(Difficulty d) { return kCompositions[static_cast<std::size_t>(d)]; }

// The first level brings its monsters down the middle lane only.
constexpr int kLevel1Lane = 2;

// Index = level - 1: the monsters a level's composition draws from, by template name.
const std::vector<std::vector<std::string_view>>& levelTable() {
  static const std::vector<std::vector<std::string_view>> table{
      {},
      // Level 2 is the fallback line.
      {"monster", "monster", "monster", "monster", "monster"},
      {"monster", "monster", "monster2", "monster", "monster2"},
      {"monster", "monster", "monster2", "monster", "monster2", "monster", "monster2"},
      {"monster", "monster", "monster2", "monster", "horse", "monster", "horse"},
      {"monster", "monster", "monster2", "monster", "horse", "monster", "horse", "monster2", "horse"},
      {"monster", "monster", "monster2", "monster2", "horse", "monster3", "horse", "monster2", "horse"},
      {"monster", "monster", "monster2", "monster3", "horse", "monster", "monster3", "monster2", "horse",
       "monster", "horse"},
      {"monster", "monster", "monster", "monster", "monster2"},
      {"monster", "monster", "monster2", "monster2", "monster2"},
      {"monster", "monster", "monster2", "fast", "monster2", "fast", "monster2"},
      {"monster", "monster2", "monster2", "fast", "horse", "fast", "horse"},
      {"monster", "monster2", "monster2", "fast", "horse", "monster3", "horse", "fast", "monster2"},
      {"monster", "monster2", "horse", "fast", "horse", "monster3", "horse", "fast", "monster3"},
      {"monster", "monster2", "fast", "monster3", "horse", "monster3", "witch", "fast", "horse"},
      {"monster", "monster2", "fast", "monster3", "horse", "monster3", "witch", "fast", "horse", "witch",
       "fast"},
      {"monster", "monster", "aqua", "aqua", "monster2"},
      {"monster", "monster", "aqua", "aqua2", "monster2"},
      {"monster", "monster2", "aqua", "aqua2", "monster", "monster2", "aqua2"},
      {"monster", "monster2", "aqua", "aqua2", "horse", "monster", "aqua2"},
      {"monster", "monster2", "aqua", "aqua", "fast", "monster2", "aqua2", "horse", "aqua2"},
      {"monster", "monster2", "aqua", "aqua2", "horse", "fast", "aqua", "monster3", "aqua3"},
      {"monster", "monster2", "aqua", "aqua2", "horse", "monster3", "aqua3", "tank", "aqua2"},
      {"monster", "monster2", "aqua", "aqua2", "horse", "monster3", "aqua3", "fast", "aqua2", "tank",
       "witch"},
      {"monster", "monster", "aqua", "aqua", "monster"},
      {"monster", "monster", "aqua", "aqua2", "monster2"},
      {"monster", "monster", "aqua", "aqua", "fly", "horse", "aqua2"},
      {"monster", "fly", "aqua", "fly", "monster2", "horse", "aqua2"},
      {"monster", "fly", "aqua", "fly", "catfish", "horse", "aqua", "fast", "aqua2"},
      {"monster", "catfish", "aqua", "fly", "horse", "catfish", "fly", "fast", "aqua2"},
      {"monster", "catfish", "aqua", "fly", "runner", "fly", "aqua2", "fast", "aqua3"},
      {"monster", "catfish", "aqua", "fly", "runner", "horse", "aqua2", "fast", "aqua3", "tank", "witch"},
      {"aqua", "aqua", "aqua2", "aqua", "aqua2"},
      {"aqua", "dolphin", "aqua2", "dolphin", "aqua2"},
      {"aqua", "dolphin", "aqua2", "octopus", "aqua", "aqua2", "dolphin"},
      {"aqua", "dolphin", "bom", "octopus", "aqua", "aqua2", "bom"},
      {"aqua", "dolphin", "bom", "octopus", "aqua", "aqua2", "bom", "aqua3", "dolphin"},
      {"aqua", "dolphin", "bom", "octopus", "fly", "aqua2", "octopus", "aqua3", "dolphin"},
      {"fly", "dolphin", "bom", "octopus", "aqua2", "aqua3", "octopus", "bom", "dolphin"},
      {"aqua", "fly", "aqua2", "dolphin", "bom", "octopus", "aqua", "aqua2", "aqua3", "bom", "aqua3"},
  };
  return table;
}

// Any other level number plays the easy land composition with the plain monster.
constexpr int kFallbackLevel = 2;

}  // namespace

int Spawn::firstLevelOf(std::string_view name) {
  // The first level sends plain monsters of its own accord.
  if (name == "monster") return 1;
  const auto& table = levelTable();
  for (std::size_t l = 0; l < table.size(); ++l)
    if (std::find(table[l].begin(), table[l].end(), name) != table[l].end()) return static_cast<int>(l) + 1;
  return 0;
}

void Spawn::chooseComposition(int level) {
  const auto& table = levelTable();
  if (!levels::exists(level) || level > static_cast<int>(table.size())) level = kFallbackLevel;
  entries_.clear();
  for (std::string_view name : table[static_cast<std::size_t>(level - 1)]) entries_.push_back(entry(name));
  const LevelFacts& facts = *levels::find(level);
  pace_ = rowOf(facts.difficulty).pace;
  const bool water = facts.waterCompositions();
  switch (facts.difficulty) {
    case Difficulty::First: composition_ = &Spawn::level1; break;
    case Difficulty::Easy: composition_ = water ? &Spawn::easyWater : &Spawn::easyGround; break;
    case Difficulty::Normal: composition_ = water ? &Spawn::normalWater : &Spawn::normalGround; break;
    case Difficulty::Hard: composition_ = water ? &Spawn::hardWater : &Spawn::hardGround; break;
    case Difficulty::Boss: composition_ = water ? &Spawn::bossWater : &Spawn::bossGround; break;
  }
}

engine::TemplateRef Spawn::entry(std::string_view name) const {
  if (const MonsterField* f = monsterField(name)) return this->*f->spawn;
  for (const engine::TemplateRef& t : roster_)
    if (t && t->name == name) return t;
  return nullptr;
}

void Spawn::level1(Entries) {
  maxRound = rowOf(Difficulty::First).rounds;
  if (!startRound()) return;
  // One monster in each of the first three rounds, then two, then three, half a unit apart.
  const int count = round <= 3 ? 1 : round - 2;
  for (int i = 0; i < count; ++i) {
    if (engine::GameObject* m = create(monster)) {
      settle(*m, kLevel1Lane);
      report(*m, 0.5f * static_cast<float>(i));
    }
  }
  endRound();
}

void Spawn::easyGround(Entries e) { compose(Difficulty::Easy, e, false); }
void Spawn::normalGround(Entries e) { compose(Difficulty::Normal, e, false); }
void Spawn::hardGround(Entries e) { compose(Difficulty::Hard, e, false); }
void Spawn::bossGround(Entries e) { compose(Difficulty::Boss, e, false); }
void Spawn::easyWater(Entries e) { compose(Difficulty::Easy, e, true); }
void Spawn::normalWater(Entries e) { compose(Difficulty::Normal, e, true); }
void Spawn::hardWater(Entries e) { compose(Difficulty::Hard, e, true); }
void Spawn::bossWater(Entries e) { compose(Difficulty::Boss, e, true); }

void Spawn::compose(Difficulty difficulty, Entries all, bool waterLanes) {
  const CompositionRow& row = rowOf(difficulty);
  const Entries e = all.first(std::min(all.size(), row.entries));
  maxRound = row.rounds;
  if (!startRound()) return;
  for (const Line& line : kLines) {
    if (line.entry >= e.size() || round < line.fromRound) continue;
    if (waterLanes) {
      SpawnWater(e[line.entry], line.water, line.offset);
    } else {
      SpawnGround(e[line.entry], line.offset);
    }
  }
  endRound();
}
