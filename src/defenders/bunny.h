#pragma once
// Shoots like the monkey, but hides in its burrow (and holds its fire) while its target is less
// than 3 units ahead.
#include "battle/counting.h"
#include "defenders/rhythm.h"
#include "platform/sprite.h"
#include "platform/template.h"
#include "platform/world.h"

class Bunny : public engine::Component {
 public:
  engagement::Rhythm rhythm;  // from its row of the unit table
  float hideDistance = 0;     // how near a monster makes it hide, set by its template

  engine::TemplateRef bunnyBall;
  engine::ObjectRef ballShot;
  float nextHit = 0;
  float hitRate = 0;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Sprite> sprite;
  bool hit = false;
  bool onHit = false;
  bool hide = false;
  engine::Ref<Counting> counting;

  void onCreate() override;
  void fixedUpdate() override;

 private:
  void setHitting();
  void clearHitting();
};
