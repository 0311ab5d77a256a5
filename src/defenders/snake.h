#pragma once
// The snake: grabs the first monster that touches it, swallows it whole half a second later (no hit
// points, no death effect, no coin), digests for 15 to 20 s from the grab and can grab again 1.5 to
// 2 s after that.
#include "battle/health.h"
#include "platform/physics.h"
#include "platform/sprite.h"

class Snake : public engine::Component {
 public:
  static constexpr float Swallow = 0.5f;
  static constexpr float DigestMin = 15, DigestMax = 20;
  static constexpr float RestMin = 1.5f, RestMax = 2;

  float nextHit = 0;
  float hitTime = 0;
  engine::Ref<engine::Animator> anim;
  engine::Ref<Health> health;  // of the monster it holds
  bool hit = false;
  bool onHit = false;

  void onCreate() override;
  void fixedUpdate() override;
  void onTriggerStay(engine::Collider& other) override;
};
