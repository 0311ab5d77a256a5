#pragma once
// Helpers for the defender tests on top of the shared battlefield fixture: a monster that stands
// still (a target whose place and hit points the test controls), and a watcher that tells which
// shots have appeared since it last looked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/field.h"
#include "battle/health.h"
#include "battle/speed.h"
#include "content/units.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/world.h"
#include "support/battle_fixture.h"

namespace deftest {

// A monster-layer object that never moves: tag, lane order, hit points and a trigger like a
// monster's, and a rigid body (at rest) so that the registry and the shots hear it.
inline engine::ObjectRef standingMonster(engine::World& world, int lane, float x, int health = 1000,
                                         std::string tag = "Enemy", float y = -1000) {
  engine::GameObject& m = world.createObject("standing", nullptr, {x, y == -1000 ? field::laneY(lane) : y});
  m.setTag(std::move(tag));
  m.setLayer("Monster");
  m.addComponent<engine::Sprite>("monster", field::monsterOrder(lane), engine::Vec2{0.6f, 0.6f});
  m.addComponent<engine::RigidBody>();
  m.addComponent<engine::BoxCollider>(engine::Vec2{0.6f, 0.6f}, true);
  m.addComponent<Health>().health = health;
  m.addComponent<Speed>();
  m.addComponent<engine::Animator>();
  return m.ref();
}

inline int healthOf(const engine::ObjectRef& o) {
  const engine::GameObject* p = o.get();
  const Health* h = p ? p->getComponent<Health>() : nullptr;
  return h ? h->health : -1000;
}

// Live objects made from `t`.
inline std::vector<engine::GameObject*> objectsOf(const engine::World& world, const engine::TemplateRef& t) {
  std::vector<engine::GameObject*> out;
  world.forEachObject([&](engine::GameObject& o) {
    if (o.sourceTemplate() == t) out.push_back(&o);
  });
  return out;
}

// Notices every object of the watched templates the first time it looks after its creation.
class ShotWatch {
 public:
  explicit ShotWatch(std::vector<engine::TemplateRef> shots) : shots_(std::move(shots)) {}

  struct Seen {
    float t;  // game time of the step after which it was first seen
    engine::ObjectRef shot;
    engine::TemplateRef kind;
    engine::Vec2 at;  // where it was when first seen
  };

  // Call after every step.
  void look(const engine::World& world) {
    world.forEachObject([&](engine::GameObject& o) {
      const auto& t = o.sourceTemplate();
      if (std::find(shots_.begin(), shots_.end(), t) == shots_.end()) return;
      const engine::ObjectRef ref(&o);
      for (const Seen& s : seen_)
        if (s.shot == ref) return;
      seen_.push_back({world.time(), ref, t, o.position()});
    });
  }
  const std::vector<Seen>& seen() const { return seen_; }
  // Times at which one or more shots appeared, one entry per step, with how many.
  std::vector<std::pair<float, int>> volleys() const {
    std::vector<std::pair<float, int>> out;
    for (const Seen& s : seen_) {
      if (!out.empty() && out.back().first == s.t) {
        ++out.back().second;
      } else {
        out.push_back({s.t, 1});
      }
    }
    return out;
  }

 private:
  std::vector<engine::TemplateRef> shots_;
  std::vector<Seen> seen_;
};

}  // namespace deftest
