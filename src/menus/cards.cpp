/*
 * Keeps the deck slots, the card buttons and the stored deck rows in step. Creation reads the
 * player, the descriptions and the catalogue and prepares the buttons; a click then fills the slot
 * at currentCard, writes its row and disables the button. Removing closes the gap by shifting
 * later slots left, and Reset empties the deck on screen. Play saves the card names in the
 * settings before leaving, and the last-deck button replays them through the ordinary click path,
 * so the same capacity and ownership checks apply. Database errors end the operation with a log
 * entry.
 */
#include "menus/cards.h"

#include <exception>
#include <string>

#include "data/card_catalogue.h"
#include "data/level_facts.h"
#include "data/sqlite.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "services/loading.h"
#include "services/play_services.h"

namespace {

// Null for an index outside the list as well as for an empty reference, so callers need one test
// only.
template <class T>
T* at(const std::vector<engine::Ref<T>>& list, int k) {
  if (k < 0 || static_cast<std::size_t>(k) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(k)].get();
}

engine::GameObject* at(const std::vector<engine::ObjectRef>& list, int k) {
  if (k < 0 || static_cast<std::size_t>(k) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(k)].get();
}

void setUsable(const engine::Ref<engine::Button>& button, bool usable) {
  if (engine::Button* b = button.get()) b->interactable = usable;
}

Player firstPlayer() {
  const auto players = SQLite::getPlayer();
  if (players.empty()) throw SQLiteError("the Player table is empty");
  return players.front();
}

// A shop row counts only with `buying` set; a card with no row at all is not owned. The table is
// read anew on every call, so a purchase shows at once.
bool owned(const std::string& name) {
  for (const Shop& row : SQLite::getShop())
    if (row.name == name && row.buying) return true;
  return false;
}

engine::GameObject* badgeOf(const engine::Button* button) {
  return button ? button->gameObject().findChild("Coin") : nullptr;
}

}  // namespace

Cards::~Cards() {
  // The badge belongs to this screen's world; nothing may reach it once the screen is gone.
  coin.reset();
}

void Cards::onCreate() {
  // The reference is static and outlives a screen, so a badge left from an earlier one is dropped
  // before anything else.
  coin.reset();
  try {
    player = firstPlayer();
    listContent = Content::getContents();
    // Enables the first player.card buttons: with card 4 these are positions 0 to 3. The others
    // keep the state the scene gave them.
    for (int p = 0; p < player.card && static_cast<std::size_t>(p) < buttons.size(); ++p)
      setUsable(buttons[static_cast<std::size_t>(p)], true);
    const std::vector<Card> catalogue = CardCatalogue::getListCards();
    for (int p = 0; p < TotalCards && static_cast<std::size_t>(p) < buttons.size(); ++p) {
      engine::Button* b = at(buttons, p);
      if (!b) continue;
      images.push_back(b->getComponent<engine::Image>());
      // The cost text is kept in `texts` too, because a click copies it from there into the deck
      // slot.
      engine::Text* cost = b->gameObject().getComponentInChildren<engine::Text>(true);
      if (cost) cost->text = std::to_string(catalogue[static_cast<std::size_t>(p)].gold);
      texts.push_back(cost);
      if (p >= CardCatalogue::FirstPricedCard)
        if (engine::GameObject* badge = badgeOf(b))
          badge->setActive(!owned(catalogue[static_cast<std::size_t>(p)].name));
    }
    // Shows the first card's description until a card is clicked.
    showDescription(0);
  } catch (const std::exception& e) {
    engine::log(std::string("Cards: ") + e.what());
  }
}

void Cards::showDescription(int id) {
  if (id < 0 || static_cast<std::size_t>(id) >= listContent.size()) return;
  if (engine::Text* t = title.get()) t->text = listContent[static_cast<std::size_t>(id)].title;
  if (engine::Text* t = content.get()) t->text = listContent[static_cast<std::size_t>(id)].content;
}

