#pragma once
// The sixteen monster templates, with the death effect, the bomb's explosion and the coin a dying
// monster may drop. Every monster is one row of the table at the top of monsters.cpp.
//
//   const MonsterTemplates& set = monsterTemplates();       // the process-wide set
//   engine::TemplateRef t = monsterTemplate("horse");       // one of them by name, none if unknown
//   setMonsterCoin(economyCoin);                            // rebuilds the set with another coin
#include <span>
#include <string_view>
#include <vector>

#include "enemies/bite_rhythm.h"
#include "platform/math.h"
#include "platform/template.h"

namespace engine {
class GameObject;
}

// What a monster template needs from the rest of the set besides its own row.
struct MonsterLinks {
  engine::TemplateRef bomExp;   // the bomb's explosion
  engine::TemplateRef summons;  // what a witch summons (none while that template itself is made)
};

struct MonsterTuning;
// Adds a monster's behaviour component (its walk, strike and whatever is its own).
using MonsterBehaviour = void (*)(engine::GameObject&, const MonsterTuning&, const MonsterLinks&);

// One row of the monster table: everything a monster is, in one place. Its template name is also
// its picture id and the name the trace prints.
struct MonsterTuning {
  std::string_view name;
  MonsterBehaviour behaviour;
  int health;
  float fast;            // walking speed at speed factor 1, units per second
  std::string_view tag;  // tag at creation: "Enemy", "FlyEnemy" (over the lanes), "SubEnemy"
                         // (under the water) or "Catfish" (surfacing); the lanes it may walk follow
  engine::Vec2 size;     // sprite and trigger size, world units
  bite::Rhythm bite;     // how often it strikes what it stands against (the walkers that bite)
  // Its picture: an entry of the sprite map, written as there (assets/sprites/sprite_map.json says
  // what an entry may hold); content/pictures.h gives it to the painter.
  std::string_view picture;
};

// The monster table, in the wave director's order: the first sixteen rows are the monsters with a
// named field of TotalPlayer (battle/monster_fields.h), in that order.
std::span<const MonsterTuning> monsterTuning();
// The template names, in table order.
std::vector<std::string_view> monsterNames();

struct MonsterTemplates {
  std::vector<engine::TemplateRef> monsters;  // in table order
  engine::TemplateRef dead;                   // "dead": the death effect of every monster
  engine::TemplateRef bomExp;                 // "bom_exp": the bomb's explosion
  engine::TemplateRef coin;                   // what a dying monster may drop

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
