/*
 * A thrower that ducks instead of throwing when its target is too close. Each step first settles
 * `hide` from the target, then either plays the ducking animation and stops, or winds up and
 * throws when due.
 */
#include "defenders/bunny.h"

#include "defenders/engagement.h"
#include "defenders/shooting.h"
#include "defenders/strike.h"

void Bunny::onCreate() { shooting::findParts(*this, anim); }

void Bunny::fixedUpdate() {
  if (shooting::hitting(counting, sprite)) {
    setHitting();
  } else {
    clearHitting();
  }
  if (hide) {
    strike::setAnim(anim, strike::kHide, true);
    strike::setAnim(anim, strike::kHit, false);
    return;
  }
  if (!hit) return;
  strike::setAnim(anim, strike::kHide, false);
  engagement::windUp(*this, anim);
  engagement::shootWhenDue(*this, rhythm.windUp, [&] { strike::fire(*this, bunnyBall, ballShot); });
}

void Bunny::setHitting() {
  // Asked again for the position: too close, and it ducks.
  const engine::GameObject* target = shooting::hitting(counting, sprite);
  // With hideDistance 2 and a target at x 5, it ducks anywhere beyond x 3.
  if (target && gameObject().position().x > target->position().x - hideDistance) {
    hide = true;
    // Renewed on every ducked step, so the wait of hitRate counts from the last one.
    nextHit = now() + hitRate;
    return;
  }
  hide = false;
  engagement::engage(*this);
}

void Bunny::clearHitting() {
  hide = false;
  engagement::disengage(*this, anim);
  strike::setAnim(anim, strike::kHide, false);
}
