/*
 * Walks and bites through the shared helpers and compares its own health with the armour limit
 * after each step's movement.
 */
#include "enemies/monster2.h"

#include <cmath>

#include "enemies/bite.h"

void Monster2::onCreate() {
  bite::findParts(*this);
  health = getComponent<Health>();
}

void Monster2::fixedUpdate() {
  if (const Speed* s = speed.get(); body && s) {
    const float factor = std::abs(s->speed);
    bite::pace(anim, factor);
    bite::walkOrStrike(*this, -fast * s->speed, factor, bite::Report::logged);
  }
  // Outside the block above, so the look changes even without a body or Speed; 11 hit points keep
  // the armour, 10 drop it.
  const Health* own = health.get();
  if (own && own->health <= ArmourHealth) {
    if (engine::Animator* a = anim.get()) a->setBool(bite::kDrop, true);
  }
}

void Monster2::onTriggerStay(engine::Collider& other) {
  if (!bite::isFoe(*this, other)) return;
  bite::engage(*this, other, std::abs(speed->speed));
}

void Monster2::onTriggerExit(engine::Collider& other) {
  if (bite::isFoe(*this, other)) bite::release(*this);
}
