#include "content/scenes.h"

#include <exception>

#include "content/battle_scene.h"
#include "data/sqlite.h"
#include "platform/log.h"
#include "platform/world.h"
#if __has_include("content/sandbox.h")
#include "content/sandbox.h"
#define CRITTER_HAS_SANDBOX 1
#endif

namespace content {

void registerScenes(engine::World& world) {
#ifdef CRITTER_HAS_SANDBOX
  world.registerScene("Sandbox", buildSandbox);
#endif
  world.registerScene("Ground", [](engine::World& w) { buildBattle(w, BattleKind::Ground); });
  world.registerScene("River", [](engine::World& w) { buildBattle(w, BattleKind::River); });
  world.registerScene("Sea", [](engine::World& w) { buildBattle(w, BattleKind::Sea); });
}

std::string openingScene() {
  try {
    const auto players = SQLite::getPlayer();
    if (!players.empty()) return battleSceneFor(players.front().currentLevel);
    engine::log("The Player table is empty; starting on the first battlefield");
  } catch (const std::exception& e) {
    engine::log(e.what());
  }
  return battleSceneFor(1);
}

}  // namespace content
