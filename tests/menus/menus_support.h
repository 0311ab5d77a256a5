#pragma once
// The menu screens as a player meets them: the game's own scenes over a fresh copy of the packaged
// database, the fake toast and game services installed, and a stand-in loading scene that only
// records where it was sent, so a test sees each change of screen without any cloud step.
//
//   struct MyTest : menustest::MenuTest {};
//   TEST_F(MyTest, X) {
//     progress({.level = 12, .card = 12});
//     open("Level");
//     press("3");
//     EXPECT_EQ(leftFor(), (Leaving{"Preview", "Save"}));
//   }
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "data/data_support.h"
#include "data/sqlite.h"
#include "platform/facilities/game_services.h"
#include "platform/game_object.h"
#include "platform/settings.h"
#include "platform/toast.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "services/loading.h"
#include "services/play_services.h"
#include "support/objects.h"

namespace menustest {

struct Progress {
  int level = 1;
  int card = 1;
  int currentLevel = 1;
  int slot = 0;
  int coin = 0;
};

// Where the loading scene was asked to go, and how.
struct Leaving {
  std::string direction;
  std::string method;
  friend bool operator==(const Leaving&, const Leaving&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Leaving& l) {
    return os << "{" << l.direction << ", " << l.method << "}";
  }
};

class MenuTest : public datatest::AppFolders {
 protected:
  void SetUp() override {
    AppFolders::SetUp();
    installPackagedDatabase();
    previousServices_ = engine::setGameServices(std::make_shared<engine::FakeGameServices>());
    previousToast_ = engine::setToast(toast);
    content::registerScenes(world);
    world.registerScene(std::string(Loading::SCENE_LOADING),
                        [](engine::World& w) { w.createObject("LoadingStandIn"); });
  }
  void TearDown() override {
    engine::setToast(previousToast_);
    engine::setGameServices(previousServices_);
    AppFolders::TearDown();
  }

  static void progress(const Progress& p) {
    datatest::exec(desktopDatabase(), "UPDATE Player SET level = " + std::to_string(p.level) +
                                          ", card = " + std::to_string(p.card) +
                                          ", currentLevel = " + std::to_string(p.currentLevel) +
                                          ", slot = " + std::to_string(p.slot) +
                                          ", coin = " + std::to_string(p.coin) + " WHERE id = 1");
  }
  static Player player() { return SQLite::getPlayer().front(); }
  static std::vector<std::string> shopRows() {
    return datatest::rows(desktopDatabase(), "SELECT id, name, buying FROM Shop ORDER BY id");
  }
  static std::vector<std::string> deckRows() {
    return datatest::rows(desktopDatabase(), "SELECT id, name FROM Card ORDER BY id");
  }

  // Opens a scene and runs its creations and one frame.
  void open(const std::string& scene) {
    world.openScene(scene);
    world.frame();
  }

  // Any object of that name in the open scene, hidden ones included.
  engine::GameObject& find(const std::string& name) { return testsupport::objectNamed(world, name); }
  engine::Button& button(const std::string& name) {
    engine::Button* b = find(name).getComponent<engine::Button>();
    if (!b) throw std::runtime_error(name + " is not a button");
    return *b;
  }
  // A click as the canvas delivers it: nothing happens on a hidden or unusable button. Then a frame,
  // so that a scene change asked for takes place.
  bool press(const std::string& name) {
    engine::GameObject& o = find(name);
    engine::Button* b = o.getComponent<engine::Button>();
    if (!b || !o.activeInHierarchy()) return false;
    const bool taken = world.press(*b);
    world.frame();
    return taken;
  }
  bool usable(const std::string& name) { return button(name).interactable; }
  bool shown(const std::string& name) { return find(name).activeInHierarchy(); }
  std::string textOf(const std::string& name) {
    const auto* t = find(name).getComponentInChildren<engine::Text>(true);
    return t ? t->text : std::string("<no text>");
  }
  std::string pictureOf(const std::string& name) {
    const auto* i = find(name).getComponent<engine::Image>();
    return i ? i->picture : std::string("<no image>");
  }

  // The change of screen asked for, once the stand-in loading scene has opened; empty otherwise.
  std::optional<Leaving> leftFor() const {
    if (world.sceneName() != Loading::SCENE_LOADING) return std::nullopt;
    return Leaving{Loading::state().directionScene, Loading::state().methodLoading};
  }

  engine::World world{1};
  std::shared_ptr<engine::FakeToast> toast = std::make_shared<engine::FakeToast>();

 private:
  std::shared_ptr<engine::GameServices> previousServices_;
  std::shared_ptr<engine::Toast> previousToast_;
};

}  // namespace menustest
