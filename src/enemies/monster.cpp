#include "enemies/monster.h"

#include <cmath>

#include "enemies/bite.h"

void Monster::onCreate() {
  body = getComponent<engine::RigidBody>();
  anim = getComponent<engine::Animator>();
  speed = getComponent<Speed>();
  nextHit = now() + 1;
}

void Monster::fixedUpdate() {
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
  if (!target) return;  // gone; the end of the contact will let it walk on
  b->velocity.x = 0;
  if (now() > nextHit) {
    target->health -= 1;
    hit = false;  // set again by the next contact report while the contact lasts
    nextHit = now() + bite::scaledDelay(1, factor);
  }
}

void Monster::onTriggerStay(engine::Collider& other) {
  const Speed* s = speed.get();
  if (!s || !other.isTrigger || !other.gameObject().compareTag(s->collisionTag)) return;
  if (engine::Animator* a = anim.get()) a->setBool(bite::kHit, true);
  if (!playerHealth) nextHit = now() + bite::scaledDelay(0.3f, std::abs(s->speed));
  playerHealth = other.gameObject().getComponent<Health>();
  hit = true;
}

void Monster::onTriggerExit(engine::Collider& other) {
  const Speed* s = speed.get();
  if (!s || !other.isTrigger || !other.gameObject().compareTag(s->collisionTag)) return;
  hit = false;
  if (engine::Animator* a = anim.get()) a->setBool(bite::kHit, false);
  playerHealth.reset();
}
