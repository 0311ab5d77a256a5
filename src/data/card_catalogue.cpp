/*
 * Turns a fixed table into Card records and decides which cards a player owns. A card's number is
 * not stored but follows from its place, so inserting or moving a row renumbers those after it,
 * and saved decks or pictures that use the old numbers would point to other cards.
 */
#include "data/card_catalogue.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {
struct Entry {
  std::string_view name;
  int gold;
  int delay;
  int price;
};

// Position p holds number p + 1.
constexpr std::array<Entry, CardCatalogue::TotalCards> kEntries{{
    {"Monkey", 100, 1, 0},    {"Hamster", 50, 1, 0},   {"Wizard", 150, 3, 0},       {"Stone", 50, 2, 0},
    {"Shrew", 25, 3, 0},      {"Ice", 175, 1, 0},      {"Snake", 150, 2, 0},        {"Double", 200, 1, 0},
    {"Frog", 0, 1, 0},        {"Mouse", 25, 1, 0},     {"Mushroom", 75, 1, 0},      {"Bucket", 75, 2, 0},
    {"Owl", 75, 2, 0},        {"Bunny", 25, 1, 0},     {"Freeze", 75, 3, 0},        {"Blaze", 125, 3, 0},
    {"Raft", 25, 1, 0},       {"Bear", 50, 3, 0},      {"Snake3", 325, 1, 0},       {"Otter", 25, 3, 0},
    {"Flame", 125, 3, 0},     {"Trap", 100, 1, 0},     {"Fire", 175, 2, 0},         {"Stone2", 125, 2, 0},
    {"Duck", 0, 2, 0},        {"Firefly", 25, 2, 0},   {"Giraffe", 125, 1, 0},      {"Dove", 100, 3, 0},
    {"Twins", 125, 1, 0},     {"Hedgehog", 125, 1, 0}, {"Wall", 125, 2, 0},         {"Elephant", 75, 2, 0},
    {"Golden", 100, 1, 0},    {"Pedestal", 50, 1, 0},  {"Silver", 100, 1, 0},       {"Bell", 75, 2, 0},
    {"Peel", 0, 1, 0},        {"Little", 50, 3, 0},    {"Foot", 300, 1, 0},         {"Yeti", 500, 3, 0},
    {"Banana", 225, 1, 1500}, {"Mole", 125, 2, 500},   {"FourHands", 425, 3, 1500},
}};
}  // namespace

// The records keep id 0, since they have no deck position.
std::vector<Card> CardCatalogue::getListCards() {
  std::vector<Card> cards;
  cards.reserve(kEntries.size());
  for (int p = 0; p < TotalCards; ++p) {
    const Entry& e = kEntries[static_cast<std::size_t>(p)];
    // Below FirstPricedCard the price column is not read and the card keeps price 0. Only
    // positions 40 to 42, Banana, Mole and FourHands, pass it on.
    if (p < FirstPricedCard) {
      cards.emplace_back(std::string(e.name), e.gold, p + 1, e.delay);
    } else {
      cards.emplace_back(std::string(e.name), e.gold, p + 1, e.delay, e.price);
    }
  }
  return cards;
}

bool CardCatalogue::isAvailable(int position, const Player& player, const std::vector<Shop>& shop) {
  if (position < 0 || position >= TotalCards) return false;
  // player.card counts unlocked cards from the start of the table: with 5, positions 0 to 4 are
  // available and Ice at 5 is not. A count above 40 does not open the priced cards.
  if (position < FirstPricedCard) return position < player.card;
  const std::string_view name = kEntries[static_cast<std::size_t>(position)].name;
  // Rows are matched by exact name, and one bought row is enough. An empty shop list gives false.
  return std::any_of(shop.begin(), shop.end(), [&](const Shop& s) { return s.buying && s.name == name; });
}
