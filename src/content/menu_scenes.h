#pragma once
// The menu scenes: "Home" (the mode choice and the sign-in), "Level" (the 40 level buttons in their
// five groups) and "Preview" (the level preview, the deck screen and the coin shop).
//
// Everything a person can press has a name of its own within its scene, since the headless runner
// presses by name: the level buttons by their number ("1" .. "40"), the card buttons by their
// catalogue name ("Monkey", "FourHands"), the deck slots "Deck1" .. "Deck8", the slot offers
// "BuySlot1" and "BuySlot2", and the plain buttons by what they do ("Mountain", "Sea", "Back",
// "Play", "Reset", "Shop", "Okay", "Cancel", "EnoughOkay").
#include <string>

namespace engine {
class World;
}

namespace content {

void buildHome(engine::World& world);
void buildLevel(engine::World& world);
void buildPreview(engine::World& world);

// The object names the scenes give the things that are pressed.
namespace names {
inline std::string levelButton(int level) { return std::to_string(level); }
inline std::string deckSlot(int index) { return "Deck" + std::to_string(index + 1); }
inline std::string slotOffer(int slot) { return "BuySlot" + std::to_string(slot); }
inline std::string levelPreview(int level) { return "Preview" + std::to_string(level); }
inline std::string deckMarker(int index) { return "Marker" + std::to_string(index + 1); }
}  // namespace names

}  // namespace content
