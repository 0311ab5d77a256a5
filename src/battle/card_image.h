#pragma once
// Puts the deck on the bar: each card button gets its card's picture, its cost and its name.
#include <vector>

#include "battle/total_player.h"
#include "data/card.h"
#include "data/player.h"
#include "platform/world.h"

class CardImage : public engine::Component {
 public:
  std::vector<std::string> images;  // the card pictures, from TotalPlayer
  engine::Ref<TotalPlayer> totalPlayer;
  std::vector<Card> cards;  // the deck rows, in stored order
  Player player;
  engine::Ref<CardImage> cardImage;
  std::vector<engine::ObjectRef> cardSelect;  // the card buttons, in deck order

  void onCreate() override;
};
