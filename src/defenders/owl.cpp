/*
 * Converts one monster on contact, then drops its own health to zero and raises count so that
 * later contacts do nothing.
 */
#include "defenders/owl.h"

#include "battle/hypnosis.h"

engine::GameObject& Owl::hypnosis(engine::GameObject& gameObject) { return hypnosis::turn(gameObject); }

void Owl::onCreate() { health = getComponent<Health>(); }

void Owl::onTriggerStay(engine::Collider& other) {
  engine::GameObject& o = other.gameObject();
  // Tested on every step of contact, so a monster already inside is turned once the tag becomes
  // "Owl".
  if (count != 0 || !gameObject().compareTag("Owl")) return;
  if (!o.compareTag("Enemy") && !o.compareTag("SubEnemy")) return;
  hypnosis(o);
  if (Health* own = health.get()) own->health = 0;
  count += 1;
}
