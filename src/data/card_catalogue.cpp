/*
 * Answers questions from the constant card table: traits by name, a fresh list of records, and
 * whether a player may use a position.
 */
#include "data/card_catalogue.h"

#include <algorithm>
#include <string_view>

static_assert(CardCatalogue::FirstPricedCard <= CardCatalogue::TotalCards);

const CardTraits& CardCatalogue::traitsOf(std::string_view name) {
  // Static, so the returned reference stays valid after the call.
  static constexpr CardTraits kPlain{};
  for (const CardRow& r : cardtable::kRows)
    if (r.name == name) return r.traits;
  return kPlain;
}

std::vector<Card> CardCatalogue::getListCards() {
  std::vector<Card> cards;
  cards.reserve(static_cast<std::size_t>(TotalCards));
  for (int p = 0; p < TotalCards; ++p) {
    const CardRow& e = row(p);
    if (p < FirstPricedCard) {
      cards.emplace_back(std::string(e.name), e.gold, p + 1, e.delay);
    } else {
      cards.emplace_back(std::string(e.name), e.gold, p + 1, e.delay, e.price);
    }
  }
  return cards;
}

// With player.card at 7, positions 0 to 6 are available; position 40, Banana, needs a bought shop
// row. Positions outside the table are refused before row() indexes it.
bool CardCatalogue::isAvailable(int position, const Player& player, const std::vector<Shop>& shop) {
  if (position < 0 || position >= TotalCards) return false;
  if (position < FirstPricedCard) return position < player.card;
  const std::string_view name = row(position).name;
  return std::any_of(shop.begin(), shop.end(), [&](const Shop& s) { return s.buying && s.name == name; });
}
