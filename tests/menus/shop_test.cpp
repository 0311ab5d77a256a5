// The level preview and its coin shop: the backgrounds by level, the deck-size markers and slot
// offers, and buying slots and priced cards with enough and with too few coins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/menu_scenes.h"
#include "data/game_localize.h"
#include "data/level_facts.h"
#include "menus/menus_support.h"
#include "menus/preview.h"
#include "platform/input.h"

namespace {

using content::names::deckMarker;
using content::names::levelPreview;
using content::names::slotOffer;
using menustest::Progress;

// Tests set the player's record, open the preview and then compare three things after each click:
// what the screen shows, what the database holds, and the coins counted as spent in PlayServices.
class Shop : public menustest::MenuTest {
 protected:
  // The record must be written before the scene opens, because the screen takes its first state
  // from it.
  void openWith(const Progress& p) {
    progress(p);
    open("Preview");
  }
  // Eight is the largest deck, six places and two bought slots, so the count also catches a marker
  // shown too many.
  int markers() {
    int n = 0;
    for (int k = 0; k < 8; ++k) n += shown(deckMarker(k)) ? 1 : 0;
    return n;
  }
  // The caption is looked up under its own board, since the other board has a child of the same
  // name.
  std::string boardText() {
    return find("SlotBoard").findChild("Caption")->getComponent<engine::Text>()->text;
  }
  std::string coinText() { return find("Coin").findChild("Text")->getComponent<engine::Text>()->text; }
};

struct BackgroundCase {
  int level;
  // The layers that must be visible; the test expects the remaining ones of its five to be hidden.
  std::vector<std::string> shown;
};

class Backgrounds : public Shop, public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(Backgrounds, FollowTheLevelGroupAndOnlyTheLevelsOwnPreviewShows) {
  // Everything is unlocked and both slots are bought, so the cases differ in the current level
  // alone.
  openWith({.level = 40, .card = 40, .currentLevel = GetParam().level, .slot = 2});
  for (const char* layer : {"Ground", "River", "Sea", "Night", "Rain"}) {
    // Worked out for all five layers, so a layer shown by mistake fails just as a missing one
    // does.
    const bool expected =
        std::find(GetParam().shown.begin(), GetParam().shown.end(), layer) != GetParam().shown.end();
    EXPECT_EQ(shown(std::string(layer) + "Background"), expected) << layer;
  }
  // Exactly one preview may show; those of all other levels have to stay hidden.
  for (int n = 1; n <= levels::kCount; ++n) EXPECT_EQ(shown(levelPreview(n)), n == GetParam().level) << n;
  EXPECT_EQ(textOf("LevelTitle"), GameLocalize::getGame("level") + " " + std::to_string(GetParam().level));
}

// Night and rain lie over the group's own background and do not replace it: level 12 shows three
// layers at once. The cases take levels from each of the groups, with and without weather.
INSTANTIATE_TEST_SUITE_P(
    Levels, Backgrounds,
    ::testing::Values(BackgroundCase{1, {"Ground"}}, BackgroundCase{8, {"Ground"}},
                      BackgroundCase{12, {"Ground", "Night", "Rain"}}, BackgroundCase{17, {"River"}},
                      BackgroundCase{28, {"River", "Night"}}, BackgroundCase{33, {"Sea"}},
                      BackgroundCase{39, {"Sea"}},
                      // The last level is a night, in its group's scene.
                      BackgroundCase{levels::kCount, {std::string(levels::kTable.back().scene), "Night"}}));

TEST_F(Shop, TheCaptionsComeFromTheGameTable) {
  openWith({.level = 12, .card = 12, .currentLevel = 12});
  EXPECT_EQ(textOf("Back"), GameLocalize::getGame("back"));
  EXPECT_EQ(textOf("Okay"), GameLocalize::getGame("okay"));
  EXPECT_EQ(textOf("EnoughOkay"), GameLocalize::getGame("okay"));
  EXPECT_EQ(textOf("Cancel"), GameLocalize::getGame("cancel"));
  EXPECT_EQ(find("EnoughBoard").findChild("Caption")->getComponent<engine::Text>()->text,
            GameLocalize::getGame("not_enough"));
}

struct SlotCase {
  int slot;
  // Six places plus the slots bought, so 6, 7 or 8.
  int markers;
  bool offer1, offer2;
};

class SlotOffers : public Shop, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SlotOffers, ShowTheDeckSizeAndTheNextSlotForSale) {
  openWith({.level = 12, .card = 12, .currentLevel = 12, .slot = GetParam().slot});
  EXPECT_EQ(markers(), GetParam().markers);
  EXPECT_EQ(shown(slotOffer(1)), GetParam().offer1);
  EXPECT_EQ(shown(slotOffer(2)), GetParam().offer2);
}

