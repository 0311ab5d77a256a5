#pragma once
// The mouse unit: small gold pickups every 15 to 20 s at first, large ones once it has grown 40 to
// 50 s after it was placed.
#include "battle/night_animal.h"
#include "platform/sprite.h"
#include "platform/template.h"
#include "platform/world.h"

// Sleeps by day on the "Mouse" layer (a bell wakes it).
class Mouse : public engine::Component, public NightAnimal {
 public:
  engine::TemplateRef gold;      // the large pickup (DropGold)
  engine::TemplateRef miniGold;  // the small one (DropMiniGold)
  float nextSpawn = 0;
  float nextUp = 0;
  bool up = false;  // grown
  engine::Ref<engine::Animator> anim;

  void onCreate() override;
  void fixedUpdate() override;
};
