#pragma once
// Aims at a flying monster first, from high up its neck, and at a walking one otherwise.
#include "battle/counting.h"
#include "defenders/rhythm.h"
#include "platform/sprite.h"
#include "platform/template.h"
#include "platform/world.h"

class Giraffe : public engine::Component {
 public:
  engagement::Rhythm rhythm;  // from its row of the unit table

  engine::TemplateRef giraffeBall;  // for a flying target
  engine::TemplateRef monkeyBall;   // for a walking one
  engine::ObjectRef ballShot;
  engine::ObjectRef ballShotTall;
  float nextHit = 0;
  float hitRate = 0;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Sprite> sprite;
  bool hit = false;
  bool onHit = false;
  bool tall = false;  // the target flies
  engine::Ref<Counting> counting;

  void onCreate() override;
  void fixedUpdate() override;

 private:
  void setFlyHitting();
  void setHitting();
  void clearHitting();
};
