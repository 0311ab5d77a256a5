/*
 * Hands walking and striking to the shared bite helpers each fixed step and ties the tag to
 * contact: touching a foe changes it from kSubEnemy, parting changes it back.
 */
#include "enemies/dolphin.h"

#include <cmath>

#include "enemies/bite.h"

namespace {
const engine::Tag kPlayer("Player");
const engine::Tag kEnemy("Enemy");
const engine::Tag kSubEnemy("SubEnemy");
}  // namespace

void Dolphin::onCreate() { bite::findParts(*this); }

void Dolphin::fixedUpdate() {
  const Speed* s = speed.get();
  if (!body || !s) return;
  const float factor = std::abs(s->speed);
  bite::pace(anim, factor);
  // At speed 1 the walk value is -0.3, towards smaller x, while factor stays positive for
  // animation and bites.
  bite::walkOrStrike(*this, -fast * s->speed, factor, bite::Report::silent);
}

void Dolphin::onTriggerStay(engine::Collider& other) {
  if (!bite::isFoe(*this, other)) return;
  // Surfaces to bite; a turned dolphin (mirrored) stays on the player's side.
  gameObject().setTag(gameObject().localScale().x < 0 ? kPlayer : kEnemy);
  bite::engage(*this, other, std::abs(speed->speed));
}

void Dolphin::onTriggerExit(engine::Collider& other) {
  if (!bite::isFoe(*this, other)) return;
  gameObject().setTag(kSubEnemy);
  bite::release(*this);
}
