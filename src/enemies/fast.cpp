/*
 * Walks and bites through the shared helpers with every rate multiplied by `move`, which the
 * health check at the end of each step raises once the armour is gone.
 */
#include "enemies/fast.h"

#include <cmath>

#include "enemies/bite.h"

void Fast::onCreate() {
  bite::findParts(*this);
  health = getComponent<Health>();
}

void Fast::fixedUpdate() {
  // `move` speeds up its walk, its animation and its bites alike.
  if (const Speed* s = speed.get(); body && s) {
    const float factor = std::abs(s->speed) * move;
    bite::pace(anim, factor);
    bite::walkOrStrike(*this, -fast * move * s->speed, factor, bite::Report::logged);
  }
  const Health* own = health.get();
  if (own && own->health <= ArmourHealth) {
    if (engine::Animator* a = anim.get()) a->setBool(bite::kDrop, true);
    // Set after the walk above, so it counts from the next step: at speed 1 the walk goes from 0.3
    // to 0.75.
    move = RunMove;
  }
}

void Fast::onTriggerStay(engine::Collider& other) {
  if (!bite::isFoe(*this, other)) return;
  bite::engage(*this, other, std::abs(speed->speed) * move);
}

void Fast::onTriggerExit(engine::Collider& other) {
  if (bite::isFoe(*this, other)) bite::release(*this);
}
