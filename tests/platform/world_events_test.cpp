// What the world tells the event channel: every scene opened with what can be pressed in it, and
// every board shown with its caption and buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/game_events.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace {
using Names = std::vector<std::string>;

// The rect puts the button on the canvas. The object "2.4" in buildScreen gets a collider instead,
// which makes it a button on the field. The Button is returned so that the caller can go on to
// change it or its object.
engine::Button& button(engine::World& w, const std::string& name, engine::GameObject* parent = nullptr) {
  engine::GameObject& o = w.createObject(name, parent);
  o.addComponent<engine::UiRect>();
  return o.addComponent<engine::Button>();
}

// Only "Play" and "2.4" can be pressed at first: "Locked" is not interactable, "Hidden" is
// inactive, "Decor" has no button, and "Next" and "Home" sit under an inactive board.
void buildScreen(engine::World& w) {
  button(w, "Play");
  button(w, "Locked").interactable = false;
  button(w, "Hidden").gameObject().setActive(false);
  engine::GameObject& cell = w.createObject("2.4");
  cell.addComponent<engine::BoxCollider>(engine::Vec2{1, 1}, true);
  cell.addComponent<engine::Button>();
  w.createObject("Decor").addComponent<engine::UiRect>();
  button(w, "Play");  // a second one of the same name is listed once
  engine::GameObject& board = w.createObject("winBoard");
  board.addComponent<engine::Panel>();
  board.addComponent<engine::UiRect>();
  w.createObject("Caption", &board).addComponent<engine::Text>("You won!");
  button(w, "Next", &board);
  button(w, "Home", &board);
  // Only the board itself is switched off. Its children stay active in their own right, so showing
  // the board is enough to make its buttons pressable.
  board.setActive(false);
}

TEST(WorldEvents, AnOpenedSceneListsWhatCanBePressedNow) {
  engine::World w(1);
  w.registerScene("Screen", buildScreen);
  engine::GameEventCapture events;
  w.openScene("Screen");
  const auto scenes = events.named("scene");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0].text("name"), "Screen");
  EXPECT_EQ(scenes[0].texts("pressable"), (Names{"Play", "2.4"}));
  EXPECT_TRUE(events.named("board").empty()) << "hidden boards say nothing";
}

TEST(WorldEvents, AShownBoardGivesItsCaptionAndButtons) {
  engine::World w(1);
  w.registerScene("Screen", buildScreen);
  w.openScene("Screen");
  engine::GameEventCapture events;
  // Hidden objects are not found by name; reach the board through the list of objects.
  engine::GameObject* board = nullptr;
  w.forEachObject([&](engine::GameObject& o) {
    if (o.name() == "winBoard") board = &o;
  });
  ASSERT_NE(board, nullptr);
  board->setActive(true);
  // No step runs between setActive and this read, so the event has to be sent by setActive itself.
  const auto shown = events.named("board");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text("name"), "winBoard");
  EXPECT_EQ(shown[0].text("text"), "You won!");
  EXPECT_EQ(shown[0].texts("pressable"), (Names{"Next", "Home"}));
  // Names come in order of creation, with the board's buttons now after those that could be
  // pressed before.
  EXPECT_EQ(w.pressableNames(), (Names{"Play", "2.4", "Next", "Home"}));
}

TEST(WorldEvents, APressByObjectReachesItsButtonAndTheObserverSeesEveryPress) {
  engine::World w(1);
  w.registerScene("Screen", buildScreen);
  w.openScene("Screen");
  std::vector<std::string> seen;
  w.setPressObserver([&](engine::GameObject& o) { seen.push_back(o.name()); });
  int clicks = 0;
  // The listener sits on "2.4" alone, so the later press of "Play" leaves the count as it is.
  w.findPressable("2.4")->getComponent<engine::Button>()->addListener([&] { ++clicks; });
  EXPECT_TRUE(w.pressObject(*w.findPressable("2.4")));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(w.findPressable("Locked"), nullptr);
  EXPECT_EQ(w.findPressable("Nothing"), nullptr);
  // No step has run since the scene opened, so the colliders are synced by hand before pointerDown
  // looks for one by position.
  w.syncPhysics();
  EXPECT_TRUE(w.pointerDown(w.findPressable("2.4")->position()));
  w.press(*w.findPressable("Play")->getComponent<engine::Button>());
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(seen, (Names{"2.4", "Play"})) << "the pointer and the canvas presses, not pressObject";
}

}  // namespace
