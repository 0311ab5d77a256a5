#include "content/pickups.h"

#include <string>

#include "economy/coin.h"
#include "economy/gold_drops.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace {

// --- tuning -----------------------------------------------------------------------------------
// Pickups are drawn above every lane so that a tap finds them before the unit or cell below.
constexpr int kPickupOrder = 70;
constexpr float kGoldRadius = 0.35f;
constexpr float kMiniGoldRadius = 0.25f;
constexpr float kCoinRadius = 0.3f;
// Every pickup falls at 2 units a second to a resting place up to 3 units above or below the field's
// middle, is gone 10 to 15 s after it appeared (the last 3 s fading), and flies to its counter at 50
// units a second once tapped.
constexpr pickup::Motion kMotion{2, 50, 3, 10, 15, 3};
// ------------------------------------------------------------------------------------------------

// Sprite, fade animation, a moving body and a round trigger that takes taps. Each pickup is pressable
// by a name of its own ("gold.17"), as many are on the field at once.
void pickupBody(engine::GameObject& o, const char* picture, float radius) {
  o.setName(o.world().numberedName(o.name()));
  o.setLayer("Pickup");
  o.addComponent<engine::Sprite>(picture, kPickupOrder, engine::Vec2{2 * radius, 2 * radius});
  o.addComponent<engine::Animator>();
  o.addComponent<engine::RigidBody>();
  o.addComponent<engine::CircleCollider>(radius, true);
}

}  // namespace

engine::TemplateRef goldTemplate() {
  static const engine::TemplateRef t = engine::makeTemplate("gold", [](engine::GameObject& o) {
    pickupBody(o, "gold", kGoldRadius);
    o.addComponent<DropGold>().motion = kMotion;
  });
  return t;
}

engine::TemplateRef miniGoldTemplate() {
  static const engine::TemplateRef t = engine::makeTemplate("mini_gold", [](engine::GameObject& o) {
    pickupBody(o, "mini_gold", kMiniGoldRadius);
    o.addComponent<DropMiniGold>().motion = kMotion;
  });
  return t;
}

engine::TemplateRef coinTemplate() {
  static const engine::TemplateRef t = engine::makeTemplate("coin", [](engine::GameObject& o) {
    o.setTag("Coin");
    pickupBody(o, "coin", kCoinRadius);
    o.addComponent<DropCoin>().motion = kMotion;
  });
  return t;
}
