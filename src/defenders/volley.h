#pragma once
// Shooters that throw a volley per wind-up: Double throws two balls 0.3 s apart, FourHands four
// (one, one, then two together). A step without a target ends the volley.
#include <array>

#include "battle/counting.h"
#include "defenders/rhythm.h"
#include "platform/sprite.h"
#include "platform/template.h"
#include "platform/world.h"

class Double : public engine::Component {
 public:
  engagement::Rhythm rhythm;  // from its row of the unit table

  engine::TemplateRef ball;
  engine::ObjectRef ballShot;
  float nextHit = 0;
  float hitRate = 0;
  engine::Ref<engine::Animator> myAnim;
  engine::Ref<engine::Sprite> sprite;
  bool hit = false;
  bool onHit = false;
  bool isFirst = false;  // the first ball of this volley has left
  engine::Ref<Counting> counting;

  void onCreate() override;
  void fixedUpdate() override;

 private:
  void setHitting();
  void clearHitting();
};

class FourHands : public engine::Component {
 public:
  engagement::Rhythm rhythm;  // from its row of the unit table

  engine::TemplateRef ball;
  std::array<engine::ObjectRef, 4> ballShot;
  float nextHit = 0;
  float hitRate = 0;
  engine::Ref<engine::Animator> myAnim;
  engine::Ref<engine::Sprite> sprite;
  bool hit = false;
  bool onHit = false;
  int hitNumber = 0;  // shots of this volley so far
  engine::Ref<Counting> counting;

  void onCreate() override;
  void fixedUpdate() override;

 private:
  void setHitting();
  void clearHitting();
};
