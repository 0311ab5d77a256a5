#include "defenders/hedgehog.h"

#include "defenders/shooting.h"
#include "defenders/straight_projectiles.h"
#include "defenders/strike.h"

void Hedgehog::onCreate() {
  counting = shooting::findCounting(world());
  anim = getComponentInChildren<engine::Animator>(true);
  sprite = getComponent<engine::Sprite>();
}

void Hedgehog::fixedUpdate() {
  const Counting* c = counting.get();
  if (c && c->allLandHitting()) {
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
    fan();
    nextHit = t + hitRate;
  }
}

void Hedgehog::fan() {
  strike::fire(*this, ball, ballShot);
  for (const Spike& s : kAngledSpikes) {
    engine::GameObject* spike = strike::fire(*this, ball, ballShot, s.rotation);
    if (!spike) continue;
    if (Hedgehog_ball* b = spike->getComponent<Hedgehog_ball>()) {
      b->speedX = s.speedX;
      b->speedY = s.speedY;
    }
  }
}

void Hedgehog::setHitting() {
  hit = true;
  if (!onHit) {
    onHit = true;
    nextHit = now() + random().range(kFirstDelayMin, kFirstDelayMax);
  }
}

void Hedgehog::clearHitting() {
  hit = false;
  onHit = false;
  strike::setAnim(anim, "hit", false);
}
