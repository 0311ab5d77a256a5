#include "economy/coin.h"

#include <exception>
#include <string>
#include <vector>

#include "battle/battle_events.h"
#include "data/sqlite.h"
#include "economy/pickup_motion.h"
#include "platform/log.h"
#include "services/play_services.h"

namespace {
// Tags compared in per-step code, interned once.
const engine::Tag kCoinTag("Coin");
}  // namespace

void DropCoin::onCreate() {
  if (engine::GameObject* counter = world().find("Coin")) target = counter->ref();
  body = getComponent<engine::RigidBody>();
  anim = getComponent<engine::Animator>();
  deadTime = pickup::drawDeadTime(*this, motion);
  stayZone = pickup::drawStayZone(*this, motion);
}

void DropCoin::fixedUpdate() {
  if (isClick) {
    pickup::fly(*this, motion, target.get());
  } else {
    pickup::drift(*this, motion, body.get(), anim.get(), deadTime, stayZone, deading);
  }
}

void DropCoin::onPointerDown() { isClick = true; }

void DropCoin::onTriggerStay(engine::Collider& other) {
  engine::GameObject& self = gameObject();
  const engine::GameObject& partner = other.gameObject();
  // Coin pickups carry the counter's tag too; two of them lying on each other collect nothing.
  if (self.isDestroyed() || !partner.compareTag(kCoinTag) || partner.getComponent<DropCoin>()) return;

  try {
    const std::vector<Player> rows = SQLite::getPlayer();
    if (rows.empty()) throw SQLiteError("no player record");
    player = rows.front();
  } catch (const std::exception& e) {
    // Without the stored total nothing can be added safely; try again on the next step.
    if (!readFailed_) engine::log(e.what());
    readFailed_ = true;
    return;
  }
  PlayServices::addEarnCoin(Amount);
  SQLite::AddCoin(Amount);
  BattleEvents::emit(now(), "pickup", {{"kind", "coin"}, {"amount", Amount}});
  if (engine::GameObject* counter = target.get())
    if (Coin* coin = counter->getComponent<Coin>()) {
      try {
        coin->UpdateCoin();
      } catch (const std::exception& e) {
        engine::log(e.what());
      }
    }
  world().destroy(self);
}