// Adds a card to the deck, or only remembers its badge when it is priced and not owned. `id` is
// the catalogue position. Nothing changes in the deck when it is full.
void Cards::onCardsClick(int id) {
  if (id < 0 || id >= TotalCards) return;
  try {
    const std::vector<Card> catalogue = CardCatalogue::getListCards();
    const Card& clicked = catalogue[static_cast<std::size_t>(id)];
    // A priced card that is not bought yet goes to the shop instead; its badge is what the shop
    // hides once it is bought.
    if (id >= CardCatalogue::FirstPricedCard && !owned(clicked.name)) {
      engine::GameObject* badge = badgeOf(at(buttons, id));
      coin = badge ? badge->getComponent<engine::Image>() : nullptr;
      return;
    }
    // Read again so that the capacity below uses the current number of cards and slots.
    player = firstPlayer();
    showDescription(id);
    // With 4 unlocked cards the capacity is 4; with 8 cards and 1 bought slot it is 7.
    maxCard = capacity(player);

    const Card* entry = nullptr;
    for (const Card& c : catalogue)
      if (c.number == id + 1) {
        entry = &c;
        break;
      }
    if (!entry || currentCard >= maxCard) return;
    // currentCard is both the count of filled slots and the index of the next free one, as slots
    // fill without gaps.
    engine::GameObject* slot = at(chooseCards, currentCard);
    if (!slot) return;
    slot->setActive(true);
    if (auto* choose = slot->getComponent<ChooseCard>()) choose->card = *entry;
    if (auto* picture = slot->getComponent<engine::Image>())
      if (const engine::Image* from = at(images, id)) picture->picture = from->picture;
    if (auto* text = slot->getComponentInChildren<engine::Text>(true))
      if (const engine::Text* from = at(texts, id)) text->text = from->text;
    ++currentCard;
    // Deck rows are 1-based: the slot just filled is row currentCard.
    SQLite::chooseCard(currentCard, *entry);
    setUsable(reset, true);
    // A card in the deck cannot be clicked again until it is removed or the deck is reset.
    if (engine::Button* b = at(buttons, id)) b->interactable = false;
    if (currentCard == maxCard) setUsable(play, true);
  } catch (const std::exception& e) {
    engine::log(std::string("Cards: ") + e.what());
  }
}

// Takes the card at slot `index` out: its button becomes usable, later slots move one to the left,
// and the last filled slot is hidden.
void Cards::onCardRemove(int index) {
  engine::GameObject* removed = at(chooseCards, index);
  if (!removed) return;
  // The card's own button is the one with the slot's picture.
  if (const auto* picture = removed->getComponent<engine::Image>()) {
    // Must run before the shift below, which overwrites this slot's picture with its neighbour's.
    for (const auto& ref : buttons)
      if (engine::Button* b = ref.get())
        if (const auto* img = b->getComponent<engine::Image>(); img && img->picture == picture->picture)
          b->interactable = true;
  }
  // The count before removal limits which rows are written; it drops only after the shift.
  const int before = currentCard;
  // Removing slot 1 of A, B, C copies C into slot 1, giving A, C. Going upwards matters, since
  // each slot has to be read before it is overwritten.
  for (int j = index; j + 1 < static_cast<int>(chooseCards.size()); ++j) {
    engine::GameObject* to = at(chooseCards, j);
    engine::GameObject* from = at(chooseCards, j + 1);
    if (!to || !from) continue;
    auto* toImage = to->getComponent<engine::Image>();
    auto* fromImage = from->getComponent<engine::Image>();
    if (toImage && fromImage) toImage->picture = fromImage->picture;
    auto* toText = to->getComponentInChildren<engine::Text>(true);
    auto* fromText = from->getComponentInChildren<engine::Text>(true);
    if (toText && fromText) toText->text = fromText->text;
    auto* toCard = to->getComponent<ChooseCard>();
    auto* fromCard = from->getComponent<ChooseCard>();
    if (!toCard || !fromCard) continue;
    toCard->card = fromCard->card;
    if (toCard->card && j < before) SQLite::chooseCard(j + 1, *toCard->card);
  }
  if (currentCard > 0) {
    // Lowered first, so that it is the index of the slot to hide: from 3 to 2 hides slot 2, the
    // third.
    --currentCard;
    if (engine::GameObject* last = at(chooseCards, currentCard)) last->setActive(false);
    // One card short of full, the deck cannot be played.
    setUsable(play, false);
  }
}

