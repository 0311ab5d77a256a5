// The menu screens played with the keyboard alone (a gamepad sends the same keys): the arrows move
// a focus over the buttons that can be pressed, Return presses the focused one.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "menus/menus_support.h"
#include "platform/input.h"

namespace {

using engine::GameObject;

const char* const kArrows[] = {"Up", "Down", "Left", "Right"};

class Focus : public menustest::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    engine::settings::setString("intro", "true");  // the film was seen: the mountain leads on
  }
  std::string focused() {
    const GameObject* o = engine::focusedObject(world);
    return o ? o->name() : std::string("<none>");
  }
  std::set<std::string> focusable() {
    std::set<std::string> names;
    for (const GameObject* o : engine::focusableObjects(world)) names.insert(o->name());
    return names;
  }
  // Every button the arrows reach from where the focus is now, the way a player would walk them.
  std::set<std::string> reachable() {
    std::set<std::string> seen{focused()};
    std::deque<GameObject*> todo{engine::focusedObject(world)};
    while (!todo.empty()) {
      GameObject* at = todo.front();
      todo.pop_front();
      for (const char* arrow : kArrows) {
        world.setFocusedObject(at);
        engine::moveFocus(world, arrow);
        GameObject* to = engine::focusedObject(world);
        if (to && seen.insert(to->name()).second) todo.push_back(to);
      }
    }
    return seen;
  }
  // Moves the focus onto `name` by arrow keys alone (the shortest way); fails when it cannot.
  void walkTo(const std::string& name) {
    GameObject* const start = engine::focusedObject(world);
    std::map<GameObject*, std::vector<std::string>> way{{start, {}}};
    std::deque<GameObject*> todo{start};
    std::vector<std::string> found;
    bool done = focused() == name;
    while (!done && !todo.empty()) {
      GameObject* at = todo.front();
      todo.pop_front();
      for (const char* arrow : kArrows) {
        world.setFocusedObject(at);
        engine::moveFocus(world, arrow);
        GameObject* to = engine::focusedObject(world);
        if (!to || way.count(to)) continue;
        way[to] = way[at];
        way[to].push_back(arrow);
        if (to->name() == name) {
          found = way[to];
          done = true;
          break;
        }
        todo.push_back(to);
      }
    }
    ASSERT_TRUE(done) << name << " cannot be reached by the arrows on " << world.sceneName();
    world.setFocusedObject(start);  // back where the walk started, then the keys
    for (const std::string& arrow : found) ASSERT_TRUE(engine::pressKey(world, arrow));
    ASSERT_EQ(focused(), name);
  }
  void key(const std::string& k) {
    engine::pressKey(world, k);
    world.frame();
  }
};

class EveryScreen : public Focus, public ::testing::WithParamInterface<const char*> {};

TEST_P(EveryScreen, TheArrowsReachEveryButtonThatCanBePressed) {
  // Everything unlocked and affordable, so that every button is usable.
  progress({.level = 40, .card = 40, .currentLevel = 20, .slot = 0, .coin = 100});
  open(GetParam());
  EXPECT_EQ(focused(), "<none>");  // no ring until the keyboard is used
  ASSERT_TRUE(engine::pressKey(world, "Down"));
  ASSERT_NE(focused(), "<none>");
  const std::set<std::string> all = focusable();
  EXPECT_GT(all.size(), 1u);
  EXPECT_EQ(reachable(), all);
}

INSTANTIATE_TEST_SUITE_P(Menus, EveryScreen, ::testing::Values("Home", "Level", "Preview", "Settings"));

TEST_F(Focus, TheFirstArrowShowsItOnWhatReturnPressesAndTheNextMoveItThatWay) {
  open("Home");
  key("Right");
  EXPECT_EQ(focused(), "Mountain");
  key("Right");
  EXPECT_EQ(focused(), "Sea");  // the other mode, beside it
  key("Left");
  EXPECT_EQ(focused(), "Mountain");
  key("Up");
  EXPECT_EQ(focused(), "Quit");  // the button at the top left, nearer than Almanac and Settings
  key("Right");
  EXPECT_EQ(focused(), "Almanac");  // along the top row
  key("Down");
  EXPECT_EQ(focused(), "Sea");  // nearer that way than the mountain
  key("Left");
  key("Return");
  EXPECT_EQ(leftFor(), (menustest::Leaving{"Level", "Load"}));
}

