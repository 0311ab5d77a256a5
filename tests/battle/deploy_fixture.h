#pragma once
// A headless deployment bar on the shared battlefield, over a fresh copy of the packaged database:
// "EventSystem" with TotalPlayer, "Board" with the gold counter, the card buttons with their cost,
// cool-down and highlight, the removal tool, pause and speed, and Button_tap wired to the cells.
//
//   struct MyTest : deploytest::DeployTest {};
//   TEST_F(MyTest, X) {
//     start(BattleSetup().withDeck({"Monkey"}).withGold(150));
//     press(0);          // the first card button
//     tapCell(20);       // a pointer-down on cell 20
//   }
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/battle_events.h"
#include "battle/button_tap.h"
#include "battle/card_image.h"
#include "battle/check_gold.h"
#include "battle/delay.h"
#include "battle/field.h"
#include "battle/gold.h"
#include "battle/total_player.h"
#include "content/battle_scene.h"
#include "content/economy_units.h"
#include "content/units.h"
#include "data/data_support.h"
#include "data/sqlite.h"
#include "platform/layers.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "services/play_services.h"
#include "support/battle_fixture.h"

namespace deploytest {

inline std::string pictureOf(const std::string& card) { return "card:" + card; }

inline int positionOf(const std::string& card) {
  const auto cards = CardCatalogue::getListCards();
  for (std::size_t j = 0; j < cards.size(); ++j)
    if (cards[j].name == card) return static_cast<int>(j);
  ADD_FAILURE() << "no card \"" << card << "\"";
  return 0;
}

inline Card catalogueCard(const std::string& card) {
  return CardCatalogue::getListCards()[static_cast<std::size_t>(positionOf(card))];
}

// A layer of that name if the table has one (the night animals have their own), else "Default".
inline std::string layerFor(const std::string& card) {
  try {
    engine::layers::index(card);
    return card;
  } catch (const std::invalid_argument&) {
    return "Default";
  }
}

// A unit with no behaviour, for testing where cards may go rather than what they do.
inline engine::TemplateRef plainUnit(const std::string& card) {
  return engine::makeTemplate(card, [card](engine::GameObject& o) {
    o.setTag("Player");
    o.setLayer(layerFor(card));
    o.addComponent<engine::Sprite>(card, 0, engine::Vec2{0.8f, 0.8f});
  });
}

struct BattleSetup {
  std::vector<std::string> deck{"Monkey"};  // deck rows 1.. (the rest of the packaged deck stays)
  int level = 8;                            // from level 7 on the bar shows 6 + slot buttons
  int slot = 2;
  int gold = 9999;
  std::vector<int> water;
  // Every card gets a unit: the game's own where it exists, a plain one otherwise. Off, cards
  // without a behaviour have none, as in the game.
  bool everyCardPlaceable = true;
  std::uint64_t seed = 1;

  BattleSetup& withDeck(std::vector<std::string> d) {
    deck = std::move(d);
    return *this;
  }
  BattleSetup& withProgress(int l, int s) {
    level = l;
    slot = s;
    return *this;
  }
  BattleSetup& withGold(int g) {
    gold = g;
    return *this;
  }
  BattleSetup& withWater(std::vector<int> w) {
    water = std::move(w);
    return *this;
  }
  BattleSetup& withBuiltUnitsOnly() {
    everyCardPlaceable = false;
    return *this;
  }
};

// The shipped bar, plus the handles of the pieces the fixture builds around it.
struct Bar : content::DeploymentBar {
  engine::Ref<TotalPlayer> total;
  engine::Ref<Gold> gold;
  engine::ObjectRef pauseBoard;
  engine::Ref<engine::Text> pauseCaption;
};

// Builds the bar into a world whose battlefield is `layout`: the game's own gold counter, pause
// board and deployment bar around a TotalPlayer of the test's choosing.
inline Bar buildBar(engine::World& world, const Battlefield& layout, const BattleSetup& s) {
  using engine::GameObject;
  GameObject& events = world.createObject("EventSystem");
  auto& total = events.addComponent<TotalPlayer>();
  for (const Card& c : CardCatalogue::getListCards()) {
    engine::TemplateRef unit = economyUnitTemplate(c.name);
    if (!unit) unit = unitTemplate(c.name);
    if (!unit && s.everyCardPlaceable) unit = plainUnit(c.name);
    total.players.push_back(unit);
    total.cardSprite.push_back(pictureOf(c.name));
  }

  const content::GoldCounterParts gold = content::buildGoldCounter(world, s.gold);
  const content::BattleBoards boards = content::buildBoards(world);
  Bar bar;
  static_cast<content::DeploymentBar&>(bar) = content::buildDeploymentBar(
      world, std::vector<engine::ObjectRef>(layout.cells.begin(), layout.cells.end()), gold.gold, &total,
      boards.pause);
  bar.total = &total;
  bar.gold = gold.gold;
  bar.pauseBoard = boards.pause.board;
  bar.pauseCaption = boards.pause.caption;
  return bar;
}

// Writes the player and the deck rows into the test's database.
inline void storeProgress(const BattleSetup& s) {
  SQLite::upLevel(s.level, s.level);
  SQLite::SetSlot(s.slot);
  for (std::size_t k = 0; k < s.deck.size(); ++k)
    SQLite::chooseCard(static_cast<int>(k) + 1, catalogueCard(s.deck[k]));
}

class DeployTest : public datatest::AppFolders {
 protected:
  void SetUp() override {
    AppFolders::SetUp();
    installPackagedDatabase();
  }

  // Builds the battle and runs its set-up and one fixed step (the buttons learn what they cost).
  void start(const BattleSetup& s = BattleSetup()) {
    storeProgress(s);
    battle = std::make_unique<battletest::BattleFixture>(s.seed, s.water);
    bar = buildBar(battle->world, battle->layout, s);
    battle->world.frame();
    battle->step();
  }

  engine::World& world() { return battle->world; }
  Button_tap& tap() { return *bar.tap; }
  engine::GameObject& cell(int p) { return battle->cell(p); }
  int gold() { return bar.gold->currentGold; }

  // A click on card button k, as the canvas delivers it (ignored while the button is unusable).
  bool press(int k) { return bar.buttons.at(static_cast<std::size_t>(k))->press(); }
  // A touch on the middle of a cell.
  bool tapCell(int p) { return world().pointerDown(field::cellCenter(p)); }
  bool selected() const { return static_cast<bool>(bar.tap->currentBlack); }
  bool coolingDown(int k) { return bar.tap->fillers.at(static_cast<std::size_t>(k))->enabled(); }

  // Something standing on a cell, made by hand: a tag and a layer are all the rules look at.
  engine::ObjectRef put(int p, const std::string& tag, const std::string& layer = "Default",
                        const std::string& name = "thing") {
    engine::GameObject& o = world().createObject(name, &cell(p), {0, 0});
    o.setTag(tag);
    o.setLayer(layer);
    return o.ref();
  }

  std::unique_ptr<battletest::BattleFixture> battle;
  Bar bar;
};

}  // namespace deploytest
