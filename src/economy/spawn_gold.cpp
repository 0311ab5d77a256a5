/*
 * Polls a timer on each fixed step and draws a new interval after every turn, template or not.
 */
#include "economy/spawn_gold.h"

#include "economy/pickup_motion.h"

void SpawnGold::onCreate() { nextDrop = now() + FirstDrop; }

void SpawnGold::fixedUpdate() {
  if (!(now() > nextDrop)) return;
  // The qualified call is needed because the field `random` hides the inherited method.
  random = pickup::kFieldMiddle.x + engine::Component::random().range(-HalfWidth, HalfWidth);
  engine::GameObject& self = gameObject();
  if (gold) world().instantiate(gold, {random, self.position().y}, 0, &self);
  nextDrop = now() + engine::Component::random().range(MinInterval, MaxInterval);
}
