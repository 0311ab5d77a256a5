#pragma once
// The night animals. On day levels a sleeper does nothing but give off a drifting "z" mark every
// second: its behaviour is switched off (chosen by the unit's layer) and it can still be bitten. On
// night levels it is awake from the start; by day a bell rung in its cell wakes it for good.
#include <optional>
#include <string>
#include <vector>

#include "data/player.h"
#include "platform/component.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/template.h"
#include "platform/world.h"

class Sleep : public engine::Component {
 public:
  static constexpr float zRate = 1.0f;
  engine::TemplateRef z;  // the mark
  bool isSleep = true;
  float nextZ = 0;
  Player player;

  void onCreate() override;
  void fixedUpdate() override;

 private:
  engine::Ref<engine::Component> behaviour_;  // none for a layer with nothing to switch
  std::optional<engine::Tag> awakeTag_, sleepTag_;
};

// A "z" mark: drifts slowly up and forward for 3 s.
class Z : public engine::Component {
 public:
  static constexpr float kLifetime = 3;
  static constexpr engine::Vec2 kDrift{0.2f, 0.2f};
  engine::Ref<engine::RigidBody> myBody;
  engine::Ref<engine::Animator> myAnim;
  float nextSleep = 0;

  void onCreate() override;
  void fixedUpdate() override;
};

// Rung on a sleeper's cell: wakes every sleeper that was in the cell when it came, and is gone 2 s
// later.
class Bell : public engine::Component {
 public:
  static constexpr float kLifetime = 2;
  std::vector<engine::ObjectRef> children;

  void onCreate() override;
  void fixedUpdate() override;
};
