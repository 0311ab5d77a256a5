#pragma once
// The plain shooter: while the lane registry names an "Enemy" ahead in its lane, it winds up and
// throws one `monkeyBall` at a steady, slightly random rhythm. The other shooters follow the same
// cycle with their own queries, delays and volleys.
#include "battle/counting.h"
#include "defenders/rhythm.h"
#include "platform/sprite.h"
#include "platform/template.h"
#include "platform/world.h"

class Monkey : public engine::Component {
 public:
  // The shooting rhythm, in seconds of game time.
  engagement::Rhythm rhythm;  // from its row of the unit table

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
  void setHitting();
  void clearHitting();
};
