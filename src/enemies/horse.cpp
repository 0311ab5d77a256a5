/*
 * Adds a one-time leap to the shared walk and bite helpers. The first foe contact sets `jumping`,
 * and fixed steps then drive the body at triple speed. Leaving that foe or touching a stone calls
 * land(), after which contacts bite.
 */
#include "enemies/horse.h"

#include <cmath>

#include "enemies/bite.h"
#include "platform/layers.h"
#include "platform/log.h"

void Horse::onCreate() {
  bite::findParts(*this);
  stoneLayer_ = engine::layers::index("Stone2");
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
  bite::pace(anim, factor);
  if (jumping) {
    if (engine::Animator* a = anim.get()) a->setBool(bite::kDash, true);
    // At fast 1 and speed 1 this is -3, or 3 when mirrored; at speed 0 the leap stands still.
    b->velocity.x = gameObject().localScale().x < 0 ? fast * 3 * s->speed : fast * -3 * s->speed;
    return;
  }
  bite::walkOrStrike(*this, -fast * s->speed, factor, bite::Report::logged);
}

void Horse::onTriggerStay(engine::Collider& other) {
  if (other.gameObject().onLayer(stoneLayer_)) land();
  if (!bite::isFoe(*this, other)) return;
  if (!jumped) {
    jumping = true;
    engine::log("Jump");
    return;
  }
  bite::engage(*this, other, std::abs(speed->speed));
}

void Horse::onTriggerExit(engine::Collider& other) {
  if (!bite::isFoe(*this, other)) return;
  if (!jumped) land();
  bite::release(*this);
}
