#pragma once
// The settings and the almanac opened from a battle's pause board: the same controls and pages as
// the scenes "Settings" and "Almanac", on a panel over the paused battle, so that nothing of the
// battle is lost. While the panel is open the pause board and the deployment bar make way (the
// bar's cards would otherwise answer to the almanac's card names); Back (or Escape) closes it and
// shows the pause board again, the battle still paused and exactly as it stood.
#include <functional>

#include "platform/ref.h"

namespace engine {
class World;
}

namespace content {

enum class Aside { Settings, Almanac };

// The panel's name ("SettingsPanel", "AlmanacPanel"): the board event names it when it opens.
const char* asidePanelName(Aside aside);

// Opens `aside` over the battle; `opener` is the pause board's button that opened it, which has the
// focus again on the way back when the keys were in use. `closed` runs once the panel is gone (the
// battle reads again what the settings may have changed).
void openOverBattle(engine::World& world, Aside aside, const engine::ObjectRef& pauseBoard,
                    const engine::ObjectRef& bar, const engine::ObjectRef& opener,
                    std::function<void()> closed);

}  // namespace content
