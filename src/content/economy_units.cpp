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
// ------------------------------------------------------------------------------------------------

}  // namespace

engine::TemplateRef makeHamsterTemplate(engine::TemplateRef drop, float speed) {
  return engine::makeTemplate("Hamster", [drop, speed](engine::GameObject& o) {
    unitBody(o, "Hamster", "Player", "Default", kHamsterHealth, unitDeadTemplate());
    auto& h = o.addComponent<Hamster>();
    h.gold = drop;
    h.speed = speed;
  });
}

engine::TemplateRef economyUnitTemplate(std::string_view card) {
  static const engine::TemplateRef hamster = makeHamsterTemplate(goldTemplate());
  static const engine::TemplateRef mouse = engine::makeTemplate("Mouse", [](engine::GameObject& o) {
    // On the mouse layer: a bell wakes it like the other night animals.
    unitBody(o, "Mouse", "Player", "Mouse", kMouseHealth, unitDeadTemplate());
    auto& m = o.addComponent<Mouse>();
    m.gold = goldTemplate();
    m.miniGold = miniGoldTemplate();
    addSleep(o);
  });
  if (card == "Hamster") return hamster;
  if (card == "Mouse") return mouse;
  return nullptr;
}
