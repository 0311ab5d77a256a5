#pragma once
// The built-in table of all cards. Its order is the common index of the game: card buttons, card
// pictures, unit templates, card texts and deck rows all use the catalogue position (number - 1).
//
// The scene component TotalPlayer (templates and card pictures) derives from this class, so
// TotalPlayer::getListCards() is this catalogue; code without a scene can use CardCatalogue directly.
#include <iterator>
#include <string_view>
#include <vector>

#include "data/card.h"
#include "data/card_table.h"
#include "data/player.h"
#include "data/shop.h"

class CardCatalogue {
 public:
  static constexpr int TotalCards = static_cast<int>(std::size(cardtable::kRows));
  // Positions from here on are the priced cards, owned only once bought in the shop.
  static constexpr int FirstPricedCard = 40;

  // A new list of new records on every call, in catalogue order.
  static std::vector<Card> getListCards();

  // The row of the card at catalogue position `position` (0 <= position < TotalCards).
  static constexpr const CardRow& row(int position) {
    return cardtable::kRows[static_cast<std::size_t>(position)];
  }
  // The traits of the card called `name`; an unknown name gets the traits of a plain unit.
  static const CardTraits& traitsOf(std::string_view name);

  // Whether the card at catalogue position `position` may go into a deck: unlocked by progress below
  // FirstPricedCard, bought (a Shop row of its name with buying set) from there on.
  static bool isAvailable(int position, const Player& player, const std::vector<Shop>& shop);
};
