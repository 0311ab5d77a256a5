// The bar itself: which buttons show, what they show and cost, selecting and deselecting, and the
// removal tool.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "data/game_localize.h"
#include "deploy_fixture.h"

namespace {

using deploytest::BattleSetup;
using deploytest::DeployTest;

// Runs the deployment bar on a headless battlefield and checks its visible state after simulated
// presses. Each test writes progress, deck and gold through BattleSetup, lets start() build the
// battle and run one frame and one step, then presses buttons or touches cells. A card press sets
// the selection in Button_tap, and the next touch on a cell consumes it whether or not the card is
// placed. The removal tool shares that press path, so card and tool are tested as mutually
// exclusive. Changes to gold and removals of objects are read only after a further step.
struct ShownCase {
  int level;
  int slot;
  int buttons;
};

class ButtonsShown : public DeployTest, public ::testing::WithParamInterface<ShownCase> {};

// The early levels show one button per level; from level 7 on, six plus the bought slots.
TEST_P(ButtonsShown, ByLevelAndSlots) {
  const ShownCase& c = GetParam();
  start(BattleSetup().withProgress(c.level, c.slot));
  // The count is needed beside the per-button check: the loop runs over the buttons that exist, so
  // a bar with too few of them would pass the loop and fail only here.
  int active = 0;
  for (std::size_t k = 0; k < bar.buttons.size(); ++k) {
    const bool on = bar.buttons[k]->gameObject().activeSelf();
    EXPECT_EQ(on, static_cast<int>(k) < c.buttons) << "button " << k;
    active += on ? 1 : 0;
  }
  EXPECT_EQ(active, c.buttons);
}

// Level 6 with 2 slots still shows 6 because slots do not count yet, while level 7 with 1 slot
// shows 6 + 1 = 7. Eight is the whole bar.
INSTANTIATE_TEST_SUITE_P(Progress, ButtonsShown,
                         ::testing::Values(ShownCase{1, 0, 1}, ShownCase{3, 0, 3}, ShownCase{6, 2, 6},
                                           ShownCase{7, 0, 6}, ShownCase{7, 1, 7}, ShownCase{9, 2, 8},
                                           ShownCase{40, 0, 6},
                                           // A damaged save's slot count fills the bar, never wraps it empty.
                                           ShownCase{40, std::numeric_limits<int>::max(), 8}));

// Only rows 1 to 3 are written here; the remaining five come from the packaged deck, and their
// pictures and costs are compared as well.
TEST_F(DeployTest, ButtonsShowTheDecksPicturesAndCosts) {
  start(BattleSetup().withDeck({"Owl", "Frog", "Banana"}));
  const std::vector<Card> deck = SQLite::getCard();
  // Stops the test before the loop uses the deck's size to index the buttons and checks.
  ASSERT_EQ(deck.size(), 8u);
  for (std::size_t k = 0; k < deck.size(); ++k) {
    const auto& button = bar.buttons[k]->gameObject();
    EXPECT_EQ(button.getComponent<engine::Image>()->picture, deploytest::pictureOf(deck[k].name)) << k;
    EXPECT_EQ(button.getComponentInChildren<engine::Text>(true)->text, std::to_string(deck[k].gold)) << k;
    EXPECT_EQ(bar.checks[k]->cardGold, deck[k].gold) << k;
  }
  // The loop compares the bar with the database it was filled from. These fixed costs of Owl, Frog
  // and Banana also catch a wrong value that both sides share.
  EXPECT_EQ(bar.checks[0]->cardGold, 75);
  EXPECT_EQ(bar.checks[1]->cardGold, 0);
  EXPECT_EQ(bar.checks[2]->cardGold, 225);
}

TEST_F(DeployTest, PauseBoardIsCaptionedAndTimeRunsAtOne) {
  start();
  EXPECT_EQ(bar.pauseCaption->text, GameLocalize::getGame("pause"));
  // Two missing captions would compare equal above, so the text must also be non-empty.
  EXPECT_FALSE(bar.pauseCaption->text.empty());
  EXPECT_EQ(world().timeScale(), 1.0f);
}

struct GoldCase {
  int gold;
  bool usable;
};

class CardAffordable : public DeployTest, public ::testing::WithParamInterface<GoldCase> {};

// A card costing 100 ("Monkey") is usable from 100 gold on; the check follows the gold every step.
TEST_P(CardAffordable, ButtonUsableExactlyWhenTheGoldPays) {
  start(BattleSetup().withDeck({"Monkey"}).withGold(GetParam().gold));
  EXPECT_EQ(bar.buttons[0]->interactable, GetParam().usable);
  // press() reports whether the button took the click. With 99 gold it returns false and nothing
  // becomes selected; with 100 it returns true and the card is selected.
  EXPECT_EQ(press(0), GetParam().usable);
  EXPECT_EQ(selected(), GetParam().usable);

  // Moves the gold to the other side of the price, so that a button that was usable becomes
  // unusable and the reverse. The value is written straight to the counter, and the button follows
  // at the next step.
  bar.gold->currentGold = GetParam().usable ? 99 : 100;
  battle->step();
  EXPECT_EQ(bar.buttons[0]->interactable, !GetParam().usable);
}

// 99 and 100 are the two sides of the price, which shows that having exactly the cost is enough.
INSTANTIATE_TEST_SUITE_P(Gold, CardAffordable,
                         ::testing::Values(GoldCase{0, false}, GoldCase{99, false}, GoldCase{100, true},
                                           GoldCase{101, true}));

// A cost of 0 against 0 gold: the comparison must include equality, or a free card could not be
// played by a player without gold.
TEST_F(DeployTest, FreeCardIsUsableWithNoGold) {
  start(BattleSetup().withDeck({"Frog"}).withGold(0));
  EXPECT_TRUE(bar.buttons[0]->interactable);
}

TEST_F(DeployTest, PressingACardSelectsItAndAgainDeselectsIt) {
  start(BattleSetup().withDeck({"Monkey", "Hamster"}));
  ASSERT_TRUE(press(0));
  EXPECT_EQ(tap().currentBlack, bar.blacks[0]);
  EXPECT_TRUE(bar.blacks[0]->activeSelf());
  EXPECT_EQ(bar.total->currentSprite, deploytest::pictureOf("Monkey"));
  EXPECT_EQ(tap().currentPosition, 0);

  press(1);  // another card takes over the selection
  EXPECT_EQ(tap().currentBlack, bar.blacks[1]);
  EXPECT_FALSE(bar.blacks[0]->activeSelf());
  EXPECT_TRUE(bar.blacks[1]->activeSelf());
  EXPECT_EQ(bar.total->currentSprite, deploytest::pictureOf("Hamster"));

  press(1);  // the same card again
  EXPECT_FALSE(selected());
  EXPECT_FALSE(bar.blacks[1]->activeSelf());

  tapCell(22);
  EXPECT_TRUE(cell(22).children().empty()) << "nothing is selected any more";
}

// With 1000 gold a second Monkey would be affordable, so the empty cell 21 can only come from the
// spent selection.
TEST_F(DeployTest, PlacedCardIsPlacedOnceAndItsButtonCoolsDown) {
  start(BattleSetup().withDeck({"Monkey"}).withGold(1000));
  press(0);
  tapCell(20);
  tapCell(21);
  EXPECT_EQ(cell(20).children().size(), 1u);
  EXPECT_TRUE(cell(21).children().empty()) << "the selection is spent on the first cell";
  // The condition accepts either outcome of the click itself, refused or delivered without effect;
  // what must not happen is a press that leaves the card selected.
  EXPECT_FALSE(press(0) && selected()) << "a cooling button ignores presses";
  EXPECT_FALSE(selected());
}

TEST_F(DeployTest, RefusedPlacementSpendsTheSelection) {
  start(BattleSetup().withDeck({"Monkey"}));
  // A plain unit on cell 20 makes it refuse the Monkey. Cell 21 stays free, so the later touch
  // there fails only because nothing is selected.
  put(20, "Player");
  press(0);
  tapCell(20);
  EXPECT_FALSE(selected());
  EXPECT_FALSE(bar.blacks[0]->activeSelf());
  tapCell(21);
  EXPECT_TRUE(cell(21).children().empty()) << "the card must be selected again";
}

TEST_F(DeployTest, ToolAndCardExcludeEachOther) {
  start(BattleSetup().withDeck({"Monkey"}));
  press(0);
  ASSERT_TRUE(bar.trumpetButton->press());
  EXPECT_TRUE(tap().trumpet);
  EXPECT_TRUE(bar.trumpetBlack->activeSelf());
  EXPECT_FALSE(selected()) << "arming the tool deselects the card";
  EXPECT_FALSE(bar.blacks[0]->activeSelf());

  press(0);
  EXPECT_TRUE(selected());
  EXPECT_FALSE(tap().trumpet) << "selecting a card disarms the tool";
  EXPECT_FALSE(bar.trumpetBlack->activeSelf());

  press(0);  // deselect, then arm and disarm by the tool's own button
  bar.trumpetButton->press();
  bar.trumpetButton->press();
  EXPECT_FALSE(tap().trumpet);
  EXPECT_FALSE(bar.trumpetBlack->activeSelf());
}

// The removal tool: which of the things on a cell goes (by index, -1 for none).
struct RemovalCase {
  // Becomes the suffix of the test's name, so it must be unique in the table and made of letters
  // and digits.
  const char* name;
  std::vector<std::pair<const char*, const char*>> on;  // tag, layer
  // Indexes `on`, which is also the order in which the things are put on the cell.
  int removed;
};

class RemovalTool : public DeployTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalTool, RemovesWhatTheCellAllows) {
  const RemovalCase& c = GetParam();
  start(BattleSetup().withGold(300));
  std::vector<engine::ObjectRef> things;
  // Things are added in table order, oldest first, and their references are kept so that each one
  // can be checked after the tool was used.
  for (const auto& [tag, layer] : c.on) things.push_back(put(7, tag, layer));

