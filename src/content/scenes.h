#pragma once
// Every scene of the game, registered with the world by name.
#include <string>

namespace engine {
class World;
}

namespace content {

// Registers every scene the game opens by name ("Sandbox", the battle scenes, ...).
void registerScenes(engine::World& world);

// The scene `critterlanes` opens when started without a command: the battle of the stored
// current level. Reads the player's database in the application data folder.
std::string openingScene();

}  // namespace content
