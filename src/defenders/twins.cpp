/*
 * Engages or disengages on each fixed step by whether the lane query finds a target, and goes on
 * to wind up and throw both balls in one shot only while hit is set.
 */
#include "defenders/twins.h"

#include "defenders/engagement.h"
#include "defenders/shooting.h"
#include "defenders/strike.h"

void Twins::onCreate() { shooting::findParts(*this, anim); }

void Twins::fixedUpdate() {
  if (shooting::hitting(counting, sprite)) {
    setHitting();
  } else {
    clearHitting();
  }
  if (!hit) return;
  engagement::windUp(*this, anim);
  engagement::shootWhenDue(*this, rhythm.windUp, [&] {
    strike::fire(*this, twinsBall, ballLeft);
    strike::fire(*this, monkeyBall, ballRight);
  });
}

void Twins::setHitting() { engagement::engage(*this); }

void Twins::clearHitting() { engagement::disengage(*this, anim); }
