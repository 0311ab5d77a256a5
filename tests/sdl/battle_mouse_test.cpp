// A battle played with the mouse: window pixels through the letterbox to the canvas buttons and to
// the field, as the window delivers them.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "battle/button_tap.h"
#include "battle/field.h"
#include "battle/gold.h"
#include "content/scenes.h"
#include "data/card_catalogue.h"
#include "data/data_support.h"
#include "data/sqlite.h"
#include "economy/gold_drops.h"
#include "platform/facilities/game_services.h"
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
    open("Ground");
  }
  void open(const std::string& scene) {
    content::registerScenes(world);
    world.openScene(scene);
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
  const int pays = ref->getComponent<DropGold>()->amount;
  ASSERT_GT(pays, 0);
  click(pixelOfWorld(bag->position()));
  ASSERT_TRUE(ref);
  EXPECT_TRUE(ref->getComponent<DropGold>()->isClick);
  for (int i = 0; i < 100 && ref; ++i) world.step();
  EXPECT_FALSE(ref) << "collected";
  EXPECT_EQ(gold(), before + pays);
}

// A wall on a cell leaves the cell to the player's mouse: a unit may still go on it, and the removal
// tool still reaches it. Played on the river with the real cards: land lanes at the top, water below.
// Deck positions of the cards the wall cases play.
constexpr int kRaft = 0, kWall = 1, kMonkey = 2;

struct WallCase {
  const char* name;
  int cell;
  std::vector<int> cards;               // deck positions played on the cell, in turn
  std::vector<std::string> placed;      // what stands on the cell then, oldest first
  std::vector<std::string> afterTool;   // after one use of the removal tool
  std::vector<std::string> afterTwice;  // after a second one
};
void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }

class MouseWall : public MouseBattle, public ::testing::WithParamInterface<WallCase> {
 protected:
  void SetUp() override {
    AppFolders::SetUp();
    installPackagedDatabase();
    SQLite::upLevel(20, 20);
    SQLite::chooseLevel(20);
    const std::vector<std::string> deck = {"Raft", "Wall", "Monkey", "Hamster", "Frog", "Shrew"};
    for (const Card& c : CardCatalogue::getListCards())
      for (std::size_t k = 0; k < deck.size(); ++k)
        if (c.name == deck[k]) SQLite::chooseCard(static_cast<int>(k) + 1, c);
    SQLite::SetSlot(0);
    open("River");
    Gold::onBoard(world)->currentGold = 5000;
    world.step();
  }
  std::vector<std::string> on(int p) {
    std::vector<std::string> names;
    for (const engine::ObjectRef& child : tap().blocks[static_cast<std::size_t>(p)]->children())
      if (child && !child->isDestroyed()) names.push_back(child->name());
    return names;
  }
  void clickCell(int p) {
    click(pixelOfWorld(field::cellCenter(p)));
    world.step();  // the wall's rule has run over the cell before the next click
  }
};

TEST_P(MouseWall, TheCellStaysTheMousesAfterAWall) {
  const WallCase& c = GetParam();
  for (int k : c.cards) {
    EXPECT_EQ(click(pixelOfCanvas(centreOf(tap().buttons[static_cast<std::size_t>(k)]))),
              engine::sdl::PressOutcome::Canvas);
    ASSERT_TRUE(tap().currentBlack) << "card " << k << " chosen";
    clickCell(c.cell);
  }
  EXPECT_EQ(on(c.cell), c.placed);
  click(pixelOfCanvas(centreOf(tap().trumpetButton)));
  ASSERT_TRUE(tap().trumpet);
  clickCell(c.cell);
  EXPECT_EQ(on(c.cell), c.afterTool);
  click(pixelOfCanvas(centreOf(tap().trumpetButton)));
  clickCell(c.cell);
  EXPECT_EQ(on(c.cell), c.afterTwice);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, MouseWall,
    ::testing::Values(WallCase{"LandWallThenUnit", 20, {kWall, kMonkey}, {"Wall", "Monkey"}, {"Wall"}, {}},
                      WallCase{"LandUnitThenWall", 11, {kMonkey, kWall}, {"Monkey", "Wall"}, {"Wall"}, {}},
                      WallCase{"RaftWallThenUnit",
                               30,
                               {kRaft, kWall, kMonkey},
                               {"Raft", "Wall", "Monkey"},
                               {"Raft", "Wall"},
                               {"Raft"}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
