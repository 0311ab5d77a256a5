#pragma once
// Helpers for the monster tests: when a contact began, and when a target lost hit points.
#include <vector>

#include "battle/health.h"
#include "platform/layers.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "support/battle_fixture.h"

namespace enemytest {

// Put on a unit: notes the game time at which the first monster started touching it.
class ContactClock : public engine::Component {
 public:
  float touched = -1;
  void onTriggerEnter(engine::Collider& other) override {
    if (touched < 0 && other.gameObject().layer() == engine::layers::index("Monster")) touched = now();
  }
};

// Steps for `seconds` and returns the game times at which `target`'s hit points went down (one
// entry per point lost).
inline std::vector<float> strikeTimes(battletest::BattleFixture& f, const engine::Ref<Health>& target,
                                      float seconds) {
  std::vector<float> times;
  const int steps = static_cast<int>(seconds / engine::World::kFixedDelta + 0.5f);
  for (int i = 0; i < steps; ++i) {
    const int before = target ? target->health : 0;
    f.step();
    const int after = target ? target->health : before;
    for (int k = after; k < before; ++k) times.push_back(f.now());
  }
  return times;
}

}  // namespace enemytest
