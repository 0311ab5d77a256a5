/*
 * Checks the card catalogue against a hand-written table, then the rules built on it: which cards
 * a player may put in a deck, which traits each card carries and which description key it has.
 * Position in the list ties these together: it indexes the table, the ownership check, the trait
 * rows and the description keys. Ownership splits at FirstPricedCard: below it the player's card
 * count decides, from it on a bought shop row does. The tests share only constant tables and a
 * small player builder, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/card_catalogue.h"
#include "data/content.h"
#include "platform/layers.h"

namespace {

// Holds only what must be written out for a card; its number follows from its position, and its id
// is expected to be 0 throughout.
struct Expected {
  const char* name;
  int gold;
  int delay;
  int price;
};

// The catalogue as the designers wrote it; position p is number p + 1.
constexpr Expected kCatalogue[] = {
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
};

TEST(CardCatalogue, MatchesTheDesignTableEntryByEntry) {
  const std::vector<Card> cards = CardCatalogue::getListCards();
  // Both sizes are asserted first because the loop indexes the returned list by table position,
  // and a shorter list would be read past its end.
  ASSERT_EQ(cards.size(), std::size(kCatalogue));
  ASSERT_EQ(CardCatalogue::TotalCards, static_cast<int>(std::size(kCatalogue)));
  for (std::size_t p = 0; p < std::size(kCatalogue); ++p) {
    SCOPED_TRACE("position " + std::to_string(p));
    EXPECT_EQ(cards[p].name, kCatalogue[p].name);
    EXPECT_EQ(cards[p].gold, kCatalogue[p].gold);
    EXPECT_EQ(cards[p].number, static_cast<int>(p) + 1);
    EXPECT_EQ(cards[p].delay, kCatalogue[p].delay);
    EXPECT_EQ(cards[p].price, kCatalogue[p].price);
    EXPECT_EQ(cards[p].id, 0);
  }
}

TEST(CardCatalogue, OnlyTheLastThreeHaveAPrice) {
  const std::vector<Card> cards = CardCatalogue::getListCards();
  for (int p = 0; p < CardCatalogue::TotalCards; ++p) {
    // Compares two truths, so it fails both for a free card at position 40 to 42 and for a priced
    // one at 0 to 39.
    EXPECT_EQ(cards[static_cast<std::size_t>(p)].price != 0, p >= CardCatalogue::FirstPricedCard) << p;
  }
}

TEST(CardCatalogue, EveryCallGivesAnEqualButIndependentList) {
  std::vector<Card> first = CardCatalogue::getListCards();
  const std::vector<Card> second = CardCatalogue::getListCards();
  ASSERT_EQ(first, second);

  // Changes a name, a price in gold and the length, so a list shared between calls would show up
  // in the third one.
  first[0].name = "Changed";
  first[0].gold = 1;
  first.pop_back();
  const std::vector<Card> third = CardCatalogue::getListCards();
  EXPECT_EQ(third, second);
  EXPECT_EQ(third[0].name, "Monkey");
}

TEST(CardConstructors, FillTheGivenFieldsAndLeaveTheRestAtZero) {
  const Card none;
  EXPECT_EQ(none, Card("", 0, 0, 0, 0));
  EXPECT_TRUE(none.name.empty());

  const Card four("Wizard", 150, 3, 3);
  EXPECT_EQ(four.id, 0);
  EXPECT_EQ(four.price, 0);
  EXPECT_EQ(four.gold, 150);
  EXPECT_EQ(four.number, 3);
  EXPECT_EQ(four.delay, 3);

  // The five-argument form takes the price last: Mole is number 42 with delay 2 and price 500.
  const Card five("Mole", 125, 42, 2, 500);
  EXPECT_EQ(five.id, 0);
  EXPECT_EQ(five.price, 500);

  const Shop shop(2, "Slot 1", true);
  EXPECT_EQ(shop.id, 2);
  EXPECT_EQ(shop.name, "Slot 1");
  EXPECT_TRUE(shop.buying);
  EXPECT_FALSE(Shop().buying);
  EXPECT_EQ(Player(), Player{});
  EXPECT_EQ(Player().coin, 0);
}

// --- Which cards may go into a deck ---------------------------------------------------------------

Player withCards(int card) {
  // Sets level and card to the same count; fields not named here keep their defaults.
  Player p;
  p.id = 1;
  p.card = card;
  p.level = card;
  return p;
}

TEST(CardOwnership, ProgressCardsFollowTheUnlockedCount) {
  // The counts sit around the edges: 39 leaves position 39 locked, 40 unlocks the last progress
  // card, and 43 exceeds the number of progress cards. Priced positions are left out of the loop
  // because the count does not open them.
  for (int unlocked : {0, 1, 3, 39, 40, 43}) {
    for (int p = 0; p < CardCatalogue::FirstPricedCard; ++p) {
      EXPECT_EQ(CardCatalogue::isAvailable(p, withCards(unlocked), {}), p < unlocked)
          << "position " << p << " with card " << unlocked;
    }
  }
}

TEST(CardOwnership, ThreeUnlockedCardsAreMonkeyHamsterAndWizard) {
  const std::vector<Card> cards = CardCatalogue::getListCards();
  std::vector<std::string> usable;
  // Walks the whole catalogue with no shop rows, so it also shows that nothing beyond the first
  // three slips in.
  for (int p = 0; p < CardCatalogue::TotalCards; ++p) {
    if (CardCatalogue::isAvailable(p, withCards(3), {}))
      usable.push_back(cards[static_cast<std::size_t>(p)].name);
  }
  EXPECT_EQ(usable, (std::vector<std::string>{"Monkey", "Hamster", "Wizard"}));
}

// One ownership question: the position asked about, the player's unlocked count, the shop rows
// held and the expected answer. The text in what is printed on failure.
struct PricedCase {
  const char* what;
  int position;
  int card;
  std::vector<Shop> shop;
  bool available;
};

class PricedCardOwnership : public ::testing::TestWithParam<PricedCase> {};

// The count and the shop rows vary independently: 43 unlocked cards do not open Banana without a
// bought row, while a bought row opens it at a count of 0. The name must match exactly, and one
// bought row is enough even if another of the same name is not.
TEST_P(PricedCardOwnership, NeedsABoughtShopRowOfItsName) {
  const PricedCase& c = GetParam();
  EXPECT_EQ(CardCatalogue::isAvailable(c.position, withCards(c.card), c.shop), c.available) << c.what;
}

// Cases are named by index, such as case0, because GoogleTest allows only letters, digits and
// underscores in parameter names and the descriptions contain spaces and commas.
INSTANTIATE_TEST_SUITE_P(
    Cases, PricedCardOwnership,
    ::testing::Values(
        PricedCase{"not bought, every progress card unlocked", 40, 43, {}, false},
        PricedCase{"bought, nothing unlocked", 40, 0, {Shop(1, "Banana", true)}, true},
        PricedCase{"row present but not bought", 40, 43, {Shop(1, "Banana", false)}, false},
        PricedCase{"name differs in case", 40, 43, {Shop(1, "banana", true)}, false},
        PricedCase{"another card bought", 40, 43, {Shop(1, "Mole", true)}, false},
        PricedCase{"one of two rows bought", 41, 1, {Shop(1, "Mole", false), Shop(2, "Mole", true)}, true},
        PricedCase{
            "slot rows do not count", 42, 43, {Shop(1, "Slot 1", true), Shop(2, "Slot 2", true)}, false},
        PricedCase{"last card bought", 42, 0, {Shop(3, "FourHands", true)}, true},
        PricedCase{"below the catalogue", -1, 43, {}, false},
        PricedCase{"past the catalogue", 43, 43, {Shop(1, "", true)}, false}),
    [](const ::testing::TestParamInfo<PricedCase>& param) { return "case" + std::to_string(param.index); });

}  // namespace

namespace {

// The traits the placement rules and the bot read, by card: a table, not a restatement of the rows.
TEST(CardTraits, TheCardsThatFloatSleepOrStackAreTheDesignedOnes) {
  // Names are gathered in catalogue order and compared as vectors, so moving a card can fail this
  // test as well as changing a trait. A card may be in several lists: Duck floats, sleeps and
  // stays off rafts.
  std::vector<std::string> floaters, sleepers, offRafts, bombs;
  for (int p = 0; p < CardCatalogue::TotalCards; ++p) {
    const CardRow& r = CardCatalogue::row(p);
    if (r.traits.floats()) floaters.emplace_back(r.name);
    if (r.traits.sleeps) sleepers.emplace_back(r.name);
    if (!r.traits.ridesRafts) offRafts.emplace_back(r.name);
    if (r.traits.bomb) bombs.emplace_back(r.name);
  }
  EXPECT_EQ(floaters, (std::vector<std::string>{"Raft", "Otter", "Duck", "Pedestal"}));
  EXPECT_EQ(sleepers, (std::vector<std::string>{"Frog", "Mouse", "Mushroom", "Owl", "Bunny", "Freeze",
                                                "Blaze", "Duck", "Elephant"}));
  EXPECT_EQ(offRafts,
            (std::vector<std::string>{"Shrew", "Bunny", "Raft", "Otter", "Duck", "Pedestal", "Mole"}));
  EXPECT_EQ(bombs, (std::vector<std::string>{"Wizard", "Blaze"}));
}

TEST(CardTraits, EverySleepingCardHasALayerOfItsNameForTheBellToFind) {
  for (int p = 0; p < CardCatalogue::TotalCards; ++p) {
    const CardRow& r = CardCatalogue::row(p);
    if (!r.traits.sleeps) continue;
    // The lookup uses the card's name as the layer name, so renaming a sleeping card means keeping
    // a layer of the same name.
    EXPECT_NO_THROW(engine::layers::index(r.name)) << r.name;
  }
}

TEST(CardTraits, ByNameAndUnknownNames) {
  EXPECT_EQ(CardCatalogue::traitsOf("Bell").placement, Placement::Bell);
  EXPECT_EQ(CardCatalogue::traitsOf("Wall").drawOrder, 1);
  EXPECT_EQ(CardCatalogue::traitsOf("Raft").drawOrder, -1);
  // A name outside the catalogue still yields usable traits, those of an ordinary unit that rides
  // rafts and does not sleep.
  const CardTraits& unknown = CardCatalogue::traitsOf("Dragon");
  EXPECT_EQ(unknown.placement, Placement::Unit);
  EXPECT_TRUE(unknown.ridesRafts);
  EXPECT_FALSE(unknown.sleeps);
}

TEST(CardTraits, DescriptionKeysComeFromTheTable) {
  ASSERT_EQ(Content::DescriptionKeys.size(), static_cast<std::size_t>(CardCatalogue::TotalCards));
  // Keys are looked up by position and need not resemble the card's name: position 5 is Ice but
  // its key is snow_monkey, while the key ice belongs to Freeze at position 14.
  EXPECT_EQ(Content::DescriptionKeys[5], "snow_monkey");
  EXPECT_EQ(Content::DescriptionKeys[14], "ice");
  EXPECT_EQ(Content::DescriptionKeys[42], "fourhands");
}

}  // namespace
