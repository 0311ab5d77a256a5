/*
 * Each fixed step asks the registry for a target in three lanes and engages or disengages on the
 * answer. While hit is set it goes on to the wind-up and, when due, spits from up to three spawn
 * points at once.
 */
#include "defenders/snake3.h"

#include "battle/field.h"
#include "defenders/engagement.h"
#include "defenders/shooting.h"
#include "defenders/strike.h"

void Snake3::onCreate() { shooting::findParts(*this, anim); }

void Snake3::fixedUpdate() {
  if (shooting::threeLandHitting(counting, sprite)) {
    setHitting();
  } else {
    clearHitting();
  }
  if (!hit) return;
  engagement::windUp(*this, anim);
  engagement::shootWhenDue(*this, rhythm.windUp, [&] {
    // No shot over a lane that does not exist.
    const int order = sprite ? sprite->sortingOrder : 0;
    strike::fire(*this, snakeBall, ballShot);
    // A unit in lane 0 skips ballShot2 and one in the last lane skips ballShot3, so edge units
    // fire two shots, the others three.
    if (order != field::unitOrder(0)) strike::fire(*this, snakeBall, ballShot2);
    if (order != field::unitOrder(field::kLanes - 1)) strike::fire(*this, snakeBall, ballShot3);
  });
}

void Snake3::setHitting() { engagement::engage(*this); }

void Snake3::clearHitting() { engagement::disengage(*this, anim); }
