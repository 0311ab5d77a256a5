#pragma once
// The deck a player has when a headless battle is not given one. A player who has just unlocked
// level N owns the first N cards of the catalogue (one comes with every level; the three priced
// cards are left out), and as many deck buttons as the bar shows for N: N below level 7, else the
// six that come with the game plus the slots the coins of the earlier levels could have bought (one
// coin in seven monsters, ten coins each; 500 for the first slot, 1000 more for the second).
// Which of the owned cards fill the deck is the player's choice: the ones that work on that level
// (no sleepers by day, a raft where there is water, the bird where there are flyers), strongest
// first; the rows are stored in catalogue order, as the deck screen lists them.
#include <string>
#include <vector>

namespace app {

// Monsters the waves of `level` bring (puddles and witches aside).
int monstersOfLevel(int level);
// Slots (0 to 2) bought with the coins of levels 1 to level - 1.
int slotsByLevel(int level);
// Buttons the bar shows on `level` with those slots.
int deckSize(int level);
std::vector<std::string> defaultDeck(int level);
// The deck the reference player takes when none is asked for: the default one, with the firefly on
// the cloud levels, whose clouds it plays through by what it sees, and on the clouds' boss level the
// flame in the duck's place.
std::vector<std::string> botDeck(int level);

}  // namespace app
