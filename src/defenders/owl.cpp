/*
 * Spends the owl on a single monster: the contact turns the monster, empties the owl's own health
 * and raises count, which blocks later contacts.
 */
#include "defenders/owl.h"

#include "battle/hypnosis.h"

namespace {
// Tags compared in per-step code, interned once.
const engine::Tag kEnemyTag("Enemy");
const engine::Tag kOwlTag("Owl");
const engine::Tag kSubEnemyTag("SubEnemy");
}  // namespace

engine::GameObject& Owl::hypnosis(engine::GameObject& gameObject) { return hypnosis::turn(gameObject); }

void Owl::onCreate() { health = getComponent<Health>(); }

// Using stay means a monster already inside is still turned once the owl gets its "Owl" tag.
void Owl::onTriggerStay(engine::Collider& other) {
  engine::GameObject& o = other.gameObject();
  if (count != 0 || !gameObject().compareTag(kOwlTag)) return;
  if (!o.compareTag(kEnemyTag) && !o.compareTag(kSubEnemyTag)) return;
  hypnosis(o);
  if (Health* own = health.get()) own->health = 0;
  count += 1;
}
