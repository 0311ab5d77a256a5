/*
 * Moves a pickup one fixed step at a time. The two draw functions supply the time and height that
 * drift compares against, so their results must be ready before its first step. Once tapped, a
 * pickup is moved by fly instead.
 */
#include "economy/pickup_motion.h"

#include <algorithm>

namespace pickup {

float drawDeadTime(engine::Component& self, const Motion& m) {
  return self.now() + self.random().range(m.minLife, m.maxLife);
}

float drawStayZone(engine::Component& self, const Motion& m) {
  return std::max(kLowestRest, kFieldMiddle.y + self.random().range(-m.restRange, m.restRange));
}

void drift(engine::Component& self, const Motion& m, engine::RigidBody* body, engine::Animator* anim,
           float deadTime, float stayZone, bool& deading) {
  if (body)
    body->velocity =
        self.gameObject().position().y >= stayZone ? engine::Vec2{0, -m.fallSpeed} : engine::Vec2{};
  // With deadTime 20 and fadeTime 1 the fade starts just after 19; `deading` keeps later steps
  // from scheduling it again.
  if (self.now() > deadTime - m.fadeTime && !deading) {
    self.world().destroy(self.gameObject(), m.fadeTime);
    if (anim) anim->setBool("dead", true);
    deading = true;
  }
}

void fly(engine::Component& self, const Motion& m, const engine::GameObject* target) {
  if (!target) return;
  engine::GameObject& me = self.gameObject();
  const engine::Vec2 from = me.position();
  const engine::Vec2 to = target->position();
  const float reach = m.flySpeed * engine::World::kFixedDelta;
  const float gap = engine::distance(from, to);
  // The flight is a straight line here; the window draws it as an arc.
  if (auto* sprite = me.getComponent<engine::Sprite>()) {
    if (!sprite->flight.on) sprite->flight = {true, from, to, self.now()};
    sprite->flight.to = to;
  }
  // The comparison also catches a gap of 0, which must not reach the division.
  me.setPosition(gap <= reach ? to : from + (to - from) * (reach / gap));
}

}  // namespace pickup
