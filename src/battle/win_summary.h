#pragma once
// What the win board says besides its caption: the coins this battle brought and, when the battle
// unlocked one, the new card by its title. Filled in the frame the board is first seen.
#include <string>

#include "data/player.h"
#include "platform/ui.h"
#include "platform/world.h"

class WinSummary : public engine::Component {
 public:
  engine::ObjectRef board;         // the win board
  engine::Ref<engine::Text> text;  // a text on it

  // Remembers the record as the battle starts: the coins and what the battle can unlock.
  void onCreate() override;
  void update() override;

  // The lines for `earned` coins and the card that a win of `played` unlocks (none at the last
  // level, or when a level below the highest was played again).
  static std::string lines(int earned, const Player& played);

 private:
  Player played_;
  bool read_ = false;
  bool shown_ = false;
};
