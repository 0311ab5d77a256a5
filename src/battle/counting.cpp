/*
 * Keeps five lists of monster references, one per lane, and answers aiming queries from them.
 * Trigger entries append to a list, the fixed step prunes it, and the queries only read. Lanes are
 * recognised by sorting order: for lane k a monster has 15 + 10k and a unit 10 + 10k, so the two
 * switches accept different numbers. A reference can go dead between prunings, which is why the
 * queries that walk a lane test each entry.
 */
#include "battle/counting.h"

#include <algorithm>

#include "battle/armour.h"
#include "battle/health.h"
#include "platform/layers.h"

namespace {
// Armour counts as worn while the hit points exceed armourHealth(): with 200 there, 300 hit points
// pass and exactly 200 do not. Lacking either component means no armour.
bool wearsArmour(const engine::GameObject& m) {
  const Health* h = m.getComponent<Health>();
  const Armoured* armour = m.getComponent<Armoured>();
  return h && armour && h->health > armour->armourHealth();
}
// Tags the queries compare against, interned once.
const engine::Tag kEnemy("Enemy");
const engine::Tag kSubEnemy("SubEnemy");
const engine::Tag kFlyEnemy("FlyEnemy");
const engine::Tag kPlayer("Player");
}  // namespace

// Must run before the first trigger entry is handled, since monsterLayer_ is -1 until then.
void Counting::onCreate() { monsterLayer_ = engine::layers::index("Monster"); }

const Counting::List* Counting::laneOfUnit(int sortingOrder) const {
  switch (sortingOrder) {
    case 10: return &ground0;
    case 20: return &ground1;
    case 30: return &ground2;
    case 40: return &ground3;
    case 50: return &ground4;
    default: return nullptr;
  }
}

void Counting::onTriggerEnter(engine::Collider& other) {
  engine::GameObject& o = other.gameObject();
  if (!o.onLayer(monsterLayer_)) return;
  const auto* sprite = o.getComponent<engine::Sprite>();
  if (!sprite) return;
  List* lane = nullptr;
  // Only monster orders match. An object on the layer with a unit's order, such as 20, falls to
  // the default and is not listed.
  switch (sprite->sortingOrder) {
    case 15: lane = &ground0; break;
    case 25: lane = &ground1; break;
    case 35: lane = &ground2; break;
    case 45: lane = &ground3; break;
    case 55: lane = &ground4; break;
    default: return;
  }
  // No duplicate check: a monster that enters twice is listed twice.
  lane->push_back(o.ref());
}

void Counting::fixedUpdate() {
  // A monster turned to the player's side takes the tag "Player" and so leaves its lane here.
  // Erasing keeps the order of the remaining entries, which checkCount and the two-way choice rely
  // on.
  auto gone = [](const engine::ObjectRef& r) {
    const engine::GameObject* o = r.get();
    return !o || o->compareTag(kPlayer);
  };
  for (List* lane : {&ground0, &ground1, &ground2, &ground3, &ground4}) std::erase_if(*lane, gone);
}

bool Counting::allLandHitting() const {
  return ground0.size() + ground1.size() + ground2.size() + ground3.size() + ground4.size() > 0;
}

// Answers with the longest-listed entry of the first non-empty list, whatever its tag or position.
// The edge lanes have one neighbour and pass null for g2.
engine::GameObject* Counting::checkCount(const List& g0, const List& g1, const List* g2) const {
  if (!g0.empty()) return g0.front().get();
  if (!g1.empty()) return g1.front().get();
  if (g2 && !g2->empty()) return g2->front().get();
  return nullptr;
}

// For order 30 the lists are tried as ground1, ground2, ground3, so a monster in ground1 wins even
// when one in the caller's own lane stands nearer.
engine::GameObject* Counting::threeLandHitting(const engine::Sprite& sprite) const {
  // By lane number, not by closeness to the caller.
  switch (sprite.sortingOrder) {
    case 10: return checkCount(ground0, ground1, nullptr);
    case 20: return checkCount(ground0, ground1, &ground2);
    case 30: return checkCount(ground1, ground2, &ground3);
    case 40: return checkCount(ground2, ground3, &ground4);
    case 50: return checkCount(ground3, ground4, nullptr);
    default: return nullptr;
  }
}

