#pragma once
// The rain levels (those of a group whose row has puddles: 9 to 16). Rain sets puddles on free ground
// cells when the battle starts (levels::puddlesAtStart attempts) and three more attempts once the
// final wave has begun; each Puddle releases one monster into its lane 1 to 5 s after the final wave
// has begun (or after it was made, when it came with that wave).
#include <array>
#include <cstdint>
#include <vector>

#include "battle/spawn.h"
#include "data/player.h"
#include "platform/template.h"
#include "platform/world.h"

class Rain : public engine::Component {
 public:
  static constexpr int FinalWaveAttempts = 3;

  engine::Ref<Spawn> spawn;               // the wave director, on "Bottom"
  std::vector<engine::ObjectRef> blocks;  // ground cells puddles may appear on; used ones leave it
  Player player;
  engine::TemplateRef puddle;  // carries Puddle, tagged "Puddle"
  std::int32_t number = 0;     // attempts at creation
  bool isSpawn = false;        // the final wave's puddles are placed

  // `number` attempts at a puddle each, on rain levels only.
  void spawnMonster(int attempts);

  void onCreate() override;
  void fixedUpdate() override;
};

class Puddle : public engine::Component {
 public:
  // Seconds from the final wave (or the puddle's making, if later) to the release.
  static constexpr float ReleaseMin = 1, ReleaseMax = 5;
  // Once released, a puddle would release again only this much later.
  static constexpr float Rest = 1000;

  engine::Ref<Spawn> spawn;
  bool isSpawn = false;         // the final wave has been seen and the release time chosen
  engine::TemplateRef monster;  // what it releases
  engine::Ref<engine::Sprite> sprite;
  std::array<engine::ObjectRef, 5> spawns;  // "Spawn_0".."Spawn_4", one per lane
  float nextSpawn = 0;

  void onCreate() override;
  void fixedUpdate() override;

 private:
  void release();
};
