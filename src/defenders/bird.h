#pragma once
// The dove: 1 to 1.5 s after being placed it calls a flock of five birds from the "BirdZone" across
// the whole field, and is gone 2 s later. A bird kills every flying monster it meets and clears every
// cloud it crosses; nothing stops it.
#include <vector>

#include "defenders/flight.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/template.h"
#include "platform/world.h"

class Bird : public engine::Component {
 public:
  // Set by its template: seconds from its placing to the call, drawn from the range, and from the
  // call to its going.
  float callMin = 0, callMax = 0;
  float leaveAfter = 0;
  std::vector<engine::ObjectRef> spawns;  // "BirdZone", then its descendants in hierarchy order
  engine::TemplateRef bird;               // carries Bird_ball
  float nextBird = 0;
  bool isBird = false;
  engine::Ref<engine::Animator> anim;

  void onCreate() override;
  void fixedUpdate() override;
};

class Bird_ball : public engine::Component {
 public:
  Flight flight;  // set by its template
  engine::Ref<engine::RigidBody> myBody;

  void onCreate() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;
};
