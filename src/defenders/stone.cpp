/*
 * Raises the worn look at 10 hit points or fewer and never lowers it again.
 */
#include "defenders/stone.h"

#include "defenders/strike.h"

void Stone::onCreate() {
  health = getComponent<Health>();
  anim = getComponent<engine::Animator>();
}

void Stone::fixedUpdate() {
  const Health* own = health.get();
  if (own && own->health <= WornAt) strike::setAnim(anim, strike::kDeading, true);
}
