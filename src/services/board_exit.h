#pragma once
// The way on from a finished battle: which screen each button of the win and lose boards leads to,
// always through the loading scene (so the progress is saved to the cloud on the way). One place
// decides it, whatever runs before (an advert between the board and the next screen).
//
//   "Next"    card <= 6                          store currentLevel + 1, then "Ground"
//             card > 6 and currentLevel <= 39    store currentLevel + 1, then "Preview"
//             card > 6 and currentLevel >= 40    "Level"
//   "Replay"  card < 7 "Ground", else "Preview"
//   "Home"    "Home"
//   anything else: nothing
//
// The player record is the one read when the battle began; for "Next" with exactly 6 cards it is
// read again first, since the win has just raised the stored card count.
#include <string_view>

#include "data/player.h"
#include "platform/component.h"

class BoardExit : public engine::Component {
 public:
  static constexpr std::string_view Next = "Next";
  static constexpr std::string_view Replay = "Replay";
  static constexpr std::string_view Home = "Home";

  // The player record as the battle began.
  Player player;

  // Reads the player record.
  void onCreate() override;
  // Leaves the battle the way the board button `eventType` says.
  void CheckType(std::string_view eventType);

  // The same for any world and record; `player` is refreshed where the rule says so.
  static void leave(engine::World& world, std::string_view eventType, Player& player);
};
