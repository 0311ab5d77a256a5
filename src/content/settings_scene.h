#pragma once
// The "Settings" scene, reached from Home's Settings button; Back (or Escape) returns Home. The same
// controls also open over a paused battle (see battle_aside.h).
#include <functional>

class SettingsScreen;

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace content {

void buildSettings(engine::World& world);

// The settings' panel, its rows and its Back (Escape too), under `parent` (the scene's root when
// null), drawn from sorting order `order` up (11 orders); Back runs `back`. The names are those the
// scene's scripts press ("MusicUp", "Language", "Back", ...).
SettingsScreen& buildSettingsControls(engine::World& world, engine::GameObject* parent, int order,
                                      std::function<void()> back);

}  // namespace content
