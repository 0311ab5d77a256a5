// A battle played with the mouse: window pixels through the letterbox to the canvas buttons and to
// the field, as the window delivers them.
#include <gtest/gtest.h>

#include <memory>

#include "battle/button_tap.h"
#include "battle/field.h"
#include "battle/gold.h"
#include "content/scenes.h"
#include "data/data_support.h"
#include "data/sqlite.h"
#include "economy/gold_drops.h"
#include "platform/game_services.h"
#include "platform/sdl/layout.h"
#include "platform/sdl/view.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace {

using engine::GameObject;
using engine::Vec2;

class MouseBattle : public datatest::AppFolders {
 protected:
  void SetUp() override {
    AppFolders::SetUp();
    installPackagedDatabase();
    previous_ = engine::setGameServices(std::make_shared<engine::FakeGameServices>());
    SQLite::upLevel(3, 3);
    SQLite::chooseLevel(3);
    content::registerScenes(world);
    world.openScene("Ground");
    world.frame();
    world.step();
  }
  void TearDown() override {
    engine::setGameServices(previous_);
    AppFolders::TearDown();
  }

  // A window of 1000 x 700: the picture is letterboxed with bars above and below.
  const engine::sdl::Viewport view = engine::sdl::letterbox(1000, 700);

  Vec2 pixelOfCanvas(Vec2 c) const { return engine::sdl::canvasToWindow(view, c); }
  Vec2 pixelOfWorld(Vec2 p) const { return engine::sdl::worldToWindow(view, world.camera(), p); }
  engine::sdl::PressOutcome click(Vec2 pixel) {
    const auto outcome = engine::sdl::pressAtPixel(world, view, pixel);
    world.frame();
    world.step();
    return outcome;
  }
  Button_tap& tap() {
    Button_tap* found = nullptr;
    world.forEachObject([&](GameObject& o) {
      if (!found) found = o.getComponent<Button_tap>();
    });
    return *found;
  }
  Vec2 centreOf(const engine::Ref<engine::Button>& b) const { return b->gameObject().position(); }
  int gold() { return Gold::onBoard(world)->currentGold; }

  engine::World world{1};

 private:
  std::shared_ptr<engine::GameServices> previous_;
};

TEST_F(MouseBattle, ACardThenACellPlacesTheUnit) {
  const int before = gold();
  EXPECT_EQ(click(pixelOfCanvas(centreOf(tap().buttons[1]))), engine::sdl::PressOutcome::Canvas);
  EXPECT_TRUE(tap().currentBlack) << "the hamster card is chosen";
  EXPECT_EQ(click(pixelOfWorld(field::cellCenter(20))), engine::sdl::PressOutcome::World);
  EXPECT_EQ(tap().blocks[20]->children().size(), 1u);
  EXPECT_EQ(gold(), before - 50);
}

TEST_F(MouseBattle, TheBarsAroundThePictureTakeNothing) {
  ASSERT_GT(view.y, 0);
  EXPECT_EQ(click({500, static_cast<float>(view.y) / 2}), engine::sdl::PressOutcome::Nothing);
}

TEST_F(MouseBattle, ThePauseButtonStopsTheBattle) {
  GameObject* pause = nullptr;
  world.forEachObject([&](GameObject& o) {
    if (o.name() == "Pause") pause = &o;
  });
  ASSERT_NE(pause, nullptr);
  click(pixelOfCanvas(pause->position()));
  EXPECT_EQ(world.timeScale(), 0);
}

TEST_F(MouseBattle, AGoldBagClickedOnTheFieldFliesToTheCounter) {
  // The sky's first bag comes 5 s in; it is clicked where it is drawn.
  GameObject* bag = nullptr;
  for (int i = 0; i < 400 && !bag; ++i) {
    world.step();
    world.forEachObject([&](GameObject& o) {
      if (!bag && o.getComponent<DropGold>()) bag = &o;
    });
  }
  ASSERT_NE(bag, nullptr);
  const engine::ObjectRef ref(bag);
  // It appears above the picture; a player clicks it once it has fallen onto the field.
  for (int i = 0; i < 100; ++i) world.step();
  ASSERT_TRUE(ref);
  const int before = gold();
  click(pixelOfWorld(bag->position()));
  ASSERT_TRUE(ref);
  EXPECT_TRUE(ref->getComponent<DropGold>()->isClick);
  for (int i = 0; i < 100 && ref; ++i) world.step();
  EXPECT_FALSE(ref) << "collected";
  EXPECT_EQ(gold(), before + DropGold::Amount);
}

}  // namespace
