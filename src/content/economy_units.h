#pragma once
// The gold-producing units, "Hamster" and "Mouse", by card name. Tuning numbers are at the top of
// economy_units.cpp.
//
//   engine::TemplateRef t = economyUnitTemplate("Mouse");   // none for any other card
#include <string_view>

#include "platform/template.h"

// The unit template of an economy card, or none for any other card. Built once per process.
engine::TemplateRef economyUnitTemplate(std::string_view card);

// A hamster that drops `drop` (a gold or a coin pickup) with production speed `speed`; the card's
// own hamster is makeHamsterTemplate(goldTemplate(), 1). Each call makes a new template.
engine::TemplateRef makeHamsterTemplate(engine::TemplateRef drop, float speed = 1);
