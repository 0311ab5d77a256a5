#pragma once
// The sixteen named monster template fields: TotalPlayer holds them, and the wave director copies
// each into its own field of the same name. A monster added to the table later has no field of its
// own: it is in TotalPlayer::monsters only, and the level table names it by its template name.
//
//   for (const MonsterField& f : kMonsterFields) spawn.*f.spawn = total.*f.total;
#include <array>
#include <string_view>

#include "battle/spawn.h"
#include "battle/total_player.h"
#include "platform/template.h"

struct MonsterField {
  std::string_view name;  // the template name
  engine::TemplateRef TotalPlayer::*total;
  engine::TemplateRef Spawn::*spawn;
};

inline constexpr std::array<MonsterField, 16> kMonsterFields{{
    {"monster", &TotalPlayer::monster, &Spawn::monster},
    {"monster2", &TotalPlayer::monster2, &Spawn::monster2},
    {"horse", &TotalPlayer::horse, &Spawn::horse},
    {"monster3", &TotalPlayer::monster3, &Spawn::monster3},
    {"fast", &TotalPlayer::fast, &Spawn::fast},
    {"witch", &TotalPlayer::witch, &Spawn::witch},
    {"aqua", &TotalPlayer::aqua, &Spawn::aqua},
    {"aqua2", &TotalPlayer::aqua2, &Spawn::aqua2},
    {"aqua3", &TotalPlayer::aqua3, &Spawn::aqua3},
    {"tank", &TotalPlayer::tank, &Spawn::tank},
    {"fly", &TotalPlayer::fly, &Spawn::fly},
    {"catfish", &TotalPlayer::catfish, &Spawn::catfish},
    {"runner", &TotalPlayer::runner, &Spawn::runner},
    {"dolphin", &TotalPlayer::dolphin, &Spawn::dolphin},
    {"octopus", &TotalPlayer::octopus, &Spawn::octopus},
    {"bom", &TotalPlayer::bom, &Spawn::bom},
}};

// The named field of `name`, or null for a monster without one.
constexpr const MonsterField* monsterField(std::string_view name) {
  for (const MonsterField& f : kMonsterFields)
    if (f.name == name) return &f;
  return nullptr;
}
