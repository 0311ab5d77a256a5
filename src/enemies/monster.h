#pragma once
// The plain walker: walks along its lane, stops at the first unit it touches and bites it until the
// contact ends.
#include "battle/health.h"
#include "battle/hypnosis.h"
#include "battle/speed.h"
#include "enemies/bite_rhythm.h"
#include "platform/physics.h"
#include "platform/sprite.h"

class Monster : public engine::Component, public Biter {
 public:
  float nextHit = 0;    // game time of the next strike
  bite::Rhythm rhythm;  // from its row of the monster table
  bool hit = false;     // in contact with a target; turning a monster clears it
  engine::Ref<engine::RigidBody> body;
  engine::Ref<engine::Animator> anim;
  engine::Ref<Speed> speed;
  float fast = 0.3f;                 // walking speed at speed factor 1, units per second
  engine::Ref<Health> playerHealth;  // what it is biting, or none

  void onCreate() override;
  void fixedUpdate() override;
  // Turned: lets go of what it bites.
  void letGo() override { hit = false; }
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
};
