/*
 * Fills the level preview from the player's database row and runs its purchases in two steps. An
 * offer, for a slot or a card, stores price and action and opens the confirmation board; addSlot
 * then acts on those stored fields, so an offer has to come first. The player is read again at
 * each step instead of trusting the copy held here, and UpdateSlot brings the markers and slot
 * offers up to date after a purchase. The handlers that read tables catch exceptions and log them,
 * so a failed read does not leave the screen.
 */
#include "menus/preview.h"

#include <exception>
#include <string>

#include "data/card_catalogue.h"
#include "data/content.h"
#include "data/game_localize.h"
#include "data/level_facts.h"
#include "data/screen_text.h"
#include "data/sqlite.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "services/play_services.h"

namespace {

void show(const engine::ObjectRef& object, bool on) {
  if (engine::GameObject* o = object.get()) o->setActive(on);
}

void setText(const engine::Ref<engine::Text>& text, std::string value) {
  if (engine::Text* t = text.get()) t->text = std::move(value);
}

// Owned means a shop row of this name with buying set; a name without a row counts as not owned.
bool owned(const std::string& name) {
  for (const Shop& row : SQLite::getShop())
    if (row.name == name && row.buying) return true;
  return false;
}

}  // namespace

Player Preview::readPlayer() {
  const auto players = SQLite::getPlayer();
  // front() on an empty list is undefined behaviour, so an empty table becomes an exception that
  // the public methods catch and log.
  if (players.empty()) throw SQLiteError("the Player table is empty");
  return players.front();
}

void Preview::onCreate() {
  try {
    player = readPlayer();
    const int lv = player.currentLevel;
    // The backdrop of the level's battle scene, with its night and rain; a number that is no level
    // shows the nearest level's.
    const LevelFacts& facts = levels::nearest(lv);
    show(facts.scene == "River" ? river : facts.scene == "Sea" ? sea : ground, true);
    if (facts.night) show(night, true);
    if (levels::rains(facts.level)) show(rain, true);
    UpdateSlot();
    setText(back, GameLocalize::getGame(GameLocalize::KeyBack));
    setText(level, GameLocalize::getGame(GameLocalize::KeyLevel) + " " + std::to_string(lv));
    setText(cancel, GameLocalize::getGame(GameLocalize::KeyCancel));
    setText(okay, GameLocalize::getGame(GameLocalize::KeyOkay));
    setText(okay2, GameLocalize::getGame(GameLocalize::KeyOkay));
    setText(not_enough, GameLocalize::getGame(GameLocalize::KeyNotEnough));
    // Level 3 shows previews[2]. Testing lv >= 1 first keeps a negative number from becoming a
    // huge index in the cast. Unlike the backdrop, a level outside the list gets no picture.
    if (lv >= 1 && static_cast<std::size_t>(lv) <= previews.size())
      show(previews[static_cast<std::size_t>(lv - 1)], true);
  } catch (const std::exception& e) {
    engine::log(std::string("Preview: ") + e.what());
  }
}

void Preview::UpdateSlot() {
  player = readPlayer();
  // Six markers plus one per bought slot: slot 0 lights 0 to 5, slot 2 lights 0 to 7. Markers are
  // only switched on here, and a shorter list ends the loop early.
  for (int k = 0; k <= player.slot + 5 && static_cast<std::size_t>(k) < previewCards.size(); ++k)
    show(previewCards[static_cast<std::size_t>(k)], true);
  // The second slot is offered only after the first is bought.
  switch (player.slot) {
    case 0: show(slot1, true); break;
    case 1:
      show(slot1, false);
      show(slot2, true);
      break;
    case 2: show(slot2, false); break;
    default: break;
  }
}

