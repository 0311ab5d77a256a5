// The deck a headless battle plays when none is given: the cards owned by the level, as many as the
// bar shows with the slots the earlier levels' coins could buy, in catalogue order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/deck_rule.h"
#include "battle/night_check.h"
#include "data/card_catalogue.h"
#include "data/level_facts.h"

namespace {

int positionOf(const std::string& name) {
  const auto catalogue = CardCatalogue::getListCards();
  for (std::size_t p = 0; p < catalogue.size(); ++p)
    if (catalogue[p].name == name) return static_cast<int>(p);
  return -1;
}

TEST(DeckRule, TheBarGrowsWithTheLevelThenWithTheSlotsTheCoinsBuy) {
  // Every level's waves, in all: 352 monsters by the end of level 8 (50 coins, 500), the 1050 that
  // pay for the second slot by the end of level 23.
  struct Row {
    int level, slots, size;
  };
  for (const Row r : {Row{1, 0, 1},
                      {3, 0, 3},
                      {6, 0, 6},
                      {7, 0, 6},
                      {8, 0, 6},
                      {9, 1, 7},
                      {23, 1, 7},
                      {24, 2, 8},
                      {40, 2, 8}}) {
    SCOPED_TRACE(r.level);
    EXPECT_EQ(app::slotsByLevel(r.level), r.slots);
    EXPECT_EQ(app::deckSize(r.level), r.size);
  }
  EXPECT_EQ(app::monstersOfLevel(1), 8);
  EXPECT_EQ(app::monstersOfLevel(8), 94);
  EXPECT_EQ(app::monstersOfLevel(16), 94);
  EXPECT_EQ(app::monstersOfLevel(23), 61);
}

TEST(DeckRule, OwnedCardsOnlyInCatalogueOrderAndFitForTheLevel) {
  static const char* const kSleepers[] = {"Frog",  "Mushroom", "Duck",   "Mouse", "Owl",
                                          "Bunny", "Elephant", "Freeze", "Blaze"};
  for (int level = 1; level <= 40; ++level) {
    SCOPED_TRACE(level);
    const auto deck = app::defaultDeck(level);
    EXPECT_EQ(static_cast<int>(deck.size()), app::deckSize(level));
    int last = -1;
    for (const std::string& card : deck) {
      const int p = positionOf(card);
      EXPECT_GE(p, 0) << card;
      EXPECT_LT(p, std::min(level, CardCatalogue::FirstPricedCard)) << card << " is not owned yet";
      EXPECT_GT(p, last) << "catalogue order";
      last = p;
      if (!NightCheck::isNight(level)) {
        for (const char* s : kSleepers) EXPECT_NE(card, s) << "a sleeper by day";
      }
    }
    const bool raft = std::find(deck.begin(), deck.end(), "Raft") != deck.end();
    EXPECT_EQ(raft, level > 16) << "a raft where the scene has water";
  }
  EXPECT_EQ(app::defaultDeck(3), (std::vector<std::string>{"Monkey", "Hamster", "Wizard"}));
}

// The water levels' decks answer what comes: a cheap shooter for every lane, something that aims up
// where flyers come, a lobber where dolphins dive (only the lobbers reach a diver), and by night
// the free frog or duck with a gold maker, since no gold falls.
TEST(DeckRule, TheWaterLevelsDecksAnswerTheirMonsters) {
  auto has = [](const std::vector<std::string>& deck, std::initializer_list<const char*> cards) {
    for (const char* c : cards)
      if (std::find(deck.begin(), deck.end(), c) != deck.end()) return true;
    return false;
  };
  for (int level = 17; level <= 40; ++level) {
    SCOPED_TRACE(level);
    const auto deck = app::defaultDeck(level);
    const LevelFacts& facts = levels::nearest(level);
    // The shooters of 100 gold or less.
    EXPECT_TRUE(has(deck, {"Monkey", "Frog", "Duck", "Golden"})) << "no cheap shooter";
    if (facts.flyers) {
      EXPECT_TRUE(has(deck, {"Giraffe", "Golden", "Silver", "Foot"})) << "nothing aims up";
    }
    if (facts.group == LevelGroup::Sea) {
      EXPECT_TRUE(has(deck, {"Golden", "Silver", "Foot"})) << "no lobber";
    }
    if (facts.night) {
      EXPECT_TRUE(has(deck, {"Frog", "Duck"}));
      EXPECT_TRUE(has(deck, {"Mouse", "Hamster"}));
    }
    // The catfish and the rushing runners and horses of the hard cloud levels.
    if (facts.group == LevelGroup::Cloud && (facts.difficulty == Difficulty::Hard || facts.boss())) {
      EXPECT_TRUE(has(deck, {"Snake"}));
      EXPECT_TRUE(has(deck, {"Owl"}));
    }
  }
}

// The bot's own decks under the clouds: something that clears a cloud (the firefly, or the dove's
// flock), from owned cards only. On the clouds' last level the flame and the ice block, which
// answer its two witches, take the duck's and the firefly's places.
TEST(DeckRule, TheBotsCloudDecksClearTheCloudsAndTheLastOneStopsTheWitches) {
  // The firefly is owned from level 26 on.
  for (int level = 26; level <= 32; ++level) {
    SCOPED_TRACE(level);
    const auto deck = app::botDeck(level);
    EXPECT_EQ(static_cast<int>(deck.size()), app::deckSize(level));
    auto has = [&](const char* card) { return std::find(deck.begin(), deck.end(), card) != deck.end(); };
    for (const std::string& card : deck) EXPECT_LT(positionOf(card), level) << card << " is not owned yet";
    EXPECT_TRUE(has("Firefly") || has("Dove")) << "nothing clears a cloud";
    const bool last = level == 32;
    EXPECT_EQ(has("Freeze"), last);
    EXPECT_EQ(has("Firefly"), !last);
    if (last) {
      EXPECT_TRUE(has("Flame"));
      EXPECT_TRUE(has("Dove"));
      EXPECT_FALSE(has("Duck"));
    }
  }
}

}  // namespace
