#pragma once
// The armour breaker: a slow shooter that aims only at armoured monsters ahead in its lane. After
// each shot it rests 10 to 15 s; a target that comes long after the rest is shot at without a new
// wind-up, because the timer is not renewed while nothing is there.
#include "battle/counting.h"
#include "defenders/rhythm.h"
#include "platform/sprite.h"
#include "platform/template.h"
#include "platform/world.h"

class Elephant : public engine::Component {
 public:
  engagement::Rhythm rhythm;  // from its row of the unit table

  engine::TemplateRef elephantBall;
  engine::ObjectRef ballShot;
  float nextHit = 0;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Sprite> sprite;
  engine::Ref<Counting> counting;
  bool readyToHit = true;

  void onCreate() override;
  void fixedUpdate() override;
};
