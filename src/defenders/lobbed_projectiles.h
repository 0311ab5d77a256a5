#pragma once
// The lobbed shots of the Golden thrower, aimed at one monster. Each flies forward at its flight's
// speed (and goes at the end of its lifetime) while its vertical speed is chosen by how much of the way to
// the target it has covered: it climbs, tops out halfway and drops onto the target. It strikes only that
// monster.
#include <vector>

#include "defenders/flight.h"
#include "platform/physics.h"
#include "platform/template.h"
#include "platform/world.h"

namespace lob {

// r = (target x - thrower x) / (shot x - thrower x). A zero denominator gives +infinity for a target
// ahead, -infinity for one behind, and NaN when the target is level with the thrower too.
float ratio(float targetX, float throwerX, float shotX);

// The vertical speed for the ratio r; `high` (the last one) is kept once r is 1 or less, negative or
// NaN. The thresholds 1.8, 1.4 and 1.1 are compared with r widened to double, the rest in float.
float verticalSpeed(float r, float high);
}  // namespace lob

// Two hit points.
class Golden_ball : public engine::Component {
 public:
  Flight flight;  // from its row of the shot table
  engine::Ref<engine::RigidBody> myBody;
  engine::TemplateRef ballDestroy;
  engine::ObjectRef parent;  // the thrower, set right after creation
  engine::ObjectRef target;  // the monster, set right after creation
  engine::ObjectRef parentTrans;
  engine::ObjectRef targetTrans;
  float high = 0;
  float low = 0;  // the thrower's x at launch
  float targetPosX = 0;

  void onCreate() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;
};

// One hit point, or two and a stun on two draws in five.
class Silver_ball : public engine::Component {
 public:
  Flight flight;  // from its row of the shot table
  engine::Ref<engine::RigidBody> myBody;
  engine::TemplateRef ballDestroy;
  engine::ObjectRef parent;
  engine::ObjectRef target;
  engine::ObjectRef parentTrans;
  engine::ObjectRef targetTrans;
  float high = 0;
  float low = 0;
  float targetPosX = 0;

  void onCreate() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;
};

// One hit point and a blast (`ballDestroy` carries FootExp) where it lands.
class Foot_ball : public engine::Component {
 public:
  Flight flight;  // from its row of the shot table
  engine::Ref<engine::RigidBody> myBody;
  engine::TemplateRef ballDestroy;
  engine::ObjectRef parent;
  engine::ObjectRef target;
  engine::ObjectRef parentTrans;
  engine::ObjectRef targetTrans;
  float high = 0;
  float low = 0;
  float targetPosX = 0;
  bool isSlow = false;  // the blast chills

  void onCreate() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;
};

// The foot shot's blast: two hit points off each of the first three monsters it overlaps, each once,
// and a cold spell when `isCold`.
class FootExp : public engine::Component {
 public:
  float lifetime = 0;  // set by its template
  int count = 0;
  std::vector<engine::ObjectRef> listEnemy;
  bool isCold = false;

  void onCreate() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;

 private:
  void blast(engine::Collider& other);
  int monsterLayer_ = -1;
};
