#pragma once
// The units that go off when a monster reaches them. The bear slams the ground 0.2 s after the
// first monster touches it and is gone 2 s later; the otter bursts out of the water at the first
// monster and is gone at once; the shrew lies buried for 10 to 15 s, rises for 1 s, then (no longer
// bitten, tagged "Shrew") blows up under the first monster that walks over it. Where a blast sits in
// its cell is template data (`expLocal`).
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/template.h"
#include "platform/world.h"

class Bear : public engine::Component {
 public:
  // Set by its template: seconds from the touch to the slam, and from the slam to its going.
  float slamAfter = 0;
  float leaveAfter = 0;
  float timeExp = 0;
  engine::TemplateRef exp;
  bool hit = false;
  engine::Ref<engine::Animator> anim;
  engine::Vec2 expLocal;

  void onCreate() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;

 private:
  void touched(engine::Collider& other);
};

class Otter : public engine::Component {
 public:
  engine::ObjectRef ballShot;
  engine::TemplateRef exp;
  bool isExp = false;
  engine::Vec2 expLocal;

  void onCreate() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;

 private:
  void touched(engine::Collider& other);
  int monsterLayer_ = -1;
};

class Shrew : public engine::Component {
 public:
  // Set by its template: seconds it lies buried, drawn from the range, and the rise after that.
  float buriedMin = 0, buriedMax = 0;
  float rising = 0;
  float timeUp = 0;
  engine::TemplateRef exp;
  engine::Ref<engine::Animator> anim;
  bool isExp = false;
  engine::Vec2 expLocal;

  void onCreate() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;
  // Past its rising: it no longer carries "Player" and goes off at the first monster.
  bool armed() const { return now() > timeUp + rising; }

 private:
  void touched(engine::Collider& other);
  int monsterLayer_ = -1;
};
