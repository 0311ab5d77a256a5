#include "content/scenes.h"

#include "content/almanac_scene.h"
#include "content/battle_scene.h"
#include "content/intro_scene.h"
#include "content/loading_scene.h"
#include "content/menu_scenes.h"
#include "content/sandbox.h"
#include "content/settings_scene.h"
#include "content/showcase_scene.h"
#include "data/level_facts.h"
#include "data/sqlite.h"
#include "platform/context.h"
#include "platform/log.h"
#include "platform/world.h"
#include "services/loading.h"

namespace content {

void registerScenes(engine::World& world) {
  world.registerScene("Sandbox", buildSandbox);
  world.registerScene("Home", buildHome);
  world.registerScene("Settings", buildSettings);
  world.registerScene("Level", buildLevel);
  world.registerScene("Preview", buildPreview);
  world.registerScene("Ground", [](engine::World& w) { buildBattle(w, BattleKind::Ground); });
  world.registerScene("River", [](engine::World& w) { buildBattle(w, BattleKind::River); });
  world.registerScene("Sea", [](engine::World& w) { buildBattle(w, BattleKind::Sea); });
  world.registerScene("Intro", buildIntro);
  world.registerScene("Showcase", buildShowcase);
  world.registerScene("Story", buildStory);
  world.registerScene("Loading", buildLoading);
  world.registerScene("Almanac", buildAlmanac);
}

namespace {
// The scene a screen opened aside returns to.
struct AsideReturn {
  std::string scene;
};
}  // namespace

void openAside(engine::World& world, std::string_view scene) {
  engine::context().get<AsideReturn>().scene = world.sceneName();
  // A paused battle leaves its time standing still.
  world.setTimeScale(1);
  world.loadScene(scene);
}

void backFromAside(engine::World& world) {
  std::string& back = engine::context().get<AsideReturn>().scene;
  const std::string scene = back.empty() ? std::string(Loading::SCENE_HOME) : back;
  back.clear();
  if (scene == Loading::SCENE_HOME)
    world.loadScene(scene);
  else
    Loading::goToLoading(world, scene);
}

void restartBattle(engine::World& world) {
  int level = 1;
  try {
    if (const auto players = SQLite::getPlayer(); !players.empty()) level = players.front().currentLevel;
  } catch (const std::exception& e) {
    engine::log(std::string("Restart: ") + e.what());
  }
  // The deck rows still hold the deck the battle was fought with.
  Loading::goToLoading(world, levels::nearest(level).scene);
}

std::string openingScene() {
  // The loading scene, with nothing asked of it yet: it restores the cloud save (where there is
  // one) and opens the home screen.
  return std::string(Loading::SCENE_LOADING);
}

}  // namespace content
