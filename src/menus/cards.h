#pragma once
// The deck screen: one button per catalogue card with its gold cost, the deck slots that fill from
// the left, the description of the card clicked last, and Play, Reset, Back and Shop. Every card put
// into the deck is written at once into its deck row; the battle reads the deck from there.
//
// The screen starts empty each time it opens, whatever the deck rows hold. Play becomes usable only
// when the deck is exactly full.
#include <optional>
#include <string>
#include <vector>

#include "data/card.h"
#include "data/card_catalogue.h"
#include "data/content.h"
#include "data/player.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"

// On each deck slot: the catalogue entry it shows. Empty until the slot is first filled; not cleared
// when the slot is emptied.
class ChooseCard : public engine::Component {
 public:
  std::optional<Card> card;
};

class Cards : public engine::Component {
 public:
  static constexpr int TotalCards = CardCatalogue::TotalCards;
  static constexpr const char* ShopMessage = "Comming soon";

  // The card buttons by catalogue position; each has a picture, a text child (the gold cost) and,
  // from FirstPricedCard on, a child "Coin" with its own picture (the price badge).
  std::vector<engine::Ref<engine::Button>> buttons;
  Player player;  // read at creation and again at each card click
  // The deck slots, left to right; each has a picture, a text child and a ChooseCard.
  std::vector<engine::ObjectRef> chooseCards;
  int maxCard = 0;                                 // deck capacity, worked out again at each card click
  int currentCard = 0;                             // filled deck slots
  std::vector<engine::Ref<engine::Image>> images;  // the buttons' pictures, collected at creation
  std::vector<engine::Ref<engine::Text>> texts;    // the buttons' cost texts, collected at creation
  engine::Ref<engine::Button> play, reset, back;
  engine::ObjectRef levels;          // set in the scene; no operation uses it
  std::vector<Content> listContent;  // the card descriptions, by catalogue position
  engine::Ref<engine::Text> title, content;
  // The price badge of the priced card clicked last while not owned; the shop hides it once bought.
  inline static engine::Ref<engine::Image> coin;

  ~Cards() override;

  void onCreate() override;

  void onCardsClick(int id);
  void onCardRemove(int index);
  void onResetClick();
  void onPlayClick();
  void onBackClick();
  void onShopClick();
  // Puts the deck of the last battle back, in its order, as far as its cards are still owned and
  // fit the deck; whatever the slots held before is cleared first.
  void onLastDeckClick();

  // Where the deck of the last battle is kept (settings.json in the data folder): catalogue names
  // joined by commas.
  static constexpr const char* LastDeckKey = "lastDeck";
  static std::vector<std::string> lastDeck();
  static void storeLastDeck(const std::vector<std::string>& names);

  // The deck's capacity: the unlocked cards while they are five or fewer, else six plus the slots
  // bought.
  static int capacity(const Player& player) { return player.card <= 5 ? player.card : player.slot + 6; }
  // The battle scene of a level.
  static std::string_view battleScene(int currentLevel);

 private:
  void showDescription(int id);
};
