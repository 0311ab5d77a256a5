#pragma once
// The wave director on "Bottom": starts the level's rounds of monsters when they are due, places
// each monster in a lane's spawn zone, shows the rounds on a slider and declares the win once the
// last round has started and no attacker is left. A first-time win unlocks the next level and card.
//
// Scene wiring: `rounder`, `spawnZones` (index = lane), `winBoard` (with a Text among its children),
// `pause`, `blocks` (the 45 cell buttons), `bases` (first-level images with a Button each),
// `audioSource` and `clip`. "EventSystem" must carry the TotalPlayer whose templates it copies.
// The weather reads `round` and `maxRound`.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "battle/total_player.h"
#include "data/level_facts.h"
#include "data/player.h"
#include "platform/ui.h"
#include "platform/world.h"

// The pace of a level's rounds, seconds of game time: the first round is due `firstRound` after the
// battle starts, each later one a pause drawn from `pauseMin` to `pauseMax` after the one before (a
// cleared field brings it at once). A column of the wave table (compositions.cpp).
struct RoundPace {
  float firstRound = 0;
  float pauseMin = 0;
  float pauseMax = 0;
};

class Spawn : public engine::Component {
 public:
  static constexpr int MaxLevel = levels::kCount;

  // The first level whose waves bring the monster of template `name`; 0 when none does.
  static int firstLevelOf(std::string_view name);

  engine::Ref<engine::Slider> rounder;
  std::array<engine::ObjectRef, 5> spawnZones;
  engine::ObjectRef winBoard;
  engine::Ref<engine::Button> pause;
  std::vector<engine::Ref<engine::Button>> blocks;
  std::vector<engine::Ref<engine::Image>> bases;
  std::int32_t round = 0;
  std::int32_t maxRound = 0;
  engine::Ref<engine::AudioSource> audioSource;
  std::string clip;
  engine::TemplateRef aqua, aqua2, aqua3, tank, fly, catfish, runner, dolphin, octopus, bom;
  bool isWin = false;
  engine::TemplateRef monster, monster2, horse, monster3, fast, witch;

  void onCreate() override;
  void fixedUpdate() override;

  // The attackers on the field now: active objects tagged "Enemy", "FlyEnemy", "SubEnemy" or
  // "Catfish". A monster turned to the player's side no longer counts; a submerged catfish does.
  int attackerCount() const;
  // The progress record read at creation.
  const Player& progress() const { return player; }

 private:
  using Entries = std::span<const engine::TemplateRef>;
  using Composition = void (Spawn::*)(Entries);

  void getSpawns();

  // Placement: a copy of `enemy` under the lane's spawn zone with the lane's monster order. The
  // forms with `x` move it that far towards increasing x and report it.
  engine::GameObject* SpawnGround(const engine::TemplateRef& enemy);
  void SpawnGround(const engine::TemplateRef& enemy, float x);
  engine::GameObject* SpawnWater(const engine::TemplateRef& enemy, bool water);
  void SpawnWater(const engine::TemplateRef& enemy, bool water, float x);
  int SpawnPosition();
  int SpawnPositionGround();
  int SpawnPositionWater();
  float RoundRate();

  // The compositions (compositions.cpp). Each sets maxRound and, when a round may start, starts it.
  void level1(Entries none);
  void easyGround(Entries e);
  void normalGround(Entries e);
  void hardGround(Entries e);
  void bossGround(Entries e);
  void easyWater(Entries e);
  void normalWater(Entries e);
  void hardWater(Entries e);
  void bossWater(Entries e);
  // The level table: the composition of `level` and its entries, from this director's templates.
  void chooseComposition(int level);
  // The template a level's entry names: the named field of that name, else the monster of that
  // template name among TotalPlayer::monsters; none when there is neither.
  engine::TemplateRef entry(std::string_view name) const;
  // What the land and water compositions share: the rounds and entries of the difficulty's row, the
  // round-start rule and the placement lines.
  void compose(Difficulty difficulty, Entries e, bool waterLanes);
  // The round-start rule; on true the round has been counted and reported, monsters come next.
  bool startRound();
  void endRound();
  engine::GameObject* create(const engine::TemplateRef& enemy);
  void settle(engine::GameObject& monster, int lane);
  void report(engine::GameObject& monster, float x);
  void win();

  float nextRound = 0;
  Player player;
  bool skipRound = true;
  std::int32_t spawnPosition = 0;
  engine::ObjectRef spawnZone;
  engine::Ref<TotalPlayer> total;

  Composition composition_ = nullptr;
  RoundPace pace_;
  std::vector<engine::TemplateRef> entries_;
  // Every monster template TotalPlayer holds, for the monsters without a field of their own.
  std::vector<engine::TemplateRef> roster_;
};
