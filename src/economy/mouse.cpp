#include "economy/mouse.h"

namespace {
// Tags compared in per-step code, interned once.
const engine::Tag kWaterTag("Water");
}  // namespace

namespace {
// Set on every step once the mouse has grown: looked up once.
const engine::AnimParam kUp("up");
}  // namespace

void Mouse::onCreate() {
  anim = getComponent<engine::Animator>();
  nextSpawn = now() + random().range(5.0f, 10.0f);
  nextUp = now() + random().range(40.0f, 50.0f);
  if (const engine::GameObject* cell = gameObject().parent(); cell && cell->compareTag(kWaterTag))
    if (engine::Animator* a = anim.get()) a->setBool("water", true);
}

void Mouse::fixedUpdate() {
  // Growth is tested before the drop, so a drop due on the same step is already the large one.
  if (now() > nextUp) {
    up = true;
    if (engine::Animator* a = anim.get()) a->setBool(kUp, true);
  }
  if (now() > nextSpawn) {
    if (const engine::TemplateRef& drop = up ? gold : miniGold)
      world().instantiate(drop, gameObject().position(), 0);
    nextSpawn = now() + random().range(15.0f, 20.0f);
  }
}
