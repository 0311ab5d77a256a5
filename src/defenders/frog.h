#pragma once
// A short-range spitter: it engages only a target less than 6 units ahead, the reach of its shot.
// Serves the frog, the mushroom (quicker, on layer "Mushroom") and the duck.
#include "battle/counting.h"
#include "platform/sprite.h"
#include "platform/template.h"
#include "platform/world.h"

class Frog : public engine::Component {
 public:
  static constexpr float kFirstDelayMin = 1.5f, kFirstDelayMax = 2;
  static constexpr float kWindUp = 0.5f;
  static constexpr float kRateMin = 1.3f, kRateMax = 1.6f;
  static constexpr float kMushroomRateMin = 1, kMushroomRateMax = 1.3f;
  static constexpr float kReach = 6;

  engine::TemplateRef monkeyBall;
  engine::ObjectRef ballShot;
  float nextHit = 0;
  float hitRate = 0;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Sprite> sprite;
  bool hit = false;
  bool onHit = false;
  engine::Ref<Counting> counting;

  void onCreate() override;
  void fixedUpdate() override;

 private:
  void setHitting();
  void clearHitting();
  int mushroomLayer_ = -1;
};