// Hides the slots and resets the count without touching the deck rows; the next clicks overwrite
// these from row 1 on.
void Cards::onResetClick() {
  currentCard = 0;
  for (const auto& slot : chooseCards)
    if (engine::GameObject* s = slot.get()) s->setActive(false);
  setUsable(play, false);
  setUsable(reset, false);
  for (int p = 0; p < player.card && static_cast<std::size_t>(p) < buttons.size(); ++p)
    setUsable(buttons[static_cast<std::size_t>(p)], true);
}

std::string_view Cards::battleScene(int currentLevel) { return levels::nearest(currentLevel).scene; }

void Cards::onPlayClick() {
  std::vector<std::string> names;
  // Walks the filled slots from left to right, which gives the stored names the deck's order.
  for (int k = 0; k < currentCard; ++k)
    if (const engine::GameObject* slot = at(chooseCards, k))
      if (const auto* choose = slot->getComponent<ChooseCard>(); choose && choose->card)
        names.push_back(choose->card->name);
  storeLastDeck(names);
  Loading::goToLoading(world(), battleScene(player.currentLevel));
}

std::vector<std::string> Cards::lastDeck() {
  std::vector<std::string> names;
  const std::string joined = engine::settings::getString(LastDeckKey);
  std::size_t from = 0;
  // Splits at commas and skips empty pieces: "A,,B" gives A and B. After the last name `from` lies
  // past the end and stops the loop; an empty setting gives an empty list.
  while (from < joined.size()) {
    std::size_t comma = joined.find(',', from);
    if (comma == std::string::npos) comma = joined.size();
    if (comma > from) names.push_back(joined.substr(from, comma - from));
    from = comma + 1;
  }
  return names;
}

void Cards::storeLastDeck(const std::vector<std::string>& names) {
  std::string joined;
  // The comma goes before every name but the first, so A and B become "A,B".
  for (const std::string& n : names) joined += (joined.empty() ? "" : ",") + n;
  engine::settings::setString(LastDeckKey, joined);
}

void Cards::onLastDeckClick() {
  // Comes first because the loop below relies on an empty deck and on unlocked cards' buttons
  // being usable again.
  onResetClick();
  try {
    player = firstPlayer();
    const std::vector<Card> catalogue = CardCatalogue::getListCards();
    for (const std::string& name : lastDeck()) {
      for (int p = 0; p < TotalCards && static_cast<std::size_t>(p) < catalogue.size(); ++p) {
        if (catalogue[static_cast<std::size_t>(p)].name != name) continue;
        // Only what the player still has: unlocked by progress, or bought.
        const bool ownedNow = p < CardCatalogue::FirstPricedCard ? p < player.card : owned(name);
        const engine::Button* b = at(buttons, p);
        // An unlocked card needs a usable button, so a name stored twice is taken once. Priced
        // cards go by ownership instead, as Reset re-enables only the first player.card buttons.
        if (ownedNow && b && (b->interactable || p >= CardCatalogue::FirstPricedCard)) onCardsClick(p);
        // The name has been found in the catalogue, so the search ends whether or not the card was
        // taken; unknown names are passed over.
        break;
      }
    }
  } catch (const std::exception& e) {
    engine::log(std::string("Cards: ") + e.what());
  }
}

void Cards::onBackClick() { Loading::goToLoading(world(), Loading::SCENE_LEVEL); }

void Cards::onShopClick() { PlayServices::ShowToast(ShopMessage); }
