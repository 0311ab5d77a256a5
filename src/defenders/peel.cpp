#include "defenders/peel.h"

#include "defenders/strike.h"

void Peel::onCreate() { health = getComponent<Health>(); }

void Peel::onTriggerEnter(engine::Collider& other) {
  if (isStun) return;
  const engine::GameObject& o = other.gameObject();
  // "CatFish" is matched exactly: a catfish still under water ("Catfish") slips past.
  if (!o.compareTag("Enemy") && !o.compareTag("SubEnemy") && !o.compareTag("CatFish")) return;
  if (Speed* s = strike::speedOf(other)) s->setHardStun();
  if (Health* own = health.get()) own->health = 0;
  isStun = true;
}
