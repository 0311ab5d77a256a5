#pragma once
// The swimmer: rushes along the lane under water (tag "Catfish", ignored by units) until it enters
// "BirdZone", surfaces there as an "Enemy", rests a moment and then fights like Monster, drifting
// back towards larger x while it has nothing to bite, as far as the spawn end of its lane.
#include "battle/health.h"
#include "battle/hypnosis.h"
#include "battle/speed.h"
#include "enemies/bite_rhythm.h"
#include "platform/physics.h"
#include "platform/sprite.h"

class Catfish : public engine::Component, public Biter {
 public:
  static constexpr float Rest = 0.5f;  // seconds it rests after surfacing

  float nextHit = 0;

  bite::Rhythm rhythm;  // from its row of the monster table
  bool hit = false;
  engine::Ref<engine::RigidBody> body;
  engine::Ref<engine::Animator> anim;
  engine::Ref<Speed> speed;
  float fast = 0.3f;
  engine::Ref<Health> playerHealth;
  bool canHit = false;  // has surfaced
  float waiting = 0;    // game time until which it rests after surfacing

  void onCreate() override;
  void fixedUpdate() override;
  // Turned: lets go of what it bites.
  void letGo() override { hit = false; }
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

 private:
  bool fighting() const { return canHit && now() > waiting; }
};
