/*
 * Moves a monster to the player's side by rewriting its speed settings, tag and scale, and
 * recognises it afterwards by tag and layer together.
 */
#include "battle/hypnosis.h"

#include "battle/speed.h"
#include "data/physics_layers.h"

namespace {
// Tags compared in per-step code, interned once.
const engine::Tag kPlayerTag("Player");
}  // namespace

namespace hypnosis {

namespace {
constexpr int kMonsterLayer = physicsLayer("Monster");
}

engine::GameObject& turn(engine::GameObject& monster) {
  if (Speed* s = monster.getComponent<Speed>()) {
    s->collisionTag = "Enemy";
    s->subSpeed = -1;
  }
  monster.setTag("Player");
  const engine::Vec2 scale = monster.localScale();
  // Mirrors rather than sets: a second call would turn the scale back while tag and subSpeed stay.
  monster.setLocalScale({-scale.x, scale.y});
  for (Biter* b : monster.getComponents<Biter>()) b->letGo();
  return monster;
}

bool isTurned(const engine::GameObject& o) { return o.compareTag(kPlayerTag) && o.onLayer(kMonsterLayer); }

}  // namespace hypnosis
