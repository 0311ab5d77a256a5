#include "enemies/horse.h"

#include <cmath>

#include "enemies/bite.h"
#include "platform/layers.h"
#include "platform/log.h"

void Horse::onCreate() {
  body = getComponent<engine::RigidBody>();
  anim = getComponent<engine::Animator>();
  speed = getComponent<Speed>();
  stoneLayer_ = engine::layers::index("Stone2");
  nextHit = now() + 1;
}

void Horse::land() {
  fast = WalkFast;
  jumped = true;
  jumping = false;
  if (engine::Animator* a = anim.get()) a->setBool(bite::kDash, false);
}

void Horse::fixedUpdate() {
  engine::RigidBody* b = body.get();
  const Speed* s = speed.get();
  if (!b || !s) return;
  const float factor = std::abs(s->speed);
  engine::Animator* a = anim.get();
  if (a) a->speed = factor;
  if (jumping) {
    if (a) a->setBool(bite::kDash, true);
    b->velocity.x = gameObject().localScale().x < 0 ? fast * 3 * s->speed : fast * -3 * s->speed;
    return;
  }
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

void Horse::onTriggerStay(engine::Collider& other) {
  if (other.gameObject().onLayer(stoneLayer_)) land();
  const Speed* s = speed.get();
  if (!s || !other.isTrigger || !other.gameObject().compareTag(s->collisionTag)) return;
  if (!jumped) {
    jumping = true;
    engine::log("Jump");
    return;
  }
  if (engine::Animator* a = anim.get()) a->setBool(bite::kHit, true);
  if (!playerHealth) nextHit = now() + bite::scaledDelay(0.3f, std::abs(s->speed));
  playerHealth = other.gameObject().getComponent<Health>();
  hit = true;
}

void Horse::onTriggerExit(engine::Collider& other) {
  const Speed* s = speed.get();
  if (!s || !other.isTrigger || !other.gameObject().compareTag(s->collisionTag)) return;
  if (!jumped) land();
  hit = false;
  if (engine::Animator* a = anim.get()) a->setBool(bite::kHit, false);
  playerHealth.reset();
}
