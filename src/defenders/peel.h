#pragma once
// The peel: the first monster to step on it ("Enemy", "SubEnemy" or "CatFish") is stunned hard for
// 10 s, and the peel is used up.
#include "battle/health.h"
#include "platform/physics.h"

class Peel : public engine::Component {
 public:
  engine::Ref<Health> health;  // its own
  bool isStun = false;

  void onCreate() override;
  void onTriggerEnter(engine::Collider& other) override;
};