TEST_F(Focus, ReadingOrderIsRowByRowFromTheTop) {
  progress({.level = 40, .card = 40, .currentLevel = 1});
  open("Level");
  const std::vector<GameObject*> order = engine::focusableObjects(world);
  ASSERT_GE(order.size(), 3u);
  for (std::size_t i = 1; i < order.size(); ++i) {
    const float above = order[i - 1]->position().y, here = order[i]->position().y;
    EXPECT_TRUE(above > here - 40) << order[i - 1]->name() << " before " << order[i]->name();
    if (std::abs(above - here) <= 40) {
      EXPECT_LT(order[i - 1]->position().x, order[i]->position().x) << order[i]->name();
    }
  }
}

TEST_F(Focus, LockedLevelsAreNotFocused) {
  progress({.level = 2, .card = 2, .currentLevel = 1});
  open("Level");
  const std::set<std::string> names = focusable();
  EXPECT_TRUE(names.count("1"));
  EXPECT_TRUE(names.count("2"));
  EXPECT_FALSE(names.count("3"));
}

TEST_F(Focus, ABoardKeepsTheFocusAmongItsOwnButtons) {
  progress({.level = 20, .card = 20, .currentLevel = 18, .slot = 0, .coin = 600});
  open("Preview");
  key("Down");
  walkTo("BuySlot1");
  key("Return");
  ASSERT_TRUE(shown("Okay"));
  // The focus on the screen under the board is gone; the arrows stay on the board.
  EXPECT_EQ(focused(), "<none>");
  key("Left");
  EXPECT_EQ(focusable(), (std::set<std::string>{"Okay", "Cancel"}));
  EXPECT_EQ(reachable(), (std::set<std::string>{"Okay", "Cancel"}));
  walkTo("Cancel");
  key("Return");
  EXPECT_FALSE(shown("Okay"));
  EXPECT_EQ(player().slot, 0);
}

TEST_F(Focus, APointerPressPutsTheRingAway) {
  open("Home");
  key("Down");
  ASSERT_EQ(focused(), "Mountain");
  world.setFocusedObject(nullptr);  // what the window does on a press of the pointer
  key("Return");                    // back to the button that binds Return
  EXPECT_EQ(leftFor(), (menustest::Leaving{"Level", "Load"}));
}

class KeyboardRoad : public Focus {
 protected:
  void SetUp() override {
    Focus::SetUp();
    world.registerScene(std::string(Loading::SCENE_LOADING),
                        [](engine::World& w) { w.loadScene(Loading::state().directionScene); });
  }

  // From Home by the keys alone: the mode button, then the level's button on the level screen;
  // the scene it leads to.
  std::string pressLevelFromHome(const std::string& level) {
    open("Home");
    key("Down");
    key("Return");
    world.frame();
    EXPECT_EQ(world.sceneName(), "Level");
    key("Down");
    walkTo(level);
    key("Return");
    world.frame();
    return world.sceneName();
  }
};

TEST_F(KeyboardRoad, FromHomeIntoTheFirstBattleWithTheArrowsAndReturn) {
  EXPECT_EQ(pressLevelFromHome("1"), "Ground");
}

TEST_F(KeyboardRoad, FromHomeToTheShopWithTheKeyboard) {
  progress({.level = 20, .card = 20, .currentLevel = 18, .slot = 0, .coin = 600});
  ASSERT_EQ(pressLevelFromHome("18"), "Preview");
  key("Down");
  walkTo("BuySlot1");
  key("Return");
  walkTo("Okay");
  key("Return");
  EXPECT_EQ(player().slot, 1);
  EXPECT_EQ(player().coin, 100);
  // Escape leaves, as the Back button does.
  open("Preview");
  key("Escape");
  world.frame();
  EXPECT_EQ(world.sceneName(), "Level");
  // And on from the level screen back home.
  key("Escape");
  world.frame();
  EXPECT_EQ(world.sceneName(), "Home");
}

}  // namespace
