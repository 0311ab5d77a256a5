#include "defenders/giraffe.h"

#include "defenders/shooting.h"
#include "defenders/strike.h"

void Giraffe::onCreate() {
  counting = shooting::findCounting(world());
  anim = getComponentInChildren<engine::Animator>(true);
  sprite = getComponent<engine::Sprite>();
}

void Giraffe::fixedUpdate() {
  // The pose follows the choice of the previous step.
  strike::setAnim(anim, "tall", tall);
  if (shooting::flyHitting(counting, sprite)) {
    setFlyHitting();
  } else if (shooting::hitting(counting, sprite)) {
    setHitting();
  } else {
    clearHitting();
  }
  if (!hit) return;
  const float t = now();
  if (t < nextHit + hitRate) strike::setAnim(anim, "hit", false);
  if (t > nextHit) {
    strike::setAnim(anim, "hit", true);
    hitRate = random().range(kRateMin, kRateMax);
  }
  if (t > nextHit + kWindUp) {
    if (tall) {
      strike::fire(*this, giraffeBall, ballShotTall);
    } else {
      strike::fire(*this, monkeyBall, ballShot);
    }
    nextHit = t + hitRate;
  }
}

void Giraffe::setFlyHitting() {
  hit = true;
  tall = true;
  if (!onHit) {
    onHit = true;
    nextHit = now() + random().range(kFirstDelayMin, kFirstDelayMax);
  }
}

void Giraffe::setHitting() {
  hit = true;
  tall = false;
  if (!onHit) {
    onHit = true;
    nextHit = now() + random().range(kFirstDelayMin, kFirstDelayMax);
  }
}

void Giraffe::clearHitting() {
  hit = false;
  onHit = false;
  tall = false;
  strike::setAnim(anim, "hit", false);
}
