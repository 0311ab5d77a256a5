#pragma once
// On the persistent "EventSystem" object: the templates monsters and units are made from, and the
// card pictures. The catalogue itself comes from CardCatalogue (TotalPlayer::getListCards()).
#include <string>
#include <vector>

#include "data/card_catalogue.h"
#include "platform/template.h"
#include "platform/world.h"

class TotalPlayer : public engine::Component, public CardCatalogue {
 public:
  engine::TemplateRef monster, monster2, horse, monster3, fast, witch, aqua, aqua2, aqua3, tank, fly, catfish,
      runner, dolphin, octopus, bom;
  // Every monster template in the monster table's order: the sixteen above (battle/monster_fields.h)
  // and any monster added after them, which has no field of its own.
  std::vector<engine::TemplateRef> monsters;
  // Unit templates by catalogue position; none where the card's behaviour is not in the game yet.
  std::vector<engine::TemplateRef> players;
  // Card pictures by catalogue position (picture of card p = cardSprite[p]).
  std::vector<std::string> cardSprite;
  // The picture of the bar button pressed last.
  std::string currentSprite;
};
