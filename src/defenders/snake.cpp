/*
 * A contact starts the grab and sets both timers; the fixed step then ends first the swallowing,
 * then the digestion.
 */
#include "defenders/snake.h"

#include "defenders/strike.h"

namespace {
// Tags compared in per-step code, interned once.
const engine::Tag kEnemyTag("Enemy");
}  // namespace

void Snake::onCreate() {
  anim = getComponent<engine::Animator>();
  nextHit = 0;
}

void Snake::onTriggerStay(engine::Collider& other) {
  // hitTime has two uses: during a grab it is the moment of swallowing, afterwards the earliest
  // next grab. A grab at 100 s swallows after 100.5 s and digests until 115 to 120 s.
  if (onHit || !(now() > hitTime) || !other.gameObject().compareTag(kEnemyTag)) return;
  hit = true;
  strike::setAnim(anim, strike::kHit, true);
  health = strike::healthOf(other);
  nextHit = now() + random().range(DigestMin, DigestMax);
  onHit = true;
  hitTime = now() + Swallow;
}

void Snake::fixedUpdate() {
  if (!hit) return;
  if (now() > hitTime)
    if (Health* held = health.get()) {
      // Swallowed whole: it never goes through its hit points.
      world().destroy(held->gameObject());
      health.reset();
    }
  if (now() > nextHit) {
    strike::setAnim(anim, strike::kHit, false);
    hit = false;
    onHit = false;
    hitTime = now() + random().range(RestMin, RestMax);
  }
}
