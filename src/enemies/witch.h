#pragma once
// The witch: walks and bites like Monster, and every 10 to 15 seconds summons monsters into four
// places around itself (ahead, behind, the lane above, the lane below), filling those that are free.
// A witch that has been turned turns its summons too.
#include "battle/health.h"
#include "battle/hypnosis.h"
#include "battle/speed.h"
#include "data/player.h"
#include "enemies/bite_rhythm.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/template.h"

class Witch : public engine::Component, public Biter {
 public:
  // Seconds from creation to the first summoning, and between summonings.
  static constexpr float FirstSpawnMin = 5, FirstSpawnMax = 10;
  static constexpr float SpawnRateMin = 10, SpawnRateMax = 15;

  float nextHit = 0;

  bite::Rhythm rhythm;  // from its row of the monster table
  bool hit = false;
  engine::Ref<engine::RigidBody> body;
  engine::Ref<engine::Animator> anim;
  engine::Ref<Speed> speed;
  float fast = 0.3f;
  engine::Ref<engine::Sprite> sprite;
  engine::TemplateRef spawn;  // what it summons
  float nextSpawn = 0;        // game time of the next summoning
  engine::Ref<Health> playerHealth;
  Player player;
  engine::ObjectRef spawnLeft, spawnRight, spawnUp, spawnDown;

  // How far the places lie from the witch: along the lane (ahead and behind) and across (one lane
  // up or down). Template data.
  float spawnAhead = 1.5f;
  float spawnAcross = 1.0f;

  void onCreate() override;
  void fixedUpdate() override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
  void letGo() override { hit = false; }

  // The monster sorting order of the lowest lane a witch may summon into on `level`: lane 4 on the
  // land levels (1 to 16), lane 2 where lanes 3 and 4 are water (17 and above).
  static int lowestLandOrder(int level);

 private:
  void summon();
  // Fills `place` when it is free: a copy of `spawn` moved by `offset`, with sorting order `order`.
  void fill(engine::ObjectRef& place, engine::Vec2 offset, int order);
};
