/*
 * Turns the registry's answer into an engaged or idle state on each step, then runs the shared
 * wind-up and shot while engaged. setHitting can itself disengage, so hit is tested again after
 * the branch.
 */
#include "defenders/frog.h"

#include "defenders/engagement.h"
#include "defenders/shooting.h"
#include "defenders/strike.h"
#include "platform/layers.h"
#include "platform/log.h"

void Frog::onCreate() {
  shooting::findParts(*this, anim);
  mushroomLayer_ = engine::layers::index("Mushroom");
}

void Frog::fixedUpdate() {
  if (shooting::hitting(counting, sprite)) {
    setHitting();
  } else {
    clearHitting();
  }
  if (!hit) return;
  // The mushroom spits more often.
  if (gameObject().onLayer(mushroomLayer_)) {
    engagement::windUp(*this, anim, kMushroomRateMin, kMushroomRateMax);
  } else {
    engagement::windUp(*this, anim);
  }
  // The time between shots is the drawn pause plus the wind-up: about 1.5 to 1.8 s for the
  // mushroom, 1.8 to 2.1 s otherwise.
  engagement::shootWhenDue(*this, kWindUp, [&] { strike::fire(*this, monkeyBall, ballShot); });
}

void Frog::setHitting() {
  // Asked again for the position: only a target within reach of the spit engages.
  const engine::GameObject* target = shooting::hitting(counting, sprite);
  // From x = 2, a target at 7.9 engages and one at exactly 8 does not.
  if (!target || !(gameObject().position().x > target->position().x - kReach)) {
    clearHitting();
    return;
  }
  engagement::engage(*this);
  engine::log("Hitting");
}

void Frog::clearHitting() {
  engagement::disengage(*this, anim);
  engine::log("Clear");
}
