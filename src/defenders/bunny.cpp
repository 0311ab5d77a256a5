#include "defenders/bunny.h"

#include "defenders/shooting.h"
#include "defenders/strike.h"

void Bunny::onCreate() {
  counting = shooting::findCounting(world());
  anim = getComponentInChildren<engine::Animator>(true);
  sprite = getComponent<engine::Sprite>();
}

void Bunny::fixedUpdate() {
  if (shooting::hitting(counting, sprite)) {
    setHitting();
  } else {
    clearHitting();
  }
  if (hide) {
    strike::setAnim(anim, "hide", true);
    strike::setAnim(anim, "hit", false);
    return;
  }
  if (!hit) return;
  strike::setAnim(anim, "hide", false);
  const float t = now();
  if (t < nextHit + hitRate) strike::setAnim(anim, "hit", false);
  if (t > nextHit) {
    strike::setAnim(anim, "hit", true);
    hitRate = random().range(kRateMin, kRateMax);
  }
  if (t > nextHit + kWindUp) {
    strike::fire(*this, bunnyBall, ballShot);
    nextHit = t + hitRate;
  }
}

void Bunny::setHitting() {
  // Asked again for the position: too close, and it ducks.
  const engine::GameObject* target = shooting::hitting(counting, sprite);
  if (target && gameObject().position().x > target->position().x - kHideDistance) {
    hide = true;
    nextHit = now() + hitRate;
    return;
  }
  hit = true;
  hide = false;
  if (!onHit) {
    onHit = true;
    nextHit = now() + random().range(kFirstDelayMin, kFirstDelayMax);
  }
}

void Bunny::clearHitting() {
  hit = false;
  onHit = false;
  hide = false;
  strike::setAnim(anim, "hit", false);
  strike::setAnim(anim, "hide", false);
}
