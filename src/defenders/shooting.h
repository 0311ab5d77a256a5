#pragma once
// What every shooter looks up at creation and asks on every step.
#include "battle/counting.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace shooting {

// The lane registry on "Spawns"; none in a scene without one (the shooter then never finds a target).
inline engine::Ref<Counting> findCounting(engine::World& world) {
  engine::GameObject* spawns = world.find("Spawns");
  return spawns ? spawns->getComponent<Counting>() : nullptr;
}

// What a shooter looks up at creation: the registry, its animator (inactive children included) and
// its own sprite.
template <class Unit>
void findParts(Unit& unit, engine::Ref<engine::Animator>& anim) {
  unit.counting = findCounting(unit.world());
  anim = unit.template getComponentInChildren<engine::Animator>(true);
  unit.sprite = unit.template getComponent<engine::Sprite>();
}

// The queries with the unit's own sprite; none while the registry or the sprite is missing.
inline engine::GameObject* hitting(const engine::Ref<Counting>& counting,
                                   const engine::Ref<engine::Sprite>& sprite, bool isArmor = false) {
  const Counting* c = counting.get();
  const engine::Sprite* s = sprite.get();
  return c && s ? c->hitting(*s, isArmor) : nullptr;
}
inline engine::GameObject* flyHitting(const engine::Ref<Counting>& counting,
                                      const engine::Ref<engine::Sprite>& sprite) {
  const Counting* c = counting.get();
  const engine::Sprite* s = sprite.get();
  return c && s ? c->flyHitting(*s) : nullptr;
}
inline engine::GameObject* allHitting(const engine::Ref<Counting>& counting,
                                      const engine::Ref<engine::Sprite>& sprite) {
  const Counting* c = counting.get();
  const engine::Sprite* s = sprite.get();
  return c && s ? c->allHitting(*s) : nullptr;
}
inline engine::GameObject* threeLandHitting(const engine::Ref<Counting>& counting,
                                            const engine::Ref<engine::Sprite>& sprite) {
  const Counting* c = counting.get();
  const engine::Sprite* s = sprite.get();
  return c && s ? c->threeLandHitting(*s) : nullptr;
}
inline int getCount(const engine::Ref<Counting>& counting, const engine::Ref<engine::Sprite>& sprite) {
  const Counting* c = counting.get();
  const engine::Sprite* s = sprite.get();
  return c && s ? c->getCount(*s) : 0;
}

}  // namespace shooting
