#pragma once
// Shooters that throw a volley per wind-up: Double throws two balls 0.3 s apart, FourHands four
// (one, one, then two together). A step without a target ends the volley.
#include <array>

#include "battle/counting.h"
#include "platform/sprite.h"
#include "platform/template.h"
#include "platform/world.h"

class Double : public engine::Component {
 public:
  static constexpr float kFirstDelayMin = 1.5f, kFirstDelayMax = 2;
  static constexpr float kFirstShot = 0.5f, kSecondShot = 0.8f;
  static constexpr float kRateMin = 1, kRateMax = 1.3f;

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
  static constexpr float kFirstDelayMin = 2, kFirstDelayMax = 2.5f;
  static constexpr float kFirstShot = 0.5f, kSecondShot = 0.8f, kLastShots = 1.1f;
  static constexpr float kRateMin = 1, kRateMax = 1.3f;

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
