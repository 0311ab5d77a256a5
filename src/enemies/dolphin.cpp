#include "enemies/dolphin.h"

#include <cmath>

#include "enemies/bite.h"

void Dolphin::onCreate() {
  body = getComponent<engine::RigidBody>();
  anim = getComponent<engine::Animator>();
  speed = getComponent<Speed>();
  nextHit = now() + 1;
}

void Dolphin::fixedUpdate() {
  engine::RigidBody* b = body.get();
  const Speed* s = speed.get();
  if (!b || !s) return;
  const float factor = std::abs(s->speed);
  engine::Animator* a = anim.get();
  if (a) a->speed = factor;
  if (!hit) {
    b->velocity.x = -fast * s->speed;
    if (a) a->setBool(bite::kHit, false);
    return;
  }
  Health* target = playerHealth.get();
  if (!target) return;
  b->velocity.x = 0;
  if (now() > nextHit) {
    target->health -= 1;
    hit = false;
    nextHit = now() + bite::scaledDelay(1, factor);
  }
}

void Dolphin::onTriggerStay(engine::Collider& other) {
  const Speed* s = speed.get();
  if (!s || !other.isTrigger || !other.gameObject().compareTag(s->collisionTag)) return;
  // Surfaces to bite; a turned dolphin (mirrored) stays on the player's side.
  gameObject().setTag(gameObject().localScale().x < 0 ? "Player" : "Enemy");
  if (engine::Animator* a = anim.get()) a->setBool(bite::kHit, true);
  // It takes longer to come up than the others take to bite.
  if (!playerHealth) nextHit = now() + bite::scaledDelay(1.3f, std::abs(s->speed));
  playerHealth = other.gameObject().getComponent<Health>();
  hit = true;
}

void Dolphin::onTriggerExit(engine::Collider& other) {
  const Speed* s = speed.get();
  if (!s || !other.isTrigger || !other.gameObject().compareTag(s->collisionTag)) return;
  gameObject().setTag("SubEnemy");
  hit = false;
  if (engine::Animator* a = anim.get()) a->setBool(bite::kHit, false);
  playerHealth.reset();
}
