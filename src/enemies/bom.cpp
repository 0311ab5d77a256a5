#include "enemies/bom.h"

#include <cmath>

#include "battle/health.h"

namespace {
// Tags compared in per-step code, interned once.
const engine::Tag kPlayerTag("Player");
}  // namespace

void Bom::onCreate() {
  body = getComponent<engine::RigidBody>();
  anim = getComponent<engine::Animator>();
  speed = getComponent<Speed>();
}

void Bom::fixedUpdate() {
  engine::RigidBody* b = body.get();
  const Speed* s = speed.get();
  if (!b || !s) return;
  // A negative factor turns the walk towards larger x, while the animation takes the absolute
  // value and keeps playing forwards.
  b->velocity.x = -fast * s->speed;
  if (engine::Animator* a = anim.get()) a->speed = std::abs(s->speed);
}

void Bom::onTriggerStay(engine::Collider& other) {
  engine::GameObject& victim = other.gameObject();
  if (exploded_ || !victim.compareTag(kPlayerTag)) return;
  // Several colliders may report in one step; the bomb goes off once.
  exploded_ = true;
  if (auto* h = victim.getComponent<Health>()) h->health = 0;
  if (bomExp) world().instantiate(bomExp, gameObject().position(), 0);
  world().destroy(gameObject());
}

void Bom_exp::onCreate() { world().destroy(gameObject(), Lifetime); }
