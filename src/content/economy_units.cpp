#include "content/economy_units.h"

#include <string>

#include "battle/health.h"
#include "content/bomb_units.h"
#include "content/pickups.h"
#include "content/units.h"
#include "economy/hamster.h"
#include "economy/mouse.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace {

// --- tuning -----------------------------------------------------------------------------------
// Producers stand at the back and are frail: a monster that reaches one eats it in a few bites.
constexpr int kHamsterHealth = 5;
constexpr int kMouseHealth = 4;
constexpr engine::Vec2 kUnitSize{0.8f, 0.8f};  // sprite and trigger, like every unit
// ------------------------------------------------------------------------------------------------

// What every placed unit carries: the "Player" tag monsters bite, its layer, look and hit points.
void unitBody(engine::GameObject& o, const char* card, const char* layer, int health) {
  o.setTag("Player");
  o.setLayer(layer);
  o.addComponent<engine::Sprite>(card, 0, kUnitSize);
  o.addComponent<engine::Animator>();
  o.addComponent<engine::BoxCollider>(kUnitSize, true);
  auto& h = o.addComponent<Health>();
  h.health = health;
  h.destroyObject = unitDeadTemplate();
}

}  // namespace

engine::TemplateRef makeHamsterTemplate(engine::TemplateRef drop, float speed) {
  return engine::makeTemplate("Hamster", [drop, speed](engine::GameObject& o) {
    unitBody(o, "Hamster", "Default", kHamsterHealth);
    auto& h = o.addComponent<Hamster>();
    h.gold = drop;
    h.speed = speed;
  });
}

engine::TemplateRef economyUnitTemplate(std::string_view card) {
  static const engine::TemplateRef hamster = makeHamsterTemplate(goldTemplate());
  static const engine::TemplateRef mouse = engine::makeTemplate("Mouse", [](engine::GameObject& o) {
    // On the mouse layer: a bell wakes it like the other night animals.
    unitBody(o, "Mouse", "Mouse", kMouseHealth);
    auto& m = o.addComponent<Mouse>();
    m.gold = goldTemplate();
    m.miniGold = miniGoldTemplate();
    addSleep(o);
  });
  if (card == "Hamster") return hamster;
  if (card == "Mouse") return mouse;
  return nullptr;
}
