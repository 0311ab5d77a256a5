#pragma once
// The galloper: leaps past the first unit it meets, then walks on slower and fights like Monster.
// Touching a stone (layer "Stone2") ends or prevents the leap.
#include "battle/health.h"
#include "battle/hypnosis.h"
#include "battle/speed.h"
#include "enemies/bite_rhythm.h"
#include "platform/physics.h"
#include "platform/sprite.h"

class Horse : public engine::Component, public Biter {
 public:
  static constexpr float WalkFast = 0.4f;  // `fast` once the leap is over or prevented

  float nextHit = 0;

  bite::Rhythm rhythm;  // from its row of the monster table
  bool hit = false;
  bool jumped = false;   // the leap is used up
  bool jumping = false;  // leaping now
  engine::Ref<engine::RigidBody> body;
  engine::Ref<engine::Animator> anim;
  engine::Ref<Speed> speed;
  float fast = 1.0f;
  engine::Ref<Health> playerHealth;

  void onCreate() override;
  void fixedUpdate() override;
  // Turned: lets go of what it bites.
  void letGo() override { hit = false; }
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

 private:
  void land();
  int stoneLayer_ = -1;
};
