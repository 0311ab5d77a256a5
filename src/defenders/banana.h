#pragma once
// The banana thrower and its boomerang. The thrower waits while the boomerang is out; the
// boomerang strikes up to three monsters on the way out, turns, strikes them again on the way back
// and tells the thrower when it is caught.
#include <vector>

#include "battle/counting.h"
#include "defenders/rhythm.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/template.h"
#include "platform/world.h"

class Banana : public engine::Component {
 public:
  engagement::Rhythm rhythm;  // from its row of the unit table
  // Far enough ahead to mean "until the boomerang is caught".
  static constexpr float kWaitForCatch = 1000;

  engine::TemplateRef monkeyBall;  // carries Banana_ball
  engine::ObjectRef ballShot;
  float nextHit = 0;  // also set by a caught boomerang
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

class Banana_ball : public engine::Component {
 public:
  static constexpr float kSpinPerStep = 20;  // degrees
  // Set by its template: seconds out before it turns on its own, seconds on after its last strike,
  // the strikes it has on the way out, and the thrower's pause after a catch (drawn from the range).
  float outward = 0;
  float turnAfterLast = 0;
  int maxStrikes = 0;
  float catchPauseMin = 0, catchPauseMax = 0;

  float speed = 0;  // units per second, out and back: set from its row of the shot table
  engine::Ref<engine::RigidBody> myBody;
  engine::TemplateRef ballDestroy;
  int counting = 0;  // monsters listed in the thrower's lane at the throw
  int count = 0;     // outward strikes so far
  float nextBack = 0;
  bool isBack = false;
  int roll = 0;
  std::vector<engine::ObjectRef> hitter;  // struck on the way out
  engine::ObjectRef master;               // the thrower

  void onCreate() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

 private:
  void strikeAt(engine::GameObject& monster);
};
