#include "economy/pickup_motion.h"

#include <algorithm>

namespace pickup {

float drawDeadTime(engine::Component& self) { return self.now() + self.random().range(kMinLife, kMaxLife); }

float drawStayZone(engine::Component& self) {
  return std::max(kLowestRest, kFieldMiddle.y + self.random().range(-kRestRange, kRestRange));
}

void drift(engine::Component& self, engine::RigidBody* body, engine::Animator* anim, float deadTime,
           float stayZone, bool& deading) {
  if (body)
    body->velocity =
        self.gameObject().position().y >= stayZone ? engine::Vec2{0, -kFallSpeed} : engine::Vec2{};
  if (self.now() > deadTime - kFadeTime && !deading) {
    self.world().destroy(self.gameObject(), kFadeTime);
    if (anim) anim->setBool("dead", true);
    deading = true;
  }
}

void fly(engine::Component& self, const engine::GameObject* target) {
  if (!target) return;
  engine::GameObject& me = self.gameObject();
  const engine::Vec2 from = me.position();
  const engine::Vec2 to = target->position();
  const float reach = kFlySpeed * engine::World::kFixedDelta;
  const float gap = engine::distance(from, to);
  // The flight is a straight line here; the window draws it as an arc.
  if (auto* sprite = me.getComponent<engine::Sprite>()) {
    if (!sprite->flight.on) sprite->flight = {true, from, to, self.now()};
    sprite->flight.to = to;
  }
  me.setPosition(gap <= reach ? to : from + (to - from) * (reach / gap));
}

}  // namespace pickup
