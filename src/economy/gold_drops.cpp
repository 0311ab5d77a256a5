#include "economy/gold_drops.h"

#include "battle/battle_events.h"
#include "economy/pickup_motion.h"
#include "services/play_services.h"

namespace {
// Tags compared in per-step code, interned once.
const engine::Tag kPointTag("Point");
}  // namespace

namespace {

// The counter and where a tapped pickup flies: the first child of the counter's own object.
void findCounter(const engine::World& world, engine::Ref<Gold>& gold, engine::ObjectRef& target) {
  // The target stays empty when there is no counter or its object has no children, and fly does
  // nothing without one.
  gold = Gold::onBoard(world);
  if (const Gold* g = gold.get(); g && !g->gameObject().children().empty())
    target = g->gameObject().children().front();
}

// Pays out on reaching the collector, once only, and only once tapped: the sky's leftmost bags fall
// past the counter, and gold nobody touched must not pay. A bag tapped while it already overlaps
// the collector pays in the next step, on staying there.
template <class Drop>
void collect(Drop& drop, const engine::Collider& other, std::int32_t amount) {
  engine::GameObject& self = drop.gameObject();
  if (!drop.isClick || self.isDestroyed() || !other.gameObject().compareTag(kPointTag)) return;
  if (Gold* g = drop.gold.get()) g->currentGold += amount;
  PlayServices::addEarnGold(amount);
  BattleEvents::emit(drop.now(), "pickup", {{"kind", "gold"}, {"amount", amount}});
  drop.world().destroy(self);
}

}  // namespace

void DropGold::onCreate() {
  findCounter(world(), gold, target);
  body = getComponent<engine::RigidBody>();
  anim = getComponent<engine::Animator>();
  deadTime = pickup::drawDeadTime(*this, motion);
  stayZone = pickup::drawStayZone(*this, motion);
}

void DropGold::fixedUpdate() {
  if (isClick) {
    pickup::fly(*this, motion, target.get());
  } else {
    pickup::drift(*this, motion, body.get(), anim.get(), deadTime, stayZone, deading);
  }
}

void DropGold::onTriggerEnter(engine::Collider& other) { collect(*this, other, Amount); }

void DropGold::onTriggerStay(engine::Collider& other) { collect(*this, other, Amount); }

void DropGold::onPointerDown() { isClick = true; }

void DropMiniGold::onCreate() {
  findCounter(world(), gold, target);
  body = getComponent<engine::RigidBody>();
  anim = getComponent<engine::Animator>();
  deadTime = pickup::drawDeadTime(*this, motion);
  stayZone = pickup::drawStayZone(*this, motion);
}

void DropMiniGold::fixedUpdate() {
  if (isClick) {
    pickup::fly(*this, motion, target.get());
  } else {
    pickup::drift(*this, motion, body.get(), anim.get(), deadTime, stayZone, deading);
  }
}

void DropMiniGold::onTriggerEnter(engine::Collider& other) { collect(*this, other, Amount); }

void DropMiniGold::onTriggerStay(engine::Collider& other) { collect(*this, other, Amount); }

void DropMiniGold::onPointerDown() { isClick = true; }
