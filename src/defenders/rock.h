#pragma once
// The rock: the first monster to touch it sets a boulder rolling down the lane half a second later
// (it kills every monster it touches), and the unit is gone 2 s after the touch.
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/template.h"

class Rock : public engine::Component {
 public:
  static constexpr float WindUp = 0.5f;
  static constexpr float Gone = 2;
  static constexpr float Rest = 10;

  engine::Ref<engine::Animator> anim;
  engine::ObjectRef ballShot;
  engine::TemplateRef ball;  // carries Rock_ball
  bool hit = false;
  float nextHit = 0;

  void onCreate() override;
  void fixedUpdate() override;
  void onTriggerStay(engine::Collider& other) override;
};
