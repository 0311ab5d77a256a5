// Building a deck on the preview scene: which card buttons can be used, how the slots fill and
// empty, what is written to the deck rows, the capacity, Reset, and where Play and Back lead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/menu_scenes.h"
#include "data/content.h"
#include "data/game_localize.h"
#include "menus/cards.h"
#include "menus/menus_support.h"

namespace {

using content::names::deckSlot;
using menustest::Leaving;
using menustest::Progress;

// Drives the preview scene through button presses and reads the outcome from three sides: what the
// slots show, the counters in Cards, and the deck rows in the database.
class Deck : public menustest::MenuTest {
 protected:
  // The progress is stored before the scene opens, since the unlocked cards are set up from it on
  // opening.
  void openWith(const Progress& p) {
    progress(p);
    open("Preview");
  }
  Cards& cards() { return *find("Cards").getComponent<Cards>(); }
  // The cards the deck slots show, left to right, as far as they are shown.
  std::vector<std::string> deck() {
    // Hidden slots are skipped, so the list gives the order of the cards but would not reveal a
    // gap between two shown slots.
    std::vector<std::string> out;
    for (int k = 0; k < 8; ++k)
      if (shown(deckSlot(k))) out.push_back(find(deckSlot(k)).getComponent<ChooseCard>()->card->name);
    return out;
  }
  // An ASSERT inside a helper leaves only the helper: after a failed press the test itself runs
  // on, with the failure recorded under the card's name.
  void choose(const std::vector<std::string>& names) {
    for (const auto& n : names) ASSERT_TRUE(press(n)) << n;
  }
};

TEST_F(Deck, OpensEmptyWithTheUnlockedCardsUsableAndThePricedOnesOffered) {
  openWith({.level = 9, .card = 9, .currentLevel = 9, .slot = 1});
  EXPECT_TRUE(deck().empty());
  const auto catalogue = CardCatalogue::getListCards();
  for (int p = 0; p < 43; ++p) {
    const Card& c = catalogue[static_cast<std::size_t>(p)];
    SCOPED_TRACE(c.name);
    // With 9 cards unlocked, positions 0 to 8 are usable and 9 to 39 are not. The last three, 40
    // to 42, carry a price and can be pressed whatever the progress is.
    EXPECT_EQ(usable(c.name), p < 9 || p >= 40);
    EXPECT_EQ(find(c.name).findChild("Cost")->getComponent<engine::Text>()->text, std::to_string(c.gold));
    if (p >= 40) {
      EXPECT_TRUE(find(c.name).findChild("Coin")->activeSelf());
    }
  }
  EXPECT_FALSE(usable("Play"));
  EXPECT_FALSE(usable("Reset"));
  // The panel starts on the first card.
  EXPECT_EQ(textOf("Description"), Content::getContents()[0].title);
}

TEST_F(Deck, ChoosingFillsTheSlotsFromTheLeftWritesEachRowAndOpensPlayWhenFull) {
  // Nine cards and one slot bought: a deck of seven.
  openWith({.level = 9, .card = 9, .currentLevel = 9, .slot = 1});
  // Deliberately not in catalogue order, so the slots must follow the order of the presses.
  const std::vector<std::string> seven{"Frog", "Monkey", "Shrew", "Ice", "Snake", "Double", "Stone"};
  for (std::size_t k = 0; k < seven.size(); ++k) {
    // Checked before each press, the last time with six of seven cards chosen: Play must stay
    // closed until the deck is full.
    EXPECT_FALSE(usable("Play")) << k;
    ASSERT_TRUE(press(seven[k]));
    EXPECT_FALSE(usable(seven[k])) << "a card in the deck cannot be chosen twice";
    EXPECT_TRUE(usable("Reset"));
  }
  EXPECT_EQ(deck(), seven);
  EXPECT_EQ(cards().currentCard, 7);
  EXPECT_TRUE(usable("Play"));
  EXPECT_EQ(pictureOf(deckSlot(0)), "Frog");
  EXPECT_EQ(textOf(deckSlot(1)), "100");
  const std::vector<std::string> rows = deckRows();
  // Rows read as position, bar, name, with positions counted from 1: slot 0 holding Frog becomes
  // 1|Frog.
  for (std::size_t k = 0; k < seven.size(); ++k) EXPECT_EQ(rows[k], std::to_string(k + 1) + "|" + seven[k]);

  // The deck is full: the eighth card only shows its description.
  ASSERT_TRUE(press("Wizard"));
  EXPECT_EQ(deck(), seven);
  EXPECT_EQ(find("Description").findChild("Title")->getComponent<engine::Text>()->text,
            GameLocalize::getPlayer("wizard_title"));
  EXPECT_EQ(find("Description").findChild("Content")->getComponent<engine::Text>()->text,
            GameLocalize::getPlayer("wizard_content"));
  EXPECT_TRUE(usable("Wizard"));
  // A deck of seven writes rows 1 to 7, so row 8 keeps its content even though Double now also
  // stands in row 6.
  EXPECT_EQ(deckRows()[7], "8|Double") << "the packaged eighth row is untouched";
}

struct CapacityCase {
  int card;
  int slot;
  int capacity;
};

class DeckCapacity : public Deck, public ::testing::WithParamInterface<CapacityCase> {};

TEST_P(DeckCapacity, IsTheUnlockedCardsUpToFiveThenSixPlusTheSlotsBought) {
  openWith({.level = 12, .card = GetParam().card, .currentLevel = 12, .slot = GetParam().slot});
  const auto catalogue = CardCatalogue::getListCards();
  // Presses every unlocked card and ignores the results, since those beyond the capacity add
  // nothing: 9 cards with no bought slot give nine presses and a deck of 6.
  for (int p = 0; p < GetParam().card; ++p) press(catalogue[static_cast<std::size_t>(p)].name);
  EXPECT_EQ(static_cast<int>(deck().size()), GetParam().capacity);
  EXPECT_EQ(cards().maxCard, GetParam().capacity);
  EXPECT_TRUE(usable("Play"));
}

// Up to five cards the bought slots do not count, so 4 cards with 2 slots still make 4. From six
// on the number is 6 plus the slots: 9 cards with 1 slot make 7, 12 with 2 make 8.
INSTANTIATE_TEST_SUITE_P(Capacity, DeckCapacity,
                         ::testing::Values(CapacityCase{1, 0, 1}, CapacityCase{4, 2, 4},
                                           CapacityCase{5, 0, 5}, CapacityCase{6, 0, 6},
                                           CapacityCase{9, 0, 6}, CapacityCase{9, 1, 7},
                                           CapacityCase{12, 2, 8}));

TEST_F(Deck, ABoughtSlotCountsAtTheNextCardClick) {
  // Without a bought slot the capacity is 6, and the 500 coins are just enough for the first slot.
  openWith({.level = 12, .card = 12, .currentLevel = 12, .slot = 0, .coin = 500});
  choose({"Monkey", "Hamster", "Wizard", "Stone", "Shrew", "Ice"});
  EXPECT_TRUE(usable("Play"));
  ASSERT_TRUE(press("BuySlot1"));
  ASSERT_TRUE(press("Okay"));
  // The deck was full at six. This click takes the new slot into account, raises the capacity to 7
  // and lets the card in, which also keeps Play open.
  ASSERT_TRUE(press("Snake"));
  EXPECT_EQ(deck().size(), 7u);
  EXPECT_TRUE(usable("Play"));
}

TEST_F(Deck, RemovingASlotShiftsTheRestLeftAndRewritesTheirRows) {
  // Three unlocked cards mean a capacity of three, so the three choices below fill the deck and
  // open Play.
  openWith({.level = 3, .card = 3, .currentLevel = 3});
  choose({"Monkey", "Hamster", "Wizard"});
  ASSERT_TRUE(usable("Play"));
  ASSERT_FALSE(usable("Monkey"));

  // Pressing a filled slot takes its card out. The cards behind it move up one place, which leaves
  // the third slot hidden.
  ASSERT_TRUE(press(deckSlot(0)));
  EXPECT_EQ(deck(), (std::vector<std::string>{"Hamster", "Wizard"}));
  EXPECT_FALSE(shown(deckSlot(2)));
  EXPECT_EQ(pictureOf(deckSlot(0)), "Hamster");
  EXPECT_EQ(textOf(deckSlot(1)), "150");
  EXPECT_EQ(deckRows()[0], "1|Hamster");
  EXPECT_EQ(deckRows()[1], "2|Wizard");
  // Only the removed card becomes usable again; Hamster is still in the deck and stays blocked.
  EXPECT_TRUE(usable("Monkey"));
  EXPECT_FALSE(usable("Hamster"));
  EXPECT_FALSE(usable("Play"));
  EXPECT_EQ(cards().currentCard, 2);

  // The freed card goes back in at the end, and the full deck opens Play again.
  ASSERT_TRUE(press("Monkey"));
  EXPECT_EQ(deck(), (std::vector<std::string>{"Hamster", "Wizard", "Monkey"}));
  EXPECT_EQ(deckRows()[2], "3|Monkey");
  EXPECT_TRUE(usable("Play"));
}

TEST_F(Deck, ResetEmptiesTheDeckAndFreesTheUnlockedCardsButNotABoughtOne) {
  openWith({.level = 3, .card = 3, .currentLevel = 3});
  // Entered after the screen has opened and still honoured by the press below, so the purchase is
  // looked up at the click.
  datatest::exec(desktopDatabase(), "INSERT INTO Shop (id, name, buying) VALUES (1, 'Banana', 1)");
  // The bought card takes up capacity like any other: with three places, Banana, Monkey and Wizard
  // fill the deck.
  choose({"Banana", "Monkey", "Wizard"});
  ASSERT_EQ(deck(), (std::vector<std::string>{"Banana", "Monkey", "Wizard"}));
  ASSERT_TRUE(press("Reset"));
  EXPECT_TRUE(deck().empty());
  EXPECT_EQ(cards().currentCard, 0);
  EXPECT_FALSE(usable("Play"));
  EXPECT_FALSE(usable("Reset"));
  EXPECT_TRUE(usable("Monkey"));
  EXPECT_TRUE(usable("Wizard"));
  EXPECT_FALSE(usable("Banana")) << "a bought card stays out until the screen opens again";
  // Stone was never unlocked at three cards; Reset must not enable more than the player owns.
  EXPECT_FALSE(usable("Stone"));
  EXPECT_EQ(deckRows()[0], "1|Banana") << "Reset leaves the deck rows alone";
}

TEST_F(Deck, AnUnboughtPricedCardIsOnlyRememberedForTheShop) {
  openWith({.level = 3, .card = 3, .currentLevel = 3});
  choose({"Monkey"});
  // The press goes through although the card is not owned; what it must leave alone are the deck,
  // the description and the rows.
  ASSERT_TRUE(press("Mole"));
  EXPECT_EQ(deck(), (std::vector<std::string>{"Monkey"}));
  EXPECT_EQ(textOf("Description"), GameLocalize::getPlayer("monkey_title"));
  ASSERT_TRUE(Cards::coin);
  // The coin kept in the static field has to be the one under the pressed card, compared by
  // address and not by name.
  EXPECT_EQ(&Cards::coin->gameObject(), find("Mole").findChild("Coin"));
  // One card was chosen, so only row 1 was written and row 2 still holds its earlier card.
  EXPECT_EQ(deckRows()[1], "2|Hamster");
}

TEST_F(Deck, ABoughtPricedCardGoesIntoTheDeckLikeAnyOther) {
  // This time the purchase is entered before the screen opens, so Banana's coin is already hidden
  // while the unbought Mole still shows its own.
  datatest::exec(desktopDatabase(), "INSERT INTO Shop (id, name, buying) VALUES (1, 'Banana', 1)");
  openWith({.level = 3, .card = 3, .currentLevel = 3});
  EXPECT_FALSE(find("Banana").findChild("Coin")->activeSelf());
  EXPECT_TRUE(find("Mole").findChild("Coin")->activeSelf());
  ASSERT_TRUE(press("Banana"));
  EXPECT_EQ(deck(), (std::vector<std::string>{"Banana"}));
  EXPECT_EQ(deckRows()[0], "1|Banana");
  EXPECT_FALSE(shown("SlotBoard"));
}

struct PlayCase {
  int currentLevel;
  const char* scene;
};

class PlayButton : public Deck, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayButton, OpensTheBattleSceneOfTheChosenLevelSaving) {
  // A single unlocked card makes a deck of one, so one choice is enough to open Play at any level.
  openWith({.level = 40, .card = 1, .currentLevel = GetParam().currentLevel});
  choose({"Monkey"});
  ASSERT_TRUE(press("Play"));
  EXPECT_EQ(leftFor(), (Leaving{GetParam().scene, "Save"}));
}

