#include "content/scenes.h"

#include "content/battle_scene.h"
#include "content/intro_scene.h"
#include "content/loading_scene.h"
#include "content/menu_scenes.h"
#include "content/sandbox.h"
#include "content/settings_scene.h"
#include "content/showcase_scene.h"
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
}

std::string openingScene() {
  // The loading scene, with nothing asked of it yet: it restores the cloud save (where there is
  // one) and opens the home screen.
  return std::string(Loading::SCENE_LOADING);
}

}  // namespace content
