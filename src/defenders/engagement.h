#pragma once
// The engagement cycle every shooter shares: engage (with a first delay drawn once per engagement),
// disengage, and the wind-up rhythm before each shot. Free functions over the unit's own fields
// (`hit`, `onHit`, `nextHit`, `hitRate` and its animator), so each shooter stays its own component
// and reads its own rules (query, delays, volleys) in its own file.
//
// A unit passed here is a component with those public fields and its `rhythm` (defenders/rhythm.h).
#include "defenders/strike.h"
#include "platform/random.h"
#include "platform/sprite.h"

namespace engagement {

// Draws the first delay of an engagement, once: later steps with a target keep the rhythm going.
template <class Unit>
void drawFirstDelay(Unit& unit) {
  if (unit.onHit) return;
  unit.onHit = true;
  unit.nextHit = unit.now() + unit.random().range(unit.rhythm.firstDelayMin, unit.rhythm.firstDelayMax);
}

// A target this step.
template <class Unit>
void engage(Unit& unit) {
  unit.hit = true;
  drawFirstDelay(unit);
}

// No target this step: the next one starts again with a fresh first delay.
template <class Unit>
void disengage(Unit& unit, const engine::Ref<engine::Animator>& anim) {
  unit.hit = false;
  unit.onHit = false;
  strike::setAnim(anim, strike::kHit, false);
}

// Lowers "hit" until the wind-up begins and raises it during the wind-up, drawing the pause after
// the shot anew on every wind-up step (the last draw stands).
template <class Unit>
void windUp(Unit& unit, const engine::Ref<engine::Animator>& anim, float rateMin, float rateMax) {
  const float t = unit.now();
  if (t < unit.nextHit + unit.hitRate) strike::setAnim(anim, strike::kHit, false);
  if (t > unit.nextHit) {
    strike::setAnim(anim, strike::kHit, true);
    unit.hitRate = unit.random().range(rateMin, rateMax);
  }
}
template <class Unit>
void windUp(Unit& unit, const engine::Ref<engine::Animator>& anim) {
  windUp(unit, anim, unit.rhythm.rateMin, unit.rhythm.rateMax);
}

// The wind-up has lasted `after` seconds.
template <class Unit>
bool due(const Unit& unit, float after) {
  return unit.now() > unit.nextHit + after;
}

// At the end of a wind-up of `length` seconds: `shoot()`, then pause for the drawn `hitRate`.
template <class Unit, class Shoot>
void shootWhenDue(Unit& unit, float length, Shoot&& shoot) {
  if (!due(unit, length)) return;
  shoot();
  unit.nextHit = unit.now() + unit.hitRate;
}

}  // namespace engagement
