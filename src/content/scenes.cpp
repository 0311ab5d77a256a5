#include "content/scenes.h"

#include <exception>

#include "content/battle_scene.h"
#include "content/intro_scene.h"
#include "content/menu_scenes.h"
#include "content/sandbox.h"
#include "content/showcase_scene.h"
#include "data/sqlite.h"
#include "platform/log.h"
#include "platform/world.h"

namespace content {

void registerScenes(engine::World& world) {
  world.registerScene("Sandbox", buildSandbox);
  world.registerScene("Home", buildHome);
  world.registerScene("Level", buildLevel);
  world.registerScene("Preview", buildPreview);
  world.registerScene("Ground", [](engine::World& w) { buildBattle(w, BattleKind::Ground); });
  world.registerScene("River", [](engine::World& w) { buildBattle(w, BattleKind::River); });
  world.registerScene("Sea", [](engine::World& w) { buildBattle(w, BattleKind::Sea); });
  world.registerScene("Intro", buildIntro);
  world.registerScene("Showcase", buildShowcase);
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
