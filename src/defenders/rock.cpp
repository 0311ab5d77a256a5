/*
 * One monster-layer contact arms the timer and schedules the rock's removal; the fixed step
 * launches the boulder once the timer has passed.
 */
#include "defenders/rock.h"

#include "data/physics_layers.h"
#include "defenders/strike.h"

namespace {
constexpr int kMonsterLayer = physicsLayer("Monster");
}

void Rock::onCreate() { anim = getComponent<engine::Animator>(); }

void Rock::onTriggerStay(engine::Collider& other) {
  if (hit || !other.gameObject().onLayer(kMonsterLayer)) return;
  hit = true;
  strike::setAnim(anim, strike::kHit, true);
  nextHit = now() + WindUp;
  world().destroy(gameObject(), Gone);
}

void Rock::fixedUpdate() {
  if (!hit || !(now() > nextHit)) return;
  strike::fire(*this, ball, ballShot);
  // Rest (10 s) outlasts the roughly 1.5 s left before removal, so only one boulder leaves.
  nextHit = now() + Rest;
}
