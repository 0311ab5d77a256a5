/*
 * Runs the shared engagement cycle with two queries, flying before walking. The flag tall records
 * which one answered and picks both the pose and the shot.
 */
#include "defenders/giraffe.h"

#include "defenders/engagement.h"
#include "defenders/shooting.h"
#include "defenders/strike.h"

void Giraffe::onCreate() { shooting::findParts(*this, anim); }

void Giraffe::fixedUpdate() {
  // The pose follows the choice of the previous step.
  strike::setAnim(anim, strike::kTall, tall);
  // Changing between a flying and a walking target keeps the timer running, because engage draws a
  // first delay only while onHit is clear. The shot matches the target of the step in which it
  // falls due.
  if (shooting::flyHitting(counting, sprite)) {
    setFlyHitting();
  } else if (shooting::hitting(counting, sprite)) {
    setHitting();
  } else {
    clearHitting();
  }
  if (!hit) return;
  engagement::windUp(*this, anim);
  engagement::shootWhenDue(*this, rhythm.windUp, [&] {
    if (tall) {
      strike::fire(*this, giraffeBall, ballShotTall);
    } else {
      strike::fire(*this, monkeyBall, ballShot);
    }
  });
}

void Giraffe::setFlyHitting() {
  tall = true;
  engagement::engage(*this);
}

void Giraffe::setHitting() {
  tall = false;
  engagement::engage(*this);
}

void Giraffe::clearHitting() {
  tall = false;
  engagement::disengage(*this, anim);
}
