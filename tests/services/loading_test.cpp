/*
 * Checks the two forms of Loading::goToLoading: what each writes to the shared Loading state, that
 * the loading scene replaces the current one, and whether a kept event object survives. The
 * fixture opens a scene, adds that object and fills the state with starting values; a table of
 * cases then runs both forms. A separate test calls it from a button listener, where the scene
 * change has to wait.
 */
#include "services/loading.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui.h"
#include "platform/world.h"

namespace {

// A world with a bare loading scene and a kept "EventSystem", as a battle leaves it.
class GoToLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    world_.registerScene("Loading", [](engine::World& w) { w.createObject("LoadingMark"); });
    world_.registerScene("Ground", [](engine::World& w) { w.createObject("Field"); });
    world_.openScene("Ground");
    // Created once the scene is open and then marked as kept, so a plain scene change spares it
    // and its loss can be put down to goToLoading.
    events_ = world_.createObject("EventSystem").ref();
    world_.keepAcrossScenes(*events_.get());
    Loading::state().directionScene = "Ground";
    // The cases that expect "Save" must overwrite this "Load", so a form that stores no method is
    // noticed.
    Loading::state().methodLoading = "Load";
  }

  engine::World world_{1};
  engine::ObjectRef events_;
};

struct Change {
  const char* name;
  // Picks the overload under test; the one-argument form is given no method, yet must store
  // "Save".
  bool oneArgument;
  std::string_view direction;
  std::string_view method;  // the two-argument form only
  const char* storedMethod;
  bool eventSystemKept;
};

class GoToLoadingForms : public GoToLoading, public ::testing::WithParamInterface<Change> {};

TEST_P(GoToLoadingForms, StoresTheWayAndOpensTheLoadingScene) {
  const Change& c = GetParam();
  if (c.oneArgument) {
    Loading::goToLoading(world_, c.direction);
  } else {
    Loading::goToLoading(world_, c.direction, c.method);
  }
  EXPECT_EQ(world_.sceneName(), "Loading");
  EXPECT_NE(world_.find("LoadingMark"), nullptr);
  EXPECT_EQ(world_.find("Field"), nullptr) << "the loading scene replaces the one before";
  EXPECT_EQ(Loading::state().directionScene, c.direction);
  EXPECT_EQ(Loading::state().methodLoading, c.storedMethod);
  // The handle reads as false once its object is destroyed, so this tells a destroyed event object
  // from a kept one.
  EXPECT_EQ(static_cast<bool>(events_), c.eventSystemKept);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, GoToLoadingForms,
    ::testing::Values(
        Change{"HomeDestroysTheEventSystemAndSaves", true, Loading::SCENE_HOME, {}, "Save", false},
        Change{"OtherScenesSaveAndKeepIt", true, Loading::SCENE_PREVIEW, {}, "Save", true},
        Change{"TwoArgumentsLoad", false, Loading::SCENE_LEVEL, Loading::METHOD_LOAD, "Load", true},
        Change{"TwoArgumentsSave", false, Loading::SCENE_GROUND, Loading::METHOD_SAVE, "Save", true},
        // Only the one-argument form takes the event object away.
        Change{"TwoArgumentsHomeKeepsIt", false, Loading::SCENE_HOME, Loading::METHOD_SAVE, "Save", true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(GoToLoading, FromAButtonTheSceneChangesOnceThePressIsOver) {
  engine::GameObject& o = world_.createObject("Back");
  o.addComponent<engine::UiRect>();
  auto& button = o.addComponent<engine::Button>();
  std::string sceneDuringPress;
  button.addListener([&] {
    Loading::goToLoading(world_, Loading::SCENE_LEVEL, Loading::METHOD_SAVE);
    sceneDuringPress = world_.sceneName();
  });
  // The listener runs inside this call and still sees "Ground"; the requested change has taken
  // effect by the time press returns.
  world_.press(button);
  EXPECT_EQ(sceneDuringPress, "Ground");
  EXPECT_EQ(world_.sceneName(), "Loading");
  EXPECT_EQ(Loading::state().directionScene, "Level");
  EXPECT_EQ(Loading::state().methodLoading, "Save");
}

}  // namespace
