#pragma once
// The sixteen monster templates, with the death effect, the bomb's explosion and the coin a dying
// monster may drop. Tuning numbers live in one table at the top of monsters.cpp.
//
//   const MonsterTemplates& set = monsterTemplates();       // the process-wide set
//   engine::TemplateRef t = monsterTemplate("horse");       // one of them by name, none if unknown
//   setMonsterCoin(economyCoin);                            // rebuilds the set with another coin
#include <array>
#include <span>
#include <string_view>

#include "platform/math.h"
#include "platform/template.h"

// Which behaviour component a monster template carries.
enum class MonsterKind { Plain, Armoured, Fast, Horse, Catfish, Dolphin, Fly, Bom, Witch };

// One row of the tuning table.
struct MonsterTuning {
  std::string_view name;  // template name, as the trace prints it
  MonsterKind kind;
  int health;
  float fast;            // walking speed at speed factor 1, units per second
  std::string_view tag;  // tag at creation
  engine::Vec2 size;     // sprite and trigger size, world units
};

// Template names in the wave director's order.
inline constexpr std::array<std::string_view, 16> kMonsterNames{
    "monster", "monster2", "horse", "monster3", "fast",   "witch",   "aqua",    "aqua2",
    "aqua3",   "tank",     "fly",   "catfish",  "runner", "dolphin", "octopus", "bom"};

// The tuning table, one row per name of kMonsterNames, same order.
std::span<const MonsterTuning> monsterTuning();

struct MonsterTemplates {
  std::array<engine::TemplateRef, kMonsterNames.size()> monsters;  // in kMonsterNames order
  engine::TemplateRef dead;    // "dead": the death effect of every monster
  engine::TemplateRef bomExp;  // "bom_exp": the bomb's explosion
  engine::TemplateRef coin;    // what a dying monster may drop

  // The monster template called `name`, or none.
  engine::TemplateRef find(std::string_view name) const;
};

// A stand-in coin: tagged "Coin", sprite "coin", a trigger, on layer "Pickup". No behaviour.
engine::TemplateRef placeholderCoinTemplate();

// A fresh set whose monsters drop `coin` (none: they drop nothing).
MonsterTemplates makeMonsterTemplates(engine::TemplateRef coin);

// The process-wide set, built on first use with the placeholder coin.
const MonsterTemplates& monsterTemplates();
// Rebuilds the process-wide set with another coin. Templates taken before keep the old one.
void setMonsterCoin(engine::TemplateRef coin);
// Shorthand for monsterTemplates().find(name).
engine::TemplateRef monsterTemplate(std::string_view name);
