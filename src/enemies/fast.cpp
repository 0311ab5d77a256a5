#include "enemies/fast.h"

#include <cmath>

#include "enemies/bite.h"
#include "platform/log.h"

void Fast::onCreate() {
  body = getComponent<engine::RigidBody>();
  anim = getComponent<engine::Animator>();
  speed = getComponent<Speed>();
  health = getComponent<Health>();
  nextHit = now() + 1;
}

void Fast::fixedUpdate() {
  walkOrBite();
  const Health* own = health.get();
  if (own && own->health <= ArmourHealth) {
    if (engine::Animator* a = anim.get()) a->setBool(bite::kDrop, true);
    move = RunMove;
  }
}

void Fast::walkOrBite() {
  engine::RigidBody* b = body.get();
  const Speed* s = speed.get();
  if (!b || !s) return;
  const float factor = std::abs(s->speed) * move;
  engine::Animator* a = anim.get();
  if (a) a->speed = factor;
  if (!hit) {
    b->velocity.x = -fast * move * s->speed;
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

void Fast::onTriggerStay(engine::Collider& other) {
  const Speed* s = speed.get();
  if (!s || !other.isTrigger || !other.gameObject().compareTag(s->collisionTag)) return;
  if (engine::Animator* a = anim.get()) a->setBool(bite::kHit, true);
  if (!playerHealth) nextHit = now() + bite::scaledDelay(0.3f, std::abs(s->speed) * move);
  playerHealth = other.gameObject().getComponent<Health>();
  hit = true;
}

void Fast::onTriggerExit(engine::Collider& other) {
  const Speed* s = speed.get();
  if (!s || !other.isTrigger || !other.gameObject().compareTag(s->collisionTag)) return;
  hit = false;
  if (engine::Animator* a = anim.get()) a->setBool(bite::kHit, false);
  playerHealth.reset();
}