  bar.trumpetButton->press();
  tapCell(7);
  EXPECT_FALSE(tap().trumpet) << "one use disarms the tool";
  EXPECT_FALSE(bar.trumpetBlack->activeSelf());
  // The removed object is gone only after this step; before it, its reference may still be valid.
  battle->step();
  // A reference turns false once its object is destroyed. For UnitBehindAWall, removed is 1, so
  // things[0], the wall, must survive and things[1], the unit, must not. With -1 no index matches
  // and everything must survive.
  for (std::size_t i = 0; i < things.size(); ++i)
    EXPECT_EQ(static_cast<bool>(things[i]), static_cast<int>(i) != c.removed) << "thing " << i;
  EXPECT_EQ(gold(), 300) << "no gold is returned";
}

// The wall and unit pair appears in both orders, and the unit goes each time, so the choice
// follows the layer and not the age. A wall or death object goes when it is alone, but three
// things without a unit lose nothing.
INSTANTIATE_TEST_SUITE_P(
    Cells, RemovalTool,
    ::testing::Values(
        RemovalCase{"LoneUnit", {{"Player", "Default"}}, 0},
        RemovalCase{"UnitBehindAWall", {{"Player", "Wall"}, {"Player", "Default"}}, 1},
        RemovalCase{"WallInFrontOfAUnit", {{"Player", "Default"}, {"Player", "Wall"}}, 0},
        RemovalCase{"UnitOnARaft", {{"Raft", "Raft"}, {"Player", "Default"}}, 1},
        RemovalCase{"LonePuddle", {{"Puddle", "Default"}}, -1},
        RemovalCase{"LoneMug", {{"Mug", "Default"}}, -1},
        RemovalCase{"DeathObjectOnAPuddle", {{"Puddle", "Default"}, {"Dead", "Default"}}, -1},
        RemovalCase{"DeathObjectBehindAWall", {{"Player", "Wall"}, {"Dead", "Default"}}, 1},
        RemovalCase{"LoneWall", {{"Player", "Wall"}}, 0},
        RemovalCase{"LoneDeathObject", {{"Dead", "Default"}}, 0},
        RemovalCase{"ThreeWithoutAUnit", {{"Player", "Wall"}, {"Dead", "Default"}, {"Dead", "Default"}}, -1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(DeployTest, ToolOnAnEmptyCellJustDisarms) {
  start();
  bar.trumpetButton->press();
  tapCell(30);
  EXPECT_FALSE(tap().trumpet);
  EXPECT_TRUE(cell(30).children().empty());
}

TEST_F(DeployTest, PressOnACellWithNothingArmedDoesNothing) {
  start();
  // The unit is one the armed tool would remove, so its survival shows that an unarmed touch has
  // no effect.
  const engine::ObjectRef unit = put(9, "Player");
  tapCell(9);
  battle->step();
  EXPECT_TRUE(unit);
  EXPECT_EQ(gold(), 9999);
}

// A press lands on the cell even when a unit stands on it: units do not take presses.
TEST_F(DeployTest, PressThroughAUnitReachesItsCell) {
  // A wall may join a unit on its cell, so the cell's child count can show whether the press
  // arrived.
  start(BattleSetup().withDeck({"Wall"}));
  press(0);
  const engine::ObjectRef monkey = put(11, "Player");
  // Objects made by put() have no sprite or collider. These give the unit a body over the middle
  // of the cell, exactly where tapCell() touches.
  monkey->addComponent<engine::Sprite>("Monkey", 20);
  monkey->addComponent<engine::BoxCollider>(engine::Vec2{0.8f, 0.8f}, true);
  battle->step();
  ASSERT_TRUE(tapCell(11));
  EXPECT_EQ(cell(11).children().size(), 2u);
}

}  // namespace
