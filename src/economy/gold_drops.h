#pragma once
// Gold pickups: they fall onto the field, wait to be tapped, then fly to the gold counter and pay
// out when they reach the "Point" collector beside it. Untouched, they fade away.
#include <cstdint>

#include "battle/gold.h"
#include "economy/pickup_motion.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/world.h"

// The large pickup: the sky's, a hamster's, a grown mouse's.
class DropGold : public engine::Component {
 public:
  static constexpr std::int32_t Amount = 25;

  pickup::Motion motion;  // set by its template
  engine::Ref<Gold> gold;
  engine::ObjectRef target;  // flown to once tapped: the first child of the counter's object
  engine::Ref<engine::RigidBody> body;
  engine::Ref<engine::Animator> anim;
  float deadTime = 0;
  float stayZone = 0;
  bool deading = false;
  bool isClick = false;

  void onCreate() override;
  void fixedUpdate() override;
  // Collected on entering the "Point" collector once tapped (or staying in it, when tapped there).
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;
  // A touch: the pickup flies to the counter.
  void onPointerDown() override;
};

// The small pickup of a mouse that has not grown yet.
class DropMiniGold : public engine::Component {
 public:
  static constexpr std::int32_t Amount = 15;

  pickup::Motion motion;  // set by its template
  engine::Ref<Gold> gold;
  engine::ObjectRef target;
  engine::Ref<engine::RigidBody> body;
  engine::Ref<engine::Animator> anim;
  float deadTime = 0;
  float stayZone = 0;
  bool deading = false;
  bool isClick = false;

  void onCreate() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;
  void onPointerDown() override;
};
