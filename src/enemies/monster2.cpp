#include "enemies/monster2.h"

#include <cmath>

#include "enemies/bite.h"
#include "platform/log.h"

void Monster2::onCreate() {
  body = getComponent<engine::RigidBody>();
  anim = getComponent<engine::Animator>();
  speed = getComponent<Speed>();
  health = getComponent<Health>();
  nextHit = now() + 1;
}

void Monster2::fixedUpdate() {
  walkOrBite();
  const Health* own = health.get();
  if (own && own->health <= ArmourHealth) {
    if (engine::Animator* a = anim.get()) a->setBool(bite::kDrop, true);
  }
}

void Monster2::walkOrBite() {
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
    engine::log("Hit");
    target->health -= 1;
    hit = false;
    nextHit = now() + bite::scaledDelay(1, factor);
  }
}

void Monster2::onTriggerStay(engine::Collider& other) {
  const Speed* s = speed.get();
  if (!s || !other.isTrigger || !other.gameObject().compareTag(s->collisionTag)) return;
  if (engine::Animator* a = anim.get()) a->setBool(bite::kHit, true);
  if (!playerHealth) nextHit = now() + bite::scaledDelay(0.3f, std::abs(s->speed));
  playerHealth = other.gameObject().getComponent<Health>();
  hit = true;
}

void Monster2::onTriggerExit(engine::Collider& other) {
  const Speed* s = speed.get();
  if (!s || !other.isTrigger || !other.gameObject().compareTag(s->collisionTag)) return;
  hit = false;
  if (engine::Animator* a = anim.get()) a->setBool(bite::kHit, false);
  playerHealth.reset();
}
