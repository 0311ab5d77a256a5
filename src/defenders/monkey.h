#pragma once
// The plain shooter: while the lane registry names an "Enemy" ahead in its lane, it winds up and
// throws one `monkeyBall` at a steady, slightly random rhythm. The other shooters follow the same
// cycle with their own queries, delays and volleys.
#include "battle/counting.h"
#include "platform/sprite.h"
#include "platform/template.h"
#include "platform/world.h"

class Monkey : public engine::Component {
 public:
  // The shooting rhythm, in seconds of game time.
  static constexpr float kFirstDelayMin = 1.5f, kFirstDelayMax = 2;
  static constexpr float kWindUp = 0.5f;
  static constexpr float kRateMin = 1, kRateMax = 1.3f;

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
};
