/*
 * Shoots from the single timer nextHit instead of the shared engagement cycle; losing the target
 * lowers the pose but leaves the timer alone.
 */
#include "defenders/elephant.h"

#include "defenders/shooting.h"
#include "defenders/strike.h"

void Elephant::onCreate() {
  shooting::findParts(*this, anim);
  nextHit = now() + random().range(rhythm.firstDelayMin, rhythm.firstDelayMax);
}

void Elephant::fixedUpdate() {
  const float t = now();
  readyToHit = t > nextHit;
  const engine::GameObject* target = shooting::hitting(counting, sprite, true);
  if (!readyToHit || !target) {
    strike::setAnim(anim, strike::kHit, false);
    return;
  }
  strike::setAnim(anim, strike::kHit, true);
  // With nextHit at 20 and a windUp of 0.5, a target first seen at 30 is shot at in that same
  // step.
  if (t > nextHit + rhythm.windUp) {
    strike::fire(*this, elephantBall, ballShot);
    nextHit = t + random().range(rhythm.rateMin, rhythm.rateMax);
  }
}