// The offers come one at a time: the second appears only when the first is bought, and with both
// bought nothing is left for sale.
INSTANTIATE_TEST_SUITE_P(Slots, SlotOffers,
                         ::testing::Values(SlotCase{0, 6, true, false}, SlotCase{1, 7, false, true},
                                           SlotCase{2, 8, false, false}));

TEST_F(Shop, BuyingTheFirstSlotWithExactlyEnoughCoins) {
  // The first slot costs 500. Having exactly that is enough and leaves 0; the next test has 499
  // and is refused.
  openWith({.level = 12, .card = 12, .currentLevel = 12, .slot = 0, .coin = 500});
  ASSERT_TRUE(press(slotOffer(1)));
  EXPECT_TRUE(shown("SlotBoard"));
  EXPECT_EQ(boardText(), GameLocalize::getGame("buy_slot"));
  ASSERT_TRUE(press("Okay"));
  EXPECT_EQ(player().coin, 0);
  EXPECT_EQ(player().slot, 1);
  // A row reads id, name and buying, with bars between them; buying is 1 once the thing is owned.
  EXPECT_EQ(shopRows(), (std::vector<std::string>{"1|Slot 1|1"}));
  // The screen is not reopened, so markers, offers and coins must be brought up to date by the
  // purchase itself.
  EXPECT_EQ(markers(), 7);
  EXPECT_FALSE(shown(slotOffer(1)));
  EXPECT_TRUE(shown(slotOffer(2)));
  EXPECT_FALSE(shown("SlotBoard"));
  EXPECT_FALSE(shown("EnoughBoard"));
  EXPECT_EQ(coinText(), "0");
  EXPECT_EQ(PlayServices::state()._spendCoin, 500);
}

TEST_F(Shop, TooFewCoinsOpenTheNotEnoughBoardAndChangeNothing) {
  openWith({.level = 12, .card = 12, .currentLevel = 12, .slot = 0, .coin = 499});
  ASSERT_TRUE(press(slotOffer(1)));
  ASSERT_TRUE(press("Okay"));
  EXPECT_TRUE(shown("EnoughBoard"));
  EXPECT_TRUE(shown("SlotBoard")) << "the offer stays open behind it";
  EXPECT_EQ(player().coin, 499);
  EXPECT_EQ(player().slot, 0);
  // A refused purchase must leave no row behind, as a row would later count in what is owned.
  EXPECT_TRUE(shopRows().empty());
  EXPECT_EQ(markers(), 6);
  EXPECT_EQ(PlayServices::state()._spendCoin, 0);
  ASSERT_TRUE(press("EnoughOkay"));
  // One click closes both boards, the notice and the offer behind it.
  EXPECT_FALSE(shown("EnoughBoard"));
  EXPECT_FALSE(shown("SlotBoard"));
}

