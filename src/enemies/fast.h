#pragma once
// The armoured runner: walks and bites like Monster; once its armour drops at 15 hit points it
// moves and bites two and a half times as fast.
#include "battle/armour.h"
#include "battle/health.h"
#include "battle/hypnosis.h"
#include "battle/speed.h"
#include "enemies/bite_rhythm.h"
#include "platform/physics.h"
#include "platform/sprite.h"

class Fast : public engine::Component, public Biter, public Armoured {
 public:
  static constexpr int ArmourHealth = 15;
  static constexpr float RunMove = 2.5f;  // `move` once the armour is gone

  float nextHit = 0;

  bite::Rhythm rhythm;  // from its row of the monster table
  bool hit = false;
  engine::Ref<engine::RigidBody> body;
  engine::Ref<engine::Animator> anim;
  engine::Ref<Speed> speed;
  float fast = 0.3f;
  float move = 1;  // extra factor on movement, animation and bite rate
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
