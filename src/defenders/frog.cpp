/*
 * Runs the shared engagement cycle, but the lane's target must also pass the reach test in
 * setHitting, so hit can still be false after a target was found.
 */
#include "defenders/frog.h"

#include "defenders/engagement.h"
#include "defenders/shooting.h"
#include "defenders/strike.h"
#include "platform/log.h"

void Frog::onCreate() { shooting::findParts(*this, anim); }

void Frog::fixedUpdate() {
  if (const engine::GameObject* target = shooting::hitting(counting, sprite)) {
    setHitting(*target);
  } else {
    clearHitting();
  }
  if (!hit) return;
  engagement::windUp(*this, anim);
  engagement::shootWhenDue(*this, rhythm.windUp, [&] { strike::fire(*this, monkeyBall, ballShot); });
}

// With the frog at 2 and a reach of 6, a target at 7.5 engages (2 > 1.5) and one at 8 does not (2
// > 2 fails).
void Frog::setHitting(const engine::GameObject& target) {
  // Only a target within reach of the spit engages.
  if (!(gameObject().position().x > target.position().x - reach)) {
    // Dropping the engagement here means a target that comes into reach later gets a new first
    // delay.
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
