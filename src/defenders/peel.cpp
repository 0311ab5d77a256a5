#include "defenders/peel.h"

#include "defenders/strike.h"

namespace {
// Tags compared in per-step code, interned once.
const engine::Tag kCatFishTag("CatFish");
const engine::Tag kEnemyTag("Enemy");
const engine::Tag kSubEnemyTag("SubEnemy");
}  // namespace

void Peel::onCreate() { health = getComponent<Health>(); }

void Peel::onTriggerEnter(engine::Collider& other) {
  if (isStun) return;
  const engine::GameObject& o = other.gameObject();
  // "CatFish" is matched exactly: a catfish still under water ("Catfish") slips past.
  if (!o.compareTag(kEnemyTag) && !o.compareTag(kSubEnemyTag) && !o.compareTag(kCatFishTag)) return;
  if (Speed* s = strike::speedOf(other)) s->setHardStun();
  if (Health* own = health.get()) own->health = 0;
  isStun = true;
}
