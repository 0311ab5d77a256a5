/*
 * Walks or strikes through the shared bite helpers in each fixed step, while the trigger callbacks
 * filter out everything but foes and begin or end the contact that decides between the two.
 */
#include "enemies/monster.h"

#include <cmath>

#include "enemies/bite.h"

void Monster::onCreate() { bite::findParts(*this); }

void Monster::fixedUpdate() {
  const Speed* s = speed.get();
  if (!body || !s) return;
  const float factor = std::abs(s->speed);
  bite::pace(anim, factor);
  bite::walkOrStrike(*this, -fast * s->speed, factor, bite::Report::silent);
}

void Monster::onTriggerStay(engine::Collider& other) {
  if (!bite::isFoe(*this, other)) return;
  bite::engage(*this, other, std::abs(speed->speed));
}

void Monster::onTriggerExit(engine::Collider& other) {
  if (bite::isFoe(*this, other)) bite::release(*this);
}
