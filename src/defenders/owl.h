#pragma once
// The owl: turns the first monster that comes into it to the player's side, and is used up. It acts
// only while tagged "Owl"; asleep (tagged "Player") it lets monsters pass.
#include <cstdint>

#include "battle/health.h"
#include "platform/physics.h"

class Owl : public engine::Component {
 public:
  engine::Ref<Health> health;  // its own
  std::int32_t count = 0;

  // Turns `gameObject` to the player's side (it bites monsters, walks back, carries "Player") and
  // returns it. The witch turns its summons the same way.
  static engine::GameObject& hypnosis(engine::GameObject& gameObject);

  void onCreate() override;
  void onTriggerStay(engine::Collider& other) override;
};
