#include "enemies/catfish.h"

#include <cmath>

#include "enemies/bite.h"
#include "platform/log.h"

void Catfish::onCreate() {
  body = getComponent<engine::RigidBody>();
  anim = getComponent<engine::Animator>();
  speed = getComponent<Speed>();
  nextHit = now() + 1;
}

void Catfish::fixedUpdate() {
  engine::RigidBody* b = body.get();
  const Speed* s = speed.get();
  if (!b || !s) return;
  const float factor = std::abs(s->speed);
  engine::Animator* a = anim.get();
  if (a) a->speed = factor;
  if (!canHit) {
    b->velocity.x = -2 * fast * s->speed;
    return;
  }
  if (!fighting()) return;  // resting at the surface
  if (!hit) {
    b->velocity.x = fast * s->speed;
    if (a) a->setBool(bite::kHit, false);
    return;
  }
  Health* target = playerHealth.get();
  if (!target) return;
  b->velocity.x = 0;
  if (now() > nextHit) {
    engine::log("Hit");
    target->health -= 1;
    hit = false;
    nextHit = now() + bite::scaledDelay(1, factor);
  }
}

void Catfish::onTriggerEnter(engine::Collider& other) {
  // Surfacing happens once; drifting out of the zone and back in changes nothing.
  if (canHit || !other.gameObject().compareTag("BirdZone")) return;
  canHit = true;
  waiting = now() + Rest;
  gameObject().setTag("Enemy");
  if (engine::Animator* a = anim.get()) a->setBool(bite::kUp, true);
  if (engine::RigidBody* b = body.get()) b->velocity.x = 0;
}

void Catfish::onTriggerStay(engine::Collider& other) {
  const Speed* s = speed.get();
  if (!fighting() || !s || !other.isTrigger || !other.gameObject().compareTag(s->collisionTag)) return;
  if (engine::Animator* a = anim.get()) a->setBool(bite::kHit, true);
  if (!playerHealth) nextHit = now() + bite::scaledDelay(0.3f, std::abs(s->speed));
  playerHealth = other.gameObject().getComponent<Health>();
  hit = true;
}

void Catfish::onTriggerExit(engine::Collider& other) {
  const Speed* s = speed.get();
  if (!fighting() || !s || !other.isTrigger || !other.gameObject().compareTag(s->collisionTag)) return;
  hit = false;
  if (engine::Animator* a = anim.get()) a->setBool(bite::kHit, false);
  playerHealth.reset();
}