TEST_F(Shop, TheSecondSlotCostsAThousandAndStoresTwo) {
  openWith({.level = 12, .card = 12, .currentLevel = 12, .slot = 1, .coin = 1200});
  // The first slot's purchase is put in by hand to match slot 1 in the record, so the second
  // purchase has to be added after it under id 2.
  datatest::exec(desktopDatabase(), "INSERT INTO Shop (id, name, buying) VALUES (1, 'Slot 1', 1)");
  ASSERT_TRUE(press(slotOffer(2)));
  ASSERT_TRUE(press("Okay"));
  EXPECT_EQ(player().slot, 2);
  // 1200 less the price of 1000.
  EXPECT_EQ(player().coin, 200);
  EXPECT_EQ(shopRows(), (std::vector<std::string>{"1|Slot 1|1", "2|Slot 2|1"}));
  EXPECT_EQ(markers(), 8);
  EXPECT_FALSE(shown(slotOffer(2)));
  EXPECT_FALSE(shown(slotOffer(1)));
}

TEST_F(Shop, CancelClosesTheBoardWithoutBuying) {
  // There are plenty of coins, so it is Cancel alone that prevents the purchase.
  openWith({.level = 12, .card = 12, .currentLevel = 12, .slot = 0, .coin = 5000});
  ASSERT_TRUE(press(slotOffer(1)));
  ASSERT_TRUE(press("Cancel"));
  EXPECT_FALSE(shown("SlotBoard"));
  EXPECT_EQ(player().coin, 5000);
  EXPECT_EQ(player().slot, 0);
  EXPECT_TRUE(shopRows().empty());
}

TEST_F(Shop, BuyingAPricedCardChargesItsPriceAndTakesItsBadgeAway) {
  openWith({.level = 12, .card = 12, .currentLevel = 12, .slot = 2, .coin = 1600});
  // A card that still has a price opens the same board as a slot offer instead of going into the
  // deck.
  ASSERT_TRUE(press("FourHands"));
  EXPECT_TRUE(shown("SlotBoard"));
  EXPECT_EQ(boardText(), GameLocalize::getGame("buy_for") + " 1500");
  ASSERT_TRUE(press("Okay"));
  EXPECT_EQ(player().coin, 100);
  EXPECT_EQ(shopRows(), (std::vector<std::string>{"1|FourHands|1"}));
  // Asks for the badge's own switch and not whether it can be seen, so a hidden parent could not
  // make this pass. The Mole's badge must stay, as only the bought card loses its own.
  EXPECT_FALSE(find("FourHands").findChild("Coin")->activeSelf());
  EXPECT_TRUE(find("Mole").findChild("Coin")->activeSelf());
  EXPECT_EQ(coinText(), "100");
  EXPECT_EQ(PlayServices::state()._spendCoin, 1500);

  // Bought: the same click now puts it in the deck and offers nothing.
  ASSERT_TRUE(press("FourHands"));
  EXPECT_FALSE(shown("SlotBoard"));
  // The rows are ordered by id, so the card took the first place in the deck.
  EXPECT_EQ(deckRows()[0], "1|FourHands");
}

TEST_F(Shop, APricedCardWithTooFewCoinsStaysUnbought) {
  // One coin short of the Mole's price of 500.
  openWith({.level = 12, .card = 12, .currentLevel = 12, .slot = 2, .coin = 499});
  ASSERT_TRUE(press("Mole"));
  EXPECT_EQ(boardText(), GameLocalize::getGame("buy_for") + " 500");
  ASSERT_TRUE(press("Okay"));
  EXPECT_TRUE(shown("EnoughBoard"));
  EXPECT_EQ(player().coin, 499);
  EXPECT_TRUE(shopRows().empty());
  EXPECT_TRUE(find("Mole").findChild("Coin")->activeSelf());
}

