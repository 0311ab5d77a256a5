#pragma once
// The one-shot units ("Wizard", "Blaze", "Flame", "Freeze", "Dove", "Bear", "Otter", "Shrew",
// "Little", "Mole"), their blasts, the bell that wakes the night animals and the "z" mark a sleeper
// gives off. Tuning numbers are in the tables at the top of bomb_units.cpp.
//
//   engine::TemplateRef bear = bombUnitTemplate("Bear");      // none for any other card
//   engine::TemplateRef burst = blastTemplate("WizardExp");
//   addSleep(unit);                                           // in a template: sleeps by day
#include <string_view>

#include "platform/math.h"
#include "platform/template.h"
#include "platform/world.h"

// Which behaviour a one-shot unit carries.
enum class BombKind { Wizard, Flame, Freeze, Bird, Bear, Otter, Shrew, Bell };

struct BombTuning {
  std::string_view card;  // catalogue name, also the picture
  BombKind kind;
  int health;
  std::string_view layer;  // "Blaze" makes a wizard the blaze bomb; the sleepers' layers sleep
  std::string_view blast;  // blast or shot template it sets off ("" for none)
  engine::Vec2 blastAt;    // where the blast sits in the cell's frame
  // Seconds from its placing to when it acts, drawn from the range: the bombs go off, the dove calls,
  // the shrew comes up; 0 for the others.
  float fuseMin, fuseMax;
};

// The unit template of a one-shot card (or the bell), or none. Built once per process.
engine::TemplateRef bombUnitTemplate(std::string_view card);

// "WizardExp", "Bear_exp", "Blaze_exp", "Blaze_mug", "Bird_ball" or "Z"; none for another name.
engine::TemplateRef blastTemplate(std::string_view name);

// Adds the sleeping logic (with its "z" mark) to a unit being built from its template; the unit's
// layer says what it switches.
void addSleep(engine::GameObject& unit);
