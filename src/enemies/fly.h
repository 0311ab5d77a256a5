#pragma once
// The flyer: crosses its lane at a steady pace, never stopping and never biting.
#include "battle/speed.h"
#include "platform/physics.h"
#include "platform/sprite.h"

class Fly : public engine::Component {
 public:
  engine::Ref<engine::RigidBody> body;
  engine::Ref<engine::Animator> anim;
  engine::Ref<Speed> speed;
  float fast = 0.3f;

  void onCreate() override;
  void fixedUpdate() override;
};