TEST_F(Shop, ABoughtRowThatWasNotSetIsSetRatherThanAdded) {
  // The row is there before the screen opens but says 0, so the card must still count as unbought
  // and keep its badge.
  datatest::exec(desktopDatabase(), "INSERT INTO Shop (id, name, buying) VALUES (1, 'Banana', 0)");
  openWith({.level = 12, .card = 12, .currentLevel = 12, .slot = 2, .coin = 2000});
  EXPECT_TRUE(find("Banana").findChild("Coin")->activeSelf());
  ASSERT_TRUE(press("Banana"));
  ASSERT_TRUE(press("Okay"));
  // Still one row under id 1: adding a second would leave two rows for the same card. The coins go
  // from 2000 to 500, a price of 1500.
  EXPECT_EQ(shopRows(), (std::vector<std::string>{"1|Banana|1"}));
  EXPECT_EQ(player().coin, 500);
}

TEST_F(Shop, CardsUnlockedByProgressAndOwnedCardsAreNeverOffered) {
  // The Banana is owned through this row, while the Yeti and the Monkey come with progress.
  datatest::exec(desktopDatabase(), "INSERT INTO Shop (id, name, buying) VALUES (1, 'Banana', 1)");
  openWith({.level = 40, .card = 40, .currentLevel = 40, .slot = 2, .coin = 9000});
  for (const char* name : {"Yeti", "Monkey", "Banana"}) {
    // The clicks are taken, so the missing board is the handler's decision and not the effect of a
    // dead button.
    ASSERT_TRUE(press(name));
    EXPECT_FALSE(shown("SlotBoard")) << name;
  }
  // A locked card is not even pressable, and its handler would not offer it either.
  openWith({.level = 3, .card = 3, .currentLevel = 3, .slot = 0, .coin = 9000});
  // Calls the handler directly, past the button that would refuse the click, so the handler's own
  // check of the lock is what is tested. There are enough coins for any price seen here.
  find("PreviewScreen").getComponent<Preview>()->OnBuyCard(39);
  EXPECT_FALSE(shown("SlotBoard"));
  EXPECT_EQ(player().coin, 9000);
}

TEST_F(Shop, AnOpenBoardKeepsClicksFromTheScreenBelowIt) {
  openWith({.level = 12, .card = 12, .currentLevel = 12, .slot = 0, .coin = 10});
  ASSERT_TRUE(press(slotOffer(1)));
  // A click where the Monkey's button lies, through the canvas as a mouse would give it.
  const engine::Vec2 monkey = find("Monkey").position();
  // This goes by position, so whatever lies on top there gets the click. The press() helper would
  // hand it to the named button directly and prove nothing about the board covering it.
  engine::press(world, monkey, {0, 0});
  world.frame();
  EXPECT_FALSE(shown(content::names::deckSlot(0)));
  EXPECT_TRUE(shown("SlotBoard"));
  ASSERT_TRUE(press("Cancel"));
  // The same point works once the board is gone, which shows that the first click was aimed
  // correctly and that the board stopped it.
  engine::press(world, monkey, {0, 0});
  world.frame();
  EXPECT_TRUE(shown(content::names::deckSlot(0)));
}

TEST_F(Shop, EscapeClosesTheTopmostBoardBeforeItLeavesTheScreen) {
  // Ten coins are too few for the slot, so accepting the offer leads to the second board.
  openWith({.level = 12, .card = 12, .currentLevel = 12, .slot = 0, .coin = 10});
  ASSERT_TRUE(press(slotOffer(1)));
  // Return accepts the open offer just as a click on Okay does.
  ASSERT_TRUE(engine::pressKey(world, "Return"));
  world.frame();
  ASSERT_TRUE(shown("EnoughBoard"));
  // With two boards open, the first Escape closes both and stays on Preview; only the next one
  // leaves for the level screen, saving on the way.
  EXPECT_TRUE(engine::pressKey(world, "Escape"));
  world.frame();
  EXPECT_FALSE(shown("EnoughBoard"));
  EXPECT_FALSE(shown("SlotBoard"));
  EXPECT_EQ(world.sceneName(), "Preview");
  EXPECT_TRUE(engine::pressKey(world, "Escape"));
  world.frame();
  EXPECT_EQ(leftFor(), (menustest::Leaving{"Level", "Save"}));
}

}  // namespace
