#pragma once
// The spiked trap: wears down the monsters standing in it, one hit point a second between all of
// them (the timer is shared), the first half a second after the first touch.
#include "platform/physics.h"
#include "platform/sprite.h"

class Trap : public engine::Component {
 public:
  static constexpr float HitRate = 0.5f;

  float nextHit = 0;
  engine::Ref<engine::Animator> anim;
  bool hit = false;

  void onCreate() override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
};
