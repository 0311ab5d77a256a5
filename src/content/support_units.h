#pragma once
// The units that do not fire on a rhythm: the traps and biters ("Trap", "Snake", "Peel", "Owl",
// "Yeti" with its boulder), the blockers ("Stone", "Stone2", "Wall"), the fire ("Fire"), what floats
// or carries ("Raft", "Pedestal"), the firefly that clears clouds ("Firefly") and the bucket
// ("Bucket", which never stands anywhere: it empties puddles). Tuning numbers are in the table at
// the top of support_units.cpp.
//
//   engine::TemplateRef snake = supportUnitTemplate("Snake");   // none for any other card
#include <span>
#include <string_view>

#include "platform/template.h"

// Which behaviour a support unit carries.
enum class SupportKind { Trap, Snake, Peel, Owl, Rock, Stone, Fire, Raft, Plain };

struct SupportTuning {
  std::string_view card;  // catalogue name, also the picture
  SupportKind kind;
  int health;
  std::string_view layer;
  std::string_view tag;
};

std::span<const SupportTuning> supportTuning();

// The unit template of a support card, or none. Built once per process.
engine::TemplateRef supportUnitTemplate(std::string_view card);
