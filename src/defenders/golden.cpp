#include "defenders/golden.h"

#include "defenders/lobbed_projectiles.h"
#include "defenders/shooting.h"
#include "defenders/strike.h"
#include "platform/layers.h"

void Golden::onCreate() {
  counting = shooting::findCounting(world());
  anim = getComponentInChildren<engine::Animator>(true);
  sprite = getComponent<engine::Sprite>();
  goldenLayer_ = engine::layers::index("Golden");
  footLayer_ = engine::layers::index("Foot");
}

void Golden::fixedUpdate() {
  if (shooting::allHitting(counting, sprite)) {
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
    if (engine::GameObject* shot = strike::fire(*this, monkeyBall, ballShot))
      throwAt(*shot, shooting::allHitting(counting, sprite));
    nextHit = t + hitRate;
  }
}

void Golden::throwAt(engine::GameObject& shot, engine::GameObject* target) {
  auto aim = [&](auto* lobbed) {
    if (!lobbed) return;
    lobbed->parent = &gameObject();
    lobbed->target = target;
  };
  if (gameObject().onLayer(goldenLayer_)) {
    aim(shot.getComponent<Golden_ball>());
  } else if (gameObject().onLayer(footLayer_)) {
    aim(shot.getComponent<Foot_ball>());
  } else {
    aim(shot.getComponent<Silver_ball>());
  }
}

void Golden::setHitting() {
  hit = true;
  if (!onHit) {
    onHit = true;
    nextHit = now() + random().range(kFirstDelayMin, kFirstDelayMax);
  }
}

void Golden::clearHitting() {
  hit = false;
  onHit = false;
  strike::setAnim(anim, "hit", false);
}
