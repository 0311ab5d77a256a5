#pragma once
// The armoured walker: bites like Monster and drops its armour (a look only) at 10 hit points.
#include "battle/armour.h"
#include "battle/health.h"
#include "battle/hypnosis.h"
#include "battle/speed.h"
#include "enemies/bite_rhythm.h"
#include "platform/physics.h"
#include "platform/sprite.h"

class Monster2 : public engine::Component, public Biter, public Armoured {
 public:
  static constexpr int ArmourHealth = 10;  // armour is gone at this many hit points or fewer

  float nextHit = 0;

  bite::Rhythm rhythm;  // from its row of the monster table
  bool hit = false;
  engine::Ref<engine::RigidBody> body;
  engine::Ref<engine::Animator> anim;
  engine::Ref<Speed> speed;
  float fast = 0.3f;
  engine::Ref<Health> playerHealth;
  engine::Ref<Health> health;  // its own

  int armourHealth() const override { return ArmourHealth; }

  void onCreate() override;
  void fixedUpdate() override;
  // Turned: lets go of what it bites.
  void letGo() override { hit = false; }
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
};
