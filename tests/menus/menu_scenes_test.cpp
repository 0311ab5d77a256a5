// What the menu scenes are made of, whatever the player does on them: a name of its own for every
// pressable object (the headless runner presses by name), a picture in the sprite map for every
// image, and everything on the canvas where it can be seen.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "content/pictures.h"
#include "menus/menus_support.h"
#include "platform/app.h"
#include "platform/files.h"

namespace {

class MenuScene : public menustest::MenuTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // Everything unlocked and affordable, so that every button is usable.
    progress({.level = 40, .card = 40, .currentLevel = 20, .slot = 0, .coin = 100});
    open(GetParam());
  }
};

TEST_P(MenuScene, EveryPressableObjectHasANameOfItsOwn) {
  std::map<std::string, int> seen;
  // Hidden boards count with their buttons; a button switched off for the whole level (the first
  // level's bases, named by the cells they stand for, on every other level) takes no press at all.
  world.forEachObject([&](engine::GameObject& o) {
    if (const auto* b = o.getComponent<engine::Button>(); b && b->enabled()) ++seen[o.name()];
  });
  EXPECT_FALSE(seen.empty());
  for (const auto& [name, count] : seen) {
    EXPECT_EQ(count, 1) << "\"" << name << "\" names " << count << " pressable objects";
    EXPECT_FALSE(name.empty());
  }
}

TEST_P(MenuScene, EveryPictureHasItsOwnEntryInTheSpriteMap) {
  const auto map =
      nlohmann::json::parse(engine::files::readText(engine::app::packagePath() + "/sprites/sprite_map.json"))
          .at("pictures");
  std::set<std::string> rows;  // the cards and monsters, whose pictures are in their rows
  for (const TablePicture& p : tablePictures()) rows.emplace(p.id);
  std::set<std::string> missing;
  world.forEachObject([&](engine::GameObject& o) {
    for (const auto* image : o.getComponents<engine::Image>())
      if (!image->picture.empty() && !map.contains(image->picture) && !rows.count(image->picture))
        missing.insert(image->picture);
  });
  EXPECT_TRUE(missing.empty()) << *missing.begin();
}

// A canvas object lies inside the canvas, and the texts and buttons of a board lie inside the board.
TEST_P(MenuScene, EverythingOnTheCanvasCanBeSeen) {
  const auto within = [](const engine::GameObject& o, engine::Vec2 centre, engine::Vec2 size) {
    const engine::UiRect* r = o.getComponent<engine::UiRect>();
    const engine::Vec2 p = o.position();
    return p.x - r->size.x / 2 >= centre.x - size.x / 2 - 0.5f &&
           p.x + r->size.x / 2 <= centre.x + size.x / 2 + 0.5f &&
           p.y - r->size.y / 2 >= centre.y - size.y / 2 - 0.5f &&
           p.y + r->size.y / 2 <= centre.y + size.y / 2 + 0.5f;
  };
  world.forEachObject([&](engine::GameObject& o) {
    if (!o.getComponent<engine::UiRect>()) return;
    EXPECT_TRUE(within(o, {960, 540}, {1920, 1080})) << o.name();
    if (!o.getComponent<engine::Text>() && !o.getComponent<engine::Button>()) return;
    for (const engine::GameObject* up = o.parent(); up; up = up->parent())
      if (up->name().find("Board") != std::string::npos) {
        EXPECT_TRUE(within(o, up->position(), up->getComponent<engine::UiRect>()->size))
            << o.name() << " sticks out of " << up->name();
      }
  });
}

INSTANTIATE_TEST_SUITE_P(Scenes, MenuScene,
                         ::testing::Values("Home", "Level", "Preview", "Ground", "River", "Sea"));

}  // namespace
