#pragma once
// Every scene of the game, registered with the world by name.
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace content {

// Registers every scene the game opens by name ("Sandbox", the battle scenes, ...).
void registerScenes(engine::World& world);

// The scene the game opens first, in the window and in `critterlanes run`: the loading scene.
std::string openingScene();

// The title of the card whose picture this is, in the player's language, or empty: the names shown
// under the pointer.
std::string cardTitleOf(std::string_view picture);

// Opens a screen beside the one open now (the settings, the almanac from Home); its Back leads to
// backFromAside(), which returns there. A battle opens them over itself instead (battle_aside.h).
void openAside(engine::World& world, std::string_view scene);
// Where the Back of such a screen goes: the scene it was opened from, or Home.
void backFromAside(engine::World& world);

// The battle of the chosen level again, with the deck it was fought with, straight through the
// loading scene (no advert on the way).
void restartBattle(engine::World& world);

}  // namespace content
