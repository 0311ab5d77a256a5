#pragma once
// The dove: 1 to 1.5 s after being placed it calls a flock of five birds from the "BirdZone" across
// the whole field, and is gone 2 s later. A bird kills every flying monster it meets and clears every
// cloud it crosses; nothing stops it.
#include <vector>

#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/template.h"
#include "platform/world.h"

class Bird : public engine::Component {
 public:
  static constexpr float kCallMin = 1, kCallMax = 1.5f;
  static constexpr float kLeaveAfter = 2;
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
  static constexpr float kSpeed = 20;
  static constexpr float kLifetime = 2.5f;
  engine::Ref<engine::RigidBody> myBody;

  void onCreate() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;
};
