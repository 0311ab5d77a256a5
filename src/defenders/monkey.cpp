/*
 * Runs the plain engagement cycle each step: look for a target, engage or disengage, wind up,
 * shoot.
 */
#include "defenders/monkey.h"

#include "defenders/engagement.h"
#include "defenders/shooting.h"
#include "defenders/strike.h"

void Monkey::onCreate() { shooting::findParts(*this, anim); }

void Monkey::fixedUpdate() {
  if (shooting::hitting(counting, sprite)) {
    setHitting();
  } else {
    clearHitting();
  }
  if (!hit) return;
  // The wind-up must come first, as it draws the hitRate that the shot adds: firing at 20 with 1.5
  // drawn sets nextHit to 21.5.
  engagement::windUp(*this, anim);
  engagement::shootWhenDue(*this, rhythm.windUp, [&] { strike::fire(*this, monkeyBall, ballShot); });
}

void Monkey::setHitting() { engagement::engage(*this); }

void Monkey::clearHitting() { engagement::disengage(*this, anim); }
