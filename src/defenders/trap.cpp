#include "defenders/trap.h"

#include "defenders/strike.h"

namespace {
// Tags compared in per-step code, interned once.
const engine::Tag kEnemyTag("Enemy");
}  // namespace

void Trap::onCreate() { anim = getComponent<engine::Animator>(); }

void Trap::onTriggerStay(engine::Collider& other) {
  if (!other.gameObject().compareTag(kEnemyTag)) return;
  if (!hit) {
    nextHit = now();
    strike::setAnim(anim, strike::kHit, true);
    hit = true;
  }
  if (now() > nextHit + HitRate) {
    strike::damage(strike::healthOf(other), 1);
    nextHit = now() + HitRate;
  }
}

void Trap::onTriggerExit(engine::Collider& other) {
  // Any monster leaving re-arms the trap, even while others are still in it.
  if (!other.gameObject().compareTag(kEnemyTag)) return;
  strike::setAnim(anim, strike::kHit, false);
  hit = false;
}
