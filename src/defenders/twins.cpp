#include "defenders/twins.h"

#include "defenders/shooting.h"
#include "defenders/strike.h"

void Twins::onCreate() {
  counting = shooting::findCounting(world());
  anim = getComponentInChildren<engine::Animator>(true);
  sprite = getComponent<engine::Sprite>();
}

void Twins::fixedUpdate() {
  if (shooting::hitting(counting, sprite)) {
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
    strike::fire(*this, twinsBall, ballLeft);
    strike::fire(*this, monkeyBall, ballRight);
    nextHit = t + hitRate;
  }
}

void Twins::setHitting() {
  hit = true;
  if (!onHit) {
    onHit = true;
    nextHit = now() + random().range(kFirstDelayMin, kFirstDelayMax);
  }
}

void Twins::clearHitting() {
  hit = false;
  onHit = false;
  strike::setAnim(anim, "hit", false);
}
