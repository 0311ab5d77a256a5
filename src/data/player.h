#pragma once
// The player's progress: the one row of the Player table.

class Player {
 public:
  int id = 0;
  int currentLevel = 0;  // level chosen for the next battle
  int card = 0;          // catalogue cards 0 .. card - 1 are unlocked by progress
  int level = 0;         // highest unlocked level
  int slot = 0;          // extra deck slots bought (0, 1 or 2)
  int coin = 0;

  Player() = default;

  friend bool operator==(const Player&, const Player&) = default;
};
