#pragma once
// The shots units send along the lanes. Each flies level at a fixed velocity that it re-applies on
// every fixed step, tests what enters its trigger by tag or layer, and removes itself on a strike
// (where its kind says so) or when its lifetime runs out. They never ask the lane registry: what
// they strike is decided by contact alone.
//
// The single-hit kinds carry `isHit`: the removal only takes effect at the end of the step, so a
// second contact reported in the same step must do nothing.
#include <string>

#include "battle/counting.h"
#include "defenders/flight.h"
#include "platform/physics.h"
#include "platform/template.h"
#include "platform/world.h"

// One hit point off the first "Enemy" it meets.
class Monkey_ball : public engine::Component {
 public:
  Flight flight;
  engine::TemplateRef ballDestroy;
  bool isHit = false;
  engine::Ref<engine::RigidBody> myBody;

  void onCreate() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;
};

// The frog's spit: a Monkey_ball that only reaches 6 units.
class Frog_ball : public engine::Component {
 public:
  Flight flight;
  engine::TemplateRef ballDestroy;
  bool isHit = false;
  engine::Ref<engine::RigidBody> myBody;

  void onCreate() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;
};

// Strikes flying monsters only.
class Giraffe_ball : public engine::Component {
 public:
  Flight flight;
  engine::TemplateRef ballDestroy;
  bool isHit = false;
  engine::Ref<engine::RigidBody> myBody;

  void onCreate() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;
};

// One hit point and a cold spell.
class Ice_ball : public engine::Component {
 public:
  Flight flight;
  engine::TemplateRef ballDestroy;
  bool isHit = false;
  engine::Ref<engine::RigidBody> myBody;

  void onCreate() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;
};

// Flies backwards and hits for two.
class Twins_ball : public engine::Component {
 public:
  Flight flight;
  engine::TemplateRef ballDestroy;
  bool isHit = false;
  engine::Ref<engine::RigidBody> myBody;

  void onCreate() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;
};

// A spike; the hedgehog sets the velocity of the angled ones right after creating them.
class Hedgehog_ball : public engine::Component {
 public:
  Flight flight;  // its lifetime, and the speed a straight spike keeps in speedX
  engine::TemplateRef ballDestroy;
  float speedX = 0;
  float speedY = 0;
  bool isHit = false;
  engine::Ref<engine::RigidBody> myBody;

  void onCreate() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;
};

// Spores that pass through, striking every "Enemy" they enter, over 6 units.
class Mushroom_ball : public engine::Component {
 public:
  Flight flight;
  engine::Ref<engine::RigidBody> myBody;
  engine::TemplateRef ballDestroy;

  void onCreate() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;
};

// Knocks the armour off: an armoured monster (see Armoured) above the hit points where its armour
// drops is set to them (a Monster2 to 10, a Fast to 15). Any other monster is left alone and the
// ball flies on.
class Elephant_ball : public engine::Component {
 public:
  Flight flight;
  engine::Ref<engine::RigidBody> myBody;
  engine::TemplateRef ballDestroy;

  void onCreate() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;
};

// A shot set alight by the fire: two hit points and the end of any cold. It strikes every
// qualifying contact of its last step (no single-hit flag).
class Fire_ball : public engine::Component {
 public:
  Flight flight;
  engine::Ref<engine::RigidBody> myBody;
  engine::TemplateRef ballDestroy;
  std::string target = "Enemy";  // the tag it strikes

  void onCreate() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;
};

// The boulder: kills every monster-layer object it rolls over, whatever its tag; never used up.
class Rock_ball : public engine::Component {
 public:
  Flight flight;
  engine::Ref<engine::RigidBody> myBody;

  void onCreate() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;

 private:
  int monsterLayer_ = -1;
};

// A flame along the lane: 25 hit points off every "Enemy" it enters. Backwards unless told
// otherwise; a forward flame is mirrored so that it faces forward.
class Flame_ball : public engine::Component {
 public:
  Flight flight;  // its lifetime, and the speed a backward flame keeps in `speed`
  float speed = 0;
  engine::Ref<engine::RigidBody> myBody;

  void onCreate() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;
};

// A freezing shot: renews the freeze of every monster it overlaps, on every step of the overlap.
class Freeze_ball : public engine::Component {
 public:
  Flight flight;  // its lifetime; the blast that makes it sets speedX and speedY
  float speedX = 0;
  float speedY = 0;
  engine::Ref<engine::RigidBody> body;

  void onCreate() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;

 private:
  void freezeIt(engine::Collider& other);
  int monsterLayer_ = -1;
};

// On an impact effect: removes it after a moment.
class Monkey_ball_destroy : public engine::Component {
 public:
  float lifetime = 0;  // set by its template
  void onCreate() override;
};
