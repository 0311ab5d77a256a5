#include "battle/health.h"

#include "battle/battle_events.h"
#include "data/physics_layers.h"
#include "platform/physics.h"

namespace {
// Tags compared in per-step code, interned once.
const engine::Tag kPlayerTag("Player");
}  // namespace

namespace {
constexpr int kMonsterLayer = physicsLayer("Monster");
constexpr int kWallLayer = physicsLayer("Wall");
}  // namespace

void Health::onCreate() {
  if (!sprite) sprite = getComponentInChildren<engine::Sprite>(true);
  seen_ = health;
}

void Health::fixedUpdate() {
  engine::GameObject& self = gameObject();

  // A wall switches off whatever else in its cell could be touched or pressed, for as long as it
  // stands.
  if (engine::GameObject* cell = self.onLayer(kWallLayer) ? self.parent() : nullptr) {
    for (engine::BoxCollider* box : cell->getComponentsInChildren<engine::BoxCollider>(true)) {
      if (&box->gameObject() == &self) continue;
      box->setEnabled(health <= 0);
    }
  }
  // Attackers write the hit points directly; a drop since the last step is a hit, shown on the sprite.
  if (health < seen_)
    if (engine::Sprite* s = sprite.get()) s->hitAt = now();
  seen_ = health;
  if (health > 0) return;

  engine::World& w = world();
  engine::GameObject* cell = self.parent();
  const engine::Vec2 at = self.position();
  if (destroyObject) {
    engine::GameObject& remains = w.instantiate(destroyObject, at, self.rotation(), cell);
    auto* remainsSprite = remains.getComponent<engine::Sprite>();
    if (!remainsSprite) remainsSprite = remains.getComponentInChildren<engine::Sprite>(true);
    if (remainsSprite && sprite) remainsSprite->sortingOrder = sprite->sortingOrder;
    // A turned monster faces the other way; so does what it leaves behind.
    if (self.compareTag(kPlayerTag) && self.onLayer(kMonsterLayer)) {
      const engine::Vec2 s = remains.localScale();
      remains.setLocalScale({-s.x, s.y});
    }
  }
  if (self.onLayer(kMonsterLayer)) {
    // Drawn for every dying monster so the sequence of draws does not depend on the templates.
    if (random().range(0, 7) == 5 && coin) w.instantiate(coin, at, 0);
  }
  // The trace names what died by its template: a monster's name or a unit's card.
  const engine::TemplateRef& made = self.sourceTemplate();
  BattleEvents::emit(now(), "death", {{"template", made ? made->name : self.name()}});
  w.destroy(self);
}
