/*
 * Both shooters engage or disengage on each fixed step by the lane query, then work through one
 * volley within a single wind-up. A field remembers how far the volley has got, and the last
 * throw, made through shootWhenDue(), resets it.
 */
#include "defenders/volley.h"

#include "defenders/engagement.h"
#include "defenders/shooting.h"
#include "defenders/strike.h"

// --- Double

void Double::onCreate() { shooting::findParts(*this, myAnim); }

void Double::fixedUpdate() {
  if (shooting::hitting(counting, sprite)) {
    setHitting();
  } else {
    clearHitting();
  }
  if (!hit) return;
  engagement::windUp(*this, myAnim);
  // isFirst keeps the first ball from leaving again on later steps while the second is awaited.
  if (engagement::due(*this, rhythm.windUp) && !isFirst) {
    strike::fire(*this, ball, ballShot);
    isFirst = true;
  }
  engagement::shootWhenDue(*this, rhythm.secondShot, [&] {
    strike::fire(*this, ball, ballShot);
    isFirst = false;
  });
}

void Double::setHitting() { engagement::engage(*this); }

void Double::clearHitting() {
  // Otherwise a volley cut short after its first ball would make the next one start without it.
  isFirst = false;
  engagement::disengage(*this, myAnim);
}

// --- FourHands

void FourHands::onCreate() { shooting::findParts(*this, myAnim); }

void FourHands::fixedUpdate() {
  if (shooting::hitting(counting, sprite)) {
    setHitting();
  } else {
    clearHitting();
  }
  if (!hit) return;
  engagement::windUp(*this, myAnim);
  // hitNumber goes 0, 1, 2 and back to 0. The blocks stand in this order so that a late step with
  // several throws due can still make them all.
  if (engagement::due(*this, rhythm.windUp) && hitNumber == 0) {
    strike::fire(*this, ball, ballShot[0]);
    hitNumber = 1;
  }
  if (engagement::due(*this, rhythm.secondShot) && hitNumber == 1) {
    strike::fire(*this, ball, ballShot[1]);
    hitNumber = 2;
  }
  // The pause follows even a volley that lost a hand on the way.
  engagement::shootWhenDue(*this, rhythm.lastShots, [&] {
    if (hitNumber == 2) {
      strike::fire(*this, ball, ballShot[2]);
      strike::fire(*this, ball, ballShot[3]);
      hitNumber = 0;
    }
  });
}

void FourHands::setHitting() { engagement::engage(*this); }

void FourHands::clearHitting() {
  hitNumber = 0;
  engagement::disengage(*this, myAnim);
}
