#pragma once
// The diver: walks and bites like Monster, but shows itself (tag "Enemy") only while it bites; out
// of contact it is "SubEnemy", which most units cannot aim at.
#include "battle/health.h"
#include "battle/hypnosis.h"
#include "battle/speed.h"
#include "enemies/bite_rhythm.h"
#include "platform/physics.h"
#include "platform/sprite.h"

class Dolphin : public engine::Component, public Biter {
 public:
  float nextHit = 0;
  bite::Rhythm rhythm;  // from its row of the monster table
  bool hit = false;
  engine::Ref<engine::RigidBody> body;
  engine::Ref<engine::Animator> anim;
  engine::Ref<Speed> speed;
  float fast = 0.3f;
  engine::Ref<Health> playerHealth;

  void onCreate() override;
  void fixedUpdate() override;
  // Turned: lets go of what it bites.
  void letGo() override { hit = false; }
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
};
