#include "defenders/frog.h"

#include "defenders/shooting.h"
#include "defenders/strike.h"
#include "platform/layers.h"
#include "platform/log.h"

void Frog::onCreate() {
  counting = shooting::findCounting(world());
  anim = getComponentInChildren<engine::Animator>(true);
  sprite = getComponent<engine::Sprite>();
  mushroomLayer_ = engine::layers::index("Mushroom");
}

void Frog::fixedUpdate() {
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
    hitRate = gameObject().onLayer(mushroomLayer_) ? random().range(kMushroomRateMin, kMushroomRateMax)
                                                   : random().range(kRateMin, kRateMax);
  }
  if (t > nextHit + kWindUp) {
    strike::fire(*this, monkeyBall, ballShot);
    nextHit = t + hitRate;
  }
}

void Frog::setHitting() {
  // Asked again for the position: only a target within reach of the spit engages.
  const engine::GameObject* target = shooting::hitting(counting, sprite);
  if (!target || !(gameObject().position().x > target->position().x - kReach)) {
    clearHitting();
    return;
  }
  hit = true;
  if (!onHit) {
    onHit = true;
    nextHit = now() + random().range(kFirstDelayMin, kFirstDelayMax);
  }
  engine::log("Hitting");
}

void Frog::clearHitting() {
  hit = false;
  onHit = false;
  strike::setAnim(anim, "hit", false);
  engine::log("Clear");
}
