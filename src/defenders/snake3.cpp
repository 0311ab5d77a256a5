#include "defenders/snake3.h"

#include "content/field.h"
#include "defenders/shooting.h"
#include "defenders/strike.h"

void Snake3::onCreate() {
  counting = shooting::findCounting(world());
  anim = getComponentInChildren<engine::Animator>(true);
  sprite = getComponent<engine::Sprite>();
}

void Snake3::fixedUpdate() {
  if (shooting::threeLandHitting(counting, sprite)) {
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
    // No shot over a lane that does not exist.
    const int order = sprite ? sprite->sortingOrder : 0;
    strike::fire(*this, snakeBall, ballShot);
    if (order != field::unitOrder(0)) strike::fire(*this, snakeBall, ballShot2);
    if (order != field::unitOrder(field::kLanes - 1)) strike::fire(*this, snakeBall, ballShot3);
    nextHit = t + hitRate;
  }
}

void Snake3::setHitting() {
  hit = true;
  if (!onHit) {
    onHit = true;
    nextHit = now() + random().range(kFirstDelayMin, kFirstDelayMax);
  }
}

void Snake3::clearHitting() {
  hit = false;
  onHit = false;
  strike::setAnim(anim, "hit", false);
}