void Preview::OnShowSlotBoard(int slot) {
  // The caption is fetched before any field changes, so a failure leaves the pending offer as it
  // was and the board closed.
  try {
    setText(buy_slot, GameLocalize::getGame(GameLocalize::KeyBuySlot));
  } catch (const std::exception& e) {
    engine::log(std::string("Preview: ") + e.what());
    return;
  }
  currentSlot = slot;
  if (slot == 1) {
    price = FirstSlotPrice;
    action = Slot1;
  } else if (slot == 2) {
    price = SecondSlotPrice;
    action = Slot2;
  }
  // showDetail reads price, so this call has to follow the choice above.
  showDetail(ScreenText::getOr(ScreenText::KeyDeckSlot, "Deck slot"));
  show(slotBoard, true);
}

void Preview::showDetail(const std::string& what) {
  engine::Text* t = detail.get();
  if (!t) return;
  int coins = 0;
  try {
    coins = readPlayer().coin;
  } catch (const std::exception& e) {
    engine::log(std::string("Preview: ") + e.what());
  }
  std::string text =
      what + ": " +
      ScreenText::fill(ScreenText::getOr(ScreenText::KeyPrice, "Price: {0} coins"), std::to_string(price));
  // The same limit as in addSlot: holding exactly the price is enough.
  const bool short_ = coins < price;
  if (short_) {
    std::string line = ScreenText::getOr(ScreenText::KeyNotEnoughCoins, "Not enough coins: {0} of {1}");
    line = ScreenText::fill(line, std::to_string(coins));
    // The second placeholder is replaced here; with a price of 500, {1} becomes 500. A translation
    // without it is left as it is.
    if (const auto at = line.find("{1}"); at != std::string::npos) line.replace(at, 3, std::to_string(price));
    text += "\n" + line;
  }
  t->text = text;
  t->color = short_ ? engine::Color{0.75f, 0.12f, 0.08f, 1} : engine::Color{0.2f, 0.15f, 0.1f, 1};
}

void Preview::OnBuyCard(int id) {
  if (id < 0 || id >= CardCatalogue::TotalCards) return;
  try {
    const Card card = CardCatalogue::getListCards()[static_cast<std::size_t>(id)];
    // Cards unlocked by progress are not sold, and a card is bought once.
    if (id < CardCatalogue::FirstPricedCard || owned(card.name)) return;
    price = card.price;
    action = card.name;
    setText(buy_slot, GameLocalize::getGame(GameLocalize::KeyBuyFor) + " " + std::to_string(price));
    std::string title = card.name;
    if (static_cast<std::size_t>(id) < Content::DescriptionKeys.size())
      title = Content(Content::DescriptionKeys[static_cast<std::size_t>(id)]).title;
    showDetail(title);
    show(slotBoard, true);
  } catch (const std::exception& e) {
    engine::log(std::string("Preview: ") + e.what());
  }
}

void Preview::addSlot() {
  try {
    player = readPlayer();
    // With 700 coins a price of 500 leaves 200 and the purchase goes on; a price of 1000 gives
    // -300 and returns before anything is written.
    currentCoin = player.coin - price;
    if (currentCoin < 0) {
      show(enoughBoard, true);
      return;
    }
    // A slot purchase also stores the new slot number, which UpdateSlot reads back below; a card
    // needs only its shop row.
    if (action == Slot1 || action == Slot2) {
      SQLite::buyItem(action);
      SQLite::SetSlot(currentSlot);
    } else {
      SQLite::buyItem(action);
      // The badge on the deck screen goes once the card is the player's.
      if (engine::Image* badge = Cards::coin.get()) badge->gameObject().setActive(!owned(action));
    }
    PlayServices::addSpendCoin(price);
    SQLite::AddCoin(-price);
    if (Coin* counter = coin.get()) counter->UpdateCoin();
    show(slotBoard, false);
    show(enoughBoard, false);
    UpdateSlot();
  } catch (const std::exception& e) {
    engine::log(std::string("Preview: ") + e.what());
  }
}

void Preview::OnCloseBoard() {
  show(slotBoard, false);
  show(enoughBoard, false);
}
