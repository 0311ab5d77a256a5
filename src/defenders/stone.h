#pragma once
// A blocker whose look follows its hit points: it shows "deading" from 10 hit points down.
#include "battle/health.h"
#include "platform/sprite.h"

class Stone : public engine::Component {
 public:
  static constexpr int WornAt = 10;

  engine::Ref<Health> health;  // its own
  engine::Ref<engine::Animator> anim;

  void onCreate() override;
  void fixedUpdate() override;
};
