// The road from the home screen to a battle, with a loading scene that lets every change of screen
// through at once, as the desktop's does when it is online and has no cloud.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/button_tap.h"
#include "battle/check_gold.h"
#include "menus/menus_support.h"
#include "platform/settings.h"

namespace {

class Road : public menustest::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    world.registerScene(std::string(Loading::SCENE_LOADING),
                        [](engine::World& w) { w.loadScene(Loading::state().directionScene); });
    engine::settings::setString("intro", "true");
  }
  // Each screen the road passes, after a press and the frames that follow it.
  std::vector<std::string> passed;
  void go(const std::string& name) {
    ASSERT_TRUE(press(name)) << name << " on " << world.sceneName();
    world.frame();
    passed.push_back(world.sceneName());
  }
  int shownBarCards() {
    int n = 0;
    world.forEachObject([&](engine::GameObject& o) {
      if (o.getComponent<CheckGold>() && o.activeSelf()) ++n;
    });
    return n;
  }
};

TEST_F(Road, ANewPlayerGoesFromHomeStraightIntoTheFirstBattle) {
  open("Home");
  go("Mountain");
  go("1");
  EXPECT_EQ(passed, (std::vector<std::string>{"Level", "Ground"}));
  EXPECT_EQ(player().currentLevel, 1);
  world.step();
  EXPECT_EQ(shownBarCards(), 1);
}

TEST_F(Road, APlayerWithMoreCardsThanADeckBuildsOneFirst) {
  progress({.level = 20, .card = 20, .currentLevel = 1, .slot = 0, .coin = 600});
  open("Home");
  go("Mountain");
  go("18");
  ASSERT_EQ(world.sceneName(), "Preview");
  go("BuySlot1");
  go("Okay");
  for (const char* card : {"Monkey", "Frog", "Owl", "Bunny", "Raft", "Bear", "Ice"}) go(card);
  go("Play");
  EXPECT_EQ(passed.back(), "River");
  EXPECT_EQ(player().slot, 1);
  EXPECT_EQ(player().coin, 100);
  world.step();
  EXPECT_EQ(shownBarCards(), 7);
  const auto rows = deckRows();
  EXPECT_EQ(rows[0], "1|Monkey");
  EXPECT_EQ(rows[6], "7|Ice");
}

}  // namespace
