#pragma once
// A short-range spitter: it engages only a target less than 6 units ahead, the reach of its shot.
// Serves the frog, the mushroom (which spits more often: its row's rhythm) and the duck.
#include "battle/counting.h"
#include "defenders/rhythm.h"
#include "platform/sprite.h"
#include "platform/template.h"
#include "platform/world.h"

class Frog : public engine::Component {
 public:
  engagement::Rhythm rhythm;  // from its row of the unit table
  float reach = 0;            // how far ahead it engages, the reach of its spit: set by its template

  engine::TemplateRef monkeyBall;
  engine::ObjectRef ballShot;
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
  // The lane's target, as the registry named it this step.
  void setHitting(const engine::GameObject& target);
  void clearHitting();
};
