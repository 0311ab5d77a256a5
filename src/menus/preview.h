#pragma once
// The level preview beside the deck screen: the chosen level's look, how many cards the deck may
// hold, and the shop where coins buy the two extra deck slots and the three priced cards. Every
// purchase goes through one confirmation board; when the coins do not suffice the not-enough board
// opens instead and nothing is bought.
#include <string>
#include <vector>

#include "data/player.h"
#include "menus/cards.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "services/coin_counter.h"

class Preview : public engine::Component {
 public:
  static constexpr int FirstSlotPrice = 500;
  static constexpr int SecondSlotPrice = 1000;
  static constexpr const char* Slot1 = "Slot 1";
  static constexpr const char* Slot2 = "Slot 2";

  engine::ObjectRef ground, river, sea, night, rain;  // background layers, shown by level
  std::vector<engine::ObjectRef> previews;            // one per level, level n at n - 1
  std::vector<engine::ObjectRef> previewCards;        // deck-size markers, one per deck position
  engine::Ref<engine::Text> level, back, cancel, okay, okay2, buy_slot, not_enough;
  Player player;                   // read again before every use
  engine::ObjectRef slotBoard;     // the confirmation board
  engine::ObjectRef enoughBoard;   // the not-enough board
  engine::ObjectRef slot1, slot2;  // the offers of the first and the second slot
  engine::Ref<Cards> cards;        // set in the scene; no operation here uses it
  engine::Ref<Coin> coin;          // the scene's coin counter
  int currentCoin = 0;             // the coins left after the pending purchase
  int currentSlot = 0;             // the slot offered on the board
  int price = 0;                   // of the pending purchase
  std::string action;              // "Slot 1", "Slot 2" or a card's name
  // Under the board's question: what is offered and its price, and at once, in red, when the coins
  // do not reach it (the board's own rules stay: its Okay then opens the not-enough board).
  engine::Ref<engine::Text> detail;

  void onCreate() override;

  // Offers slot 1 or 2 on the confirmation board.
  void OnShowSlotBoard(int slot);
  // Offers the priced card at catalogue position `id` when it is not owned yet.
  void OnBuyCard(int id);
  // The confirmation board's OK: buys what the board offers, if the coins suffice.
  void addSlot();
  void OnCloseBoard();

 private:
  void UpdateSlot();
  void showDetail(const std::string& what);
  Player readPlayer();
};
