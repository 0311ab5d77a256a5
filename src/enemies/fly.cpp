/*
 * Sets the velocity along x each fixed step from its Speed and plays the animation at the same
 * factor without its sign.
 */
#include "enemies/fly.h"

#include <cmath>

void Fly::onCreate() {
  body = getComponent<engine::RigidBody>();
  anim = getComponent<engine::Animator>();
  speed = getComponent<Speed>();
}

void Fly::fixedUpdate() {
  engine::RigidBody* b = body.get();
  const Speed* s = speed.get();
  if (!b || !s) return;
  b->velocity.x = -fast * s->speed;
  if (engine::Animator* a = anim.get()) a->speed = std::abs(s->speed);
}
