/*
 * Cold, freeze and stun become one speed factor and a tint: the setters record flags and end
 * times, and fixedUpdate checks them against the clock, so effects run out by themselves.
 */
#include "battle/speed.h"

void Speed::onCreate() {
  if (!sprite) sprite = getComponentInChildren<engine::Sprite>(true);
  if (sprite) normalColor = sprite->color;
  coldColor = {0, 0.7f, 1, 1};
  freezeColor = {0, 0.5f, 1, 1};
}

void Speed::setCold() {
  // Skipped while frozen, as a nearer nextTime would end the freeze early.
  if (!freeze) nextTime = now() + TimeRate;
}

void Speed::setFreeze() {
  freeze = true;
  // Set at 100, nextTime is 125: frozen until about 120, then half speed until 125.
  nextTime = now() + 5 * TimeRate;
}

// This ends a freeze too, since fixedUpdate measures it from nextTime.
void Speed::clearCold() { nextTime = now(); }

void Speed::setStun() {
  stun = true;
  nextStun = now() + TimeRate;
}

void Speed::setHardStun() {
  stun = true;
  nextStun = now() + 2 * TimeRate;
}

void Speed::fixedUpdate() {
  const float t = now();
  engine::Color tint;
  if (freeze) {
    speed = subSpeed * 0 * stunSpeed;
    tint = freezeColor;
    // The last TimeRate seconds of a freeze are plain cold.
    if (t > nextTime - TimeRate) freeze = false;
  } else if (t > nextTime) {
    speed = subSpeed * stunSpeed;
    tint = normalColor;
  } else {
    speed = subSpeed * 0.5f * stunSpeed;
    tint = coldColor;
  }
  if (engine::Sprite* s = sprite.get()) s->color = tint;

  // Updated after `speed` on purpose: a stun reaches the speed one step after it was applied.
  engine::GameObject* indicator = stunObject.get();
  if (stun) {
    stunSpeed = 0;
    if (t > nextStun) {
      stun = false;
      if (indicator) indicator->setActive(false);
    } else if (indicator) {
      indicator->setActive(true);
    }
  } else {
    stunSpeed = 1;
    if (indicator) indicator->setActive(false);
  }
}
