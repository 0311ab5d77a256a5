#pragma once
// Two back to back: the lane registry shows them the monsters of their lane on both sides, and
// every throw goes both ways, the harder Twins_ball backwards.
#include "battle/counting.h"
#include "defenders/rhythm.h"
#include "platform/sprite.h"
#include "platform/template.h"
#include "platform/world.h"

class Twins : public engine::Component, public TwoWayShooter {
 public:
  engagement::Rhythm rhythm;  // from its row of the unit table

  engine::TemplateRef monkeyBall;  // thrown forward from ballRight
  engine::TemplateRef twinsBall;   // thrown backwards from ballLeft
  engine::ObjectRef ballLeft;
  engine::ObjectRef ballRight;
  float nextHit = 0;
  float hitRate = 0;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Sprite> sprite;
  bool hit = false;
  bool onHit = false;
  engine::Ref<Counting> counting;

  void onCreate() override;
  void fixedUpdate() override;

 private:
  void setHitting();
  void clearHitting();
};
