/*
 * Places blasts in a cell, lets them hurt monsters on overlap up to a set number of strikes, and
 * clears up afterwards. Enter and stay events lead to the same blast method, so both draw on one
 * count. A Blaze_exp with a `mug` template leaves a mark in its own cell, and Blaze_mug later
 * walks the subtreeOf listing to decide whether that cell is emptied.
 */
#include "defenders/blasts.h"

#include <algorithm>

#include "battle/health.h"
#include "defenders/strike.h"
#include "platform/layers.h"
#include "platform/sprite.h"

namespace {
// Tags compared in per-step code, interned once.
const engine::Tag kGroundTag("Ground");
const engine::Tag kMugTag("Mug");
const engine::Tag kWaterTag("Water");
}  // namespace

namespace blast {
engine::GameObject* underCell(engine::Component& unit, const engine::TemplateRef& exp, engine::Vec2 at,
                              engine::Vec2 local) {
  if (!exp) return nullptr;
  engine::GameObject* cell = unit.gameObject().parent();
  engine::GameObject& b = unit.world().instantiate(exp, at, 0, cell);
  // With a cell this overrides `at`, which then has no say in where the blast ends up.
  if (cell) b.setLocalPosition(local);
  return &b;
}
}  // namespace blast

namespace {
void collect(engine::GameObject& node, std::vector<engine::ObjectRef>& out) {
  out.push_back(node.ref());
  for (const engine::ObjectRef& child : node.children())
    if (engine::GameObject* c = child.get()) collect(*c, out);
}
}  // namespace

std::vector<engine::ObjectRef> subtreeOf(engine::GameObject& parent) {
  std::vector<engine::ObjectRef> out;
  collect(parent, out);
  return out;
}

// --- WizardExp

void WizardExp::onCreate() {
  listEnemy.clear();
  world().destroy(gameObject(), lifetime);
  monsterLayer_ = engine::layers::index("Monster");
}

void WizardExp::onTriggerEnter(engine::Collider& other) { blast(other); }
void WizardExp::onTriggerStay(engine::Collider& other) { blast(other); }

void WizardExp::blast(engine::Collider& other) {
  engine::GameObject& monster = other.gameObject();
  if (!monster.onLayer(monsterLayer_) || count >= strikes) return;
  const engine::ObjectRef ref(&monster);
  // Stay events repeat for a monster that remains, so the list keeps it from being struck twice or
  // using up a second strike.
  if (std::find(listEnemy.begin(), listEnemy.end(), ref) != listEnemy.end()) return;
  listEnemy.push_back(ref);
  ++count;
  strike::damage(monster.getComponent<Health>(), damage);
}

// --- Blaze_exp

void Blaze_exp::onCreate() {
  monsterLayer_ = engine::layers::index("Monster");
  if (!mug) return;
  engine::GameObject* cell = gameObject().parent();
  engine::GameObject& mark = world().instantiate(mug, gameObject().position(), 0, cell);
  if (auto* s = mark.getComponent<engine::Sprite>()) s->sortingOrder = sortingOrder;
}

void Blaze_exp::onTriggerEnter(engine::Collider& other) { blast(other); }
void Blaze_exp::onTriggerStay(engine::Collider& other) { blast(other); }

void Blaze_exp::blast(engine::Collider& other) {
  engine::GameObject& monster = other.gameObject();
  if (!monster.onLayer(monsterLayer_) || count >= strikes) return;
  // No list of those struck is kept here: with 10 strikes, two monsters that both stay use them up
  // in five steps, five each.
  ++count;
  strike::damage(monster.getComponent<Health>(), damage);
}

// --- Blaze_mug

void Blaze_mug::onCreate() {
  children.clear();
  if (engine::GameObject* cell = gameObject().parent()) children = subtreeOf(*cell);
  world().destroy(gameObject(), random().range(lifeMin, lifeMax));
  nextMug = now() + clearAfter;
}

void Blaze_mug::fixedUpdate() {
  if (mug || !(now() > nextMug)) return;
  for (const engine::ObjectRef& entry : children) {
    engine::GameObject* o = entry.get();
    if (!o || o->isDestroyed()) continue;
    if (o->compareTag(kWaterTag)) {
      // The children are read now, not from the listing made at creation, so what was put on the
      // cell since goes too; the cell itself stays.
      for (const engine::ObjectRef& child : o->children())
        if (child) world().destroy(child);
    } else if (o->compareTag(kGroundTag) || o->compareTag(kMugTag)) {
      return;  // tried again on the next step
    } else {
      world().destroy(*o);
    }
  }
  // Reached only when the walk met no ground or mug entry, which includes an empty list because
  // the mark has no cell.
  mug = true;
}

// --- BlastEnd

void BlastEnd::onCreate() { world().destroy(gameObject(), lifetime); }