engine::GameObject* Counting::hitting(const engine::Sprite& sprite, bool isArmor) const {
  const List* lane = laneOfUnit(sprite.sortingOrder);
  return lane ? checkTarget(sprite.gameObject(), *lane, isArmor) : nullptr;
}

engine::GameObject* Counting::flyHitting(const engine::Sprite& sprite) const {
  const List* lane = laneOfUnit(sprite.sortingOrder);
  return lane ? checkFlyTarget(sprite.gameObject(), *lane) : nullptr;
}

engine::GameObject* Counting::allHitting(const engine::Sprite& sprite) const {
  const List* lane = laneOfUnit(sprite.sortingOrder);
  return lane ? checkAllTarget(sprite.gameObject(), *lane) : nullptr;
}

// Counts entries, not targets: monsters behind the unit, those of any tag and repeated entries are
// included.
int Counting::getCount(const engine::Sprite& sprite) const {
  const List* lane = laneOfUnit(sprite.sortingOrder);
  return lane ? static_cast<int>(lane->size()) : 0;
}

// One pass that keeps the best entry so far. For a one-way caller at x 2 and enemies at 5, 3, 3
// and 1, held becomes the 5, then the first 3, then the second 3; the 1 is behind and skipped.
engine::GameObject* Counting::checkTarget(const engine::GameObject& seft, const List& arrTarget,
                                          bool isArmor) const {
  // An empty lane, the most common answer, needs no look at the caller.
  if (arrTarget.empty()) return nullptr;
  const bool twoWay = seft.getComponent<TwoWayShooter>() != nullptr;
  const float x = seft.position().x;
  engine::GameObject* held = nullptr;
  for (const engine::ObjectRef& entry : arrTarget) {
    engine::GameObject* m = entry.get();
    if (!m) continue;
    const float mx = m->position().x;
    // Strictly ahead: a monster at exactly the caller's x is not a target.
    if (!twoWay && !(mx > x)) continue;
    // A two-way shooter keeps the first accepted entry; everyone else the nearest, later on ties.
    if (held && (twoWay || held->position().x < mx)) continue;
    // Tag and armour are tested last, so only an entry that would replace the held one pays for
    // the component lookups.
    if (!m->compareTag(kEnemy)) continue;
    if (isArmor && !wearsArmour(*m)) continue;
    held = m;
  }
  return held;
}

// Same walk for "FlyEnemy" alone, with no two-way exception: the target must be ahead.
engine::GameObject* Counting::checkFlyTarget(const engine::GameObject& seft, const List& arrTarget) const {
  const float x = seft.position().x;
  engine::GameObject* held = nullptr;
  for (const engine::ObjectRef& entry : arrTarget) {
    engine::GameObject* m = entry.get();
    if (!m) continue;
    const float mx = m->position().x;
    if (!(mx > x)) continue;
    if (held && held->position().x < mx) continue;
    if (!m->compareTag(kFlyEnemy)) continue;
    held = m;
  }
  return held;
}

engine::GameObject* Counting::checkAllTarget(const engine::GameObject& seft, const List& arrTarget) const {
  const float x = seft.position().x;
  engine::GameObject* held = nullptr;
  for (const engine::ObjectRef& entry : arrTarget) {
    engine::GameObject* m = entry.get();
    if (!m) continue;
    const float mx = m->position().x;
    if (!(mx > x)) continue;
    if (held && held->position().x < mx) continue;
    // Any one of the three tags is enough.
    if (!m->compareTag(kEnemy) && !m->compareTag(kSubEnemy) && !m->compareTag(kFlyEnemy)) continue;
    held = m;
  }
  return held;
}
