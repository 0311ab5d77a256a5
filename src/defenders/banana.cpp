#include "defenders/banana.h"

#include "battle/health.h"
#include "defenders/engagement.h"
#include "defenders/shooting.h"
#include "defenders/strike.h"

namespace {
// Tags compared in per-step code, interned once.
const engine::Tag kEnemyTag("Enemy");
const engine::Tag kSpawnZoneTag("SpawnZone");
}  // namespace

// --- Banana

void Banana::onCreate() { shooting::findParts(*this, anim); }

void Banana::fixedUpdate() {
  if (shooting::hitting(counting, sprite)) {
    setHitting();
  } else {
    clearHitting();
  }
  if (!hit) return;
  // No pause to draw: the catch of the boomerang sets the next throw.
  const float t = now();
  if (t > nextHit) strike::setAnim(anim, strike::kHit, true);
  if (t > nextHit + rhythm.windUp) {
    if (engine::GameObject* shot = strike::fire(*this, monkeyBall, ballShot)) {
      if (Banana_ball* b = shot->getComponent<Banana_ball>()) {
        b->master = &gameObject();
        b->counting = shooting::getCount(counting, sprite);
      }
    }
    nextHit = t + kWaitForCatch;
    strike::setAnim(anim, strike::kHit, false);
  }
}

void Banana::setHitting() { engagement::engage(*this); }

void Banana::clearHitting() { engagement::disengage(*this, anim); }

// --- Banana_ball

void Banana_ball::onCreate() {
  myBody = getComponent<engine::RigidBody>();
  nextBack = now() + outward;
}

void Banana_ball::fixedUpdate() {
  roll -= static_cast<int>(kSpinPerStep);
  gameObject().setRotation(static_cast<float>(roll));
  if (now() > nextBack) isBack = true;
  if (engine::RigidBody* b = myBody.get()) b->velocity = {isBack ? -speed : speed, 0};
}

void Banana_ball::onTriggerEnter(engine::Collider& other) {
  engine::GameObject& entering = other.gameObject();
  // On the way back it strikes again what it struck on the way out.
  for (const engine::ObjectRef& struck : hitter)
    if (struck.get() == &entering && isBack) strikeAt(entering);

  if (entering.compareTag(kEnemyTag) && count <= maxStrikes - 1 && !isBack) {
    strikeAt(entering);
    hitter.push_back(&entering);
    ++count;
    // A lone monster (or the last one listed) turns it at once, and so does the third strike.
    if ((counting <= maxStrikes && count == counting) || count == maxStrikes)
      nextBack = now() + turnAfterLast;
  }

  if (master.get() == &entering && isBack) {
    if (Banana* thrower = entering.getComponent<Banana>())
      thrower->nextHit = now() + random().range(catchPauseMin, catchPauseMax);
    world().destroy(gameObject());
  }
}

void Banana_ball::onTriggerExit(engine::Collider& other) {
  if (other.gameObject().compareTag(kSpawnZoneTag)) isBack = true;
}

void Banana_ball::strikeAt(engine::GameObject& monster) {
  strike::impact(*this, ballDestroy);
  strike::damage(monster.getComponent<Health>(), 1);
}
