/*
 * On a timer, makes a copy of the `gold` template where the unit stands, then picks the next wait
 * from the tag of the copy.
 */
#include "economy/hamster.h"

namespace {
// Tags compared in per-step code, interned once.
const engine::Tag kCoinTag("Coin");
const engine::Tag kWaterTag("Water");
}  // namespace

void Hamster::onCreate() {
  anim = getComponent<engine::Animator>();
  nextSpawn = now() + random().range(5.0f, 10.0f);
  // On a raft it paddles.
  if (const engine::GameObject* cell = gameObject().parent(); cell && cell->compareTag(kWaterTag))
    if (engine::Animator* a = anim.get()) a->setBool("water", true);
}

void Hamster::fixedUpdate() {
  if (!(now() > nextSpawn) || !gold) return;
  const engine::GameObject& drop = world().instantiate(gold, gameObject().position(), 0);
  if (drop.compareTag(kCoinTag)) {
    nextSpawn = now() + random().range(30.0f, 45.0f);
  } else {
    // Speed 2 turns 15 to 20 s into 7.5 to 10 s.
    nextSpawn = now() + random().range(15.0f, 20.0f) / speed;
  }
}
