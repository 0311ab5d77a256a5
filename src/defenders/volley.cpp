#include "defenders/volley.h"

#include "defenders/shooting.h"
#include "defenders/strike.h"

// --- Double

void Double::onCreate() {
  counting = shooting::findCounting(world());
  myAnim = getComponentInChildren<engine::Animator>(true);
  sprite = getComponent<engine::Sprite>();
}

void Double::fixedUpdate() {
  if (shooting::hitting(counting, sprite)) {
    setHitting();
  } else {
    clearHitting();
  }
  if (!hit) return;
  const float t = now();
  if (t < nextHit + hitRate) strike::setAnim(myAnim, "hit", false);
  if (t > nextHit) {
    strike::setAnim(myAnim, "hit", true);
    hitRate = random().range(kRateMin, kRateMax);
  }
  if (t > nextHit + kFirstShot && !isFirst) {
    strike::fire(*this, ball, ballShot);
    isFirst = true;
  }
  if (t > nextHit + kSecondShot) {
    strike::fire(*this, ball, ballShot);
    isFirst = false;
    nextHit = t + hitRate;
  }
}

void Double::setHitting() {
  hit = true;
  if (!onHit) {
    onHit = true;
    nextHit = now() + random().range(kFirstDelayMin, kFirstDelayMax);
  }
}

void Double::clearHitting() {
  hit = false;
  onHit = false;
  isFirst = false;
  strike::setAnim(myAnim, "hit", false);
}

// --- FourHands

void FourHands::onCreate() {
  counting = shooting::findCounting(world());
  myAnim = getComponentInChildren<engine::Animator>(true);
  sprite = getComponent<engine::Sprite>();
}

void FourHands::fixedUpdate() {
  if (shooting::hitting(counting, sprite)) {
    setHitting();
  } else {
    clearHitting();
  }
  if (!hit) return;
  const float t = now();
  if (t < nextHit + hitRate) strike::setAnim(myAnim, "hit", false);
  if (t > nextHit) {
    strike::setAnim(myAnim, "hit", true);
    hitRate = random().range(kRateMin, kRateMax);
  }
  if (t > nextHit + kFirstShot && hitNumber == 0) {
    strike::fire(*this, ball, ballShot[0]);
    hitNumber = 1;
  }
  if (t > nextHit + kSecondShot && hitNumber == 1) {
    strike::fire(*this, ball, ballShot[1]);
    hitNumber = 2;
  }
  if (t > nextHit + kLastShots) {
    if (hitNumber == 2) {
      strike::fire(*this, ball, ballShot[2]);
      strike::fire(*this, ball, ballShot[3]);
      hitNumber = 0;
    }
    nextHit = t + hitRate;
  }
}

void FourHands::setHitting() {
  hit = true;
  if (!onHit) {
    onHit = true;
    nextHit = now() + random().range(kFirstDelayMin, kFirstDelayMax);
  }
}

void FourHands::clearHitting() {
  hit = false;
  onHit = false;
  hitNumber = 0;
  strike::setAnim(myAnim, "hit", false);
}
