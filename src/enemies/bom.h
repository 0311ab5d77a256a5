#pragma once
// The walking bomb: walks on regardless and, at the first unit it touches, kills it and blows up.
// Bom_exp is what is left of it for a moment.
#include "battle/speed.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/template.h"

class Bom : public engine::Component {
 public:
  engine::Ref<engine::RigidBody> body;
  engine::Ref<engine::Animator> anim;
  engine::Ref<Speed> speed;
  float fast = 0.3f;
  engine::TemplateRef bomExp;  // the explosion left in its place

  void onCreate() override;
  void fixedUpdate() override;
  void onTriggerStay(engine::Collider& other) override;

 private:
  bool exploded_ = false;
};

class Bom_exp : public engine::Component {
 public:
  static constexpr float Lifetime = 0.8f;
  void onCreate() override;
};
