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

}  // namespace content