// Both sides of each change of scene: 16 and 17 for Ground to River, 32 and 33 for River to Sea,
// with the first and last levels as ends.
INSTANTIATE_TEST_SUITE_P(Levels, PlayButton,
                         ::testing::Values(PlayCase{1, "Ground"}, PlayCase{16, "Ground"},
                                           PlayCase{17, "River"}, PlayCase{32, "River"}, PlayCase{33, "Sea"},
                                           PlayCase{40, "Sea"}));

TEST_F(Deck, PlayWaitsForAFullDeck) {
  openWith({.level = 3, .card = 3, .currentLevel = 3});
  // Two of three cards: press() reports false for a button that cannot be used, and the scene
  // stays.
  choose({"Monkey", "Hamster"});
  EXPECT_FALSE(press("Play"));
  EXPECT_EQ(world.sceneName(), "Preview");
}

TEST_F(Deck, BackGoesToTheLevelScreenAndShopOnlySaysItIsComing) {
  openWith({.level = 3, .card = 3, .currentLevel = 3});
  ASSERT_TRUE(press("Shop"));
  EXPECT_EQ(world.sceneName(), "Preview");
  ASSERT_EQ(toast->shown.size(), 1u);
  EXPECT_EQ(toast->shown[0].message, "Comming soon");
  ASSERT_TRUE(press("Back"));
  EXPECT_EQ(leftFor(), (Leaving{"Level", "Save"}));
}

TEST_F(Deck, AFailingDeckRowWriteIsLoggedAndTheScreenCarriesOn) {
  openWith({.level = 3, .card = 3, .currentLevel = 3});
  // Dropped after the screen has opened, so that opening succeeds and only the write caused by the
  // press fails.
  datatest::exec(desktopDatabase(), "DROP TABLE Card");
  engine::LogCapture log;
  ASSERT_TRUE(press("Monkey"));
  EXPECT_EQ(deck(), (std::vector<std::string>{"Monkey"}));
  bool logged = false;
  // An rfind from position 0 matches at the start of the line only, so the words appearing further
  // along a message do not count.
  for (const auto& line : log.lines()) logged = logged || line.rfind("ERROR: ", 0) == 0;
  EXPECT_TRUE(logged);
}

}  // namespace
