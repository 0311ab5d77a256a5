// The hit-point bars over the monsters of a battle: over the one under the pointer, its hit points
// left against those its template gave it, and over every one with the setting on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/field.h"
#include "battle/health.h"
#include "content/hit_bars.h"
#include "content/monsters.h"
#include "content/scenes.h"
#include "data/data_support.h"
#include "data/sqlite.h"
#include "platform/facilities/game_services.h"
#include "platform/game_loop.h"
#include "platform/presentation_settings.h"
#include "platform/presenter.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace {

using engine::GameObject;
using engine::Vec2;

// The tests differ in a setting that has to be stored before the scene opens, so the usual setup
// lives in open(), which a test calls first, and SetUp is left empty.
class HitBarsTest : public datatest::AppFolders {
 protected:
  // Stores the language and the bar setting first, then picks level 3 and opens the battle scene,
  // and runs two frames so that a test starts on a scene already running.
  void open(bool always) {
    AppFolders::SetUp();
    installPackagedDatabase();
    engine::settings::setString("language", "en");
    engine::settings::setInt(engine::kHitBarsKey, always ? 1 : 0);
    previous_ = engine::setGameServices(std::make_shared<engine::FakeGameServices>());
    SQLite::upLevel(3, 3);
    SQLite::chooseLevel(3);
    content::registerScenes(world);
    world.openScene("Ground");
    frames(2);
  }
  void TearDown() override {
    // previous_ is filled by open(), so a test that never opened the scene has nothing to put back
    // here.
    if (previous_) engine::setGameServices(previous_);
    AppFolders::TearDown();
  }
  void SetUp() override {}

  void frames(int n) {
    engine::LoopOptions options;
    // The frame limit is what makes runLoop return; the world keeps its state between calls, so
    // successive calls carry on the same battle.
    options.maxFrames = n;
    engine::runLoop(world, presenter, screen, options);
  }
  // The pointer over `at`; off the picture (onto the bars beside it) when not onPicture.
  void hover(Vec2 at, bool onPicture = true) {
    engine::InputEvent e;
    e.kind = engine::InputEvent::Kind::Hover;
    e.onPicture = onPicture;
    const engine::Camera& c = world.camera();
    // Canvas units for one world unit: the canvas height covers twice halfHeight. With a
    // halfHeight of 5, a point 2 units right of the camera centre lands a fifth of the canvas
    // height right of the middle.
    const float scale = engine::kCanvasHeight / (2 * c.halfHeight);
    e.canvas = {engine::kCanvasWidth / 2 + (at.x - c.center.x) * scale,
                engine::kCanvasHeight / 2 + (at.y - c.center.y) * scale};
    e.world = at;
    // The event waits in the presenter until a frame reads it, so one frame runs before the caller
    // looks at the bars.
    presenter.queue(e);
    frames(1);
  }
  // A monster of that template at `at`, made as a wave makes one.
  GameObject& monster(std::string_view name, Vec2 at) {
    GameObject& m = world.instantiate(monsterTemplates().find(name), at);
    world.frame();
    return m;
  }
  // The fills shown, each with the width it has.
  std::vector<const engine::Sprite*> fills() {
    std::vector<const engine::Sprite*> shown;
    world.forEachObject([&](const GameObject& o) {
      // Hidden bars may stay in the world as objects, so a fill counts only when it and its
      // parents are active and its sprite is enabled.
      if (o.name() != "HitBarFill" || !o.activeInHierarchy()) return;
      const auto* s = o.getComponent<engine::Sprite>();
      if (s && s->enabled()) shown.push_back(s);
    });
    return shown;
  }

  engine::World world{1};
  engine::NullPresenter presenter;
  engine::Screen screen;

 private:
  std::shared_ptr<engine::GameServices> previous_;
};

class HoveredMonster : public HitBarsTest, public ::testing::WithParamInterface<std::string_view> {};

TEST_P(HoveredMonster, ShowsItsHitPointsLeftAgainstWhatItCameInWith) {
  open(false);
  // Cells are numbered row by row from zero, so this is column 6 of row 2.
  GameObject& m = monster(GetParam(), field::cellCenter(2 * field::kColumns + 6));
  Health* health = m.getComponent<Health>();
  ASSERT_TRUE(health);
  const int full = health->health;  // what the template gave it
  // With a single hit point the half below would be 0, which is no longer a wounded monster.
  ASSERT_GT(full, 1);
  hover({20, 20});  // away from it first
  EXPECT_TRUE(fills().empty()) << "no bar without the pointer on a monster";
  health->health = full / 2;
  hover(m.position());
  const auto shown = fills();
  ASSERT_EQ(shown.size(), 1u);
  // full / 2 is a whole-number division, the same one that set the health: 15 hit points leave 7,
  // and the bar is 7/15 of its full width. The cast keeps the second division from dropping to 0.
  EXPECT_NEAR(shown[0]->size.x, content::HitBars::kWidth * static_cast<float>(full / 2) / full, 1e-4f);
  EXPECT_NEAR(shown[0]->gameObject().position().y, m.position().y, 1.0f) << "by the monster";
  hover({20, 20});
  EXPECT_TRUE(fills().empty()) << "gone with the pointer";
  hover(m.position());
  ASSERT_EQ(fills().size(), 1u);
  // The world position is the same as a moment ago; only onPicture differs, so that flag alone has
  // to hide the bar.
  hover(m.position(), false);
  EXPECT_TRUE(fills().empty()) << "gone with the pointer off the picture";
}

std::vector<std::string_view> everyMonster() {
  std::vector<std::string_view> names;
  for (const MonsterTuning& t : monsterTuning()) names.push_back(t.name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(Every, HoveredMonster, ::testing::ValuesIn(everyMonster()),
                         [](const ::testing::TestParamInfo<std::string_view>& p) {
                           // The monster's name becomes part of the test's name, and GoogleTest
                           // accepts only letters, digits and underscores there.
                           return std::string(p.param);
                         });

TEST_F(HitBarsTest, WithTheSettingOnEveryMonsterCarriesOne) {
  open(true);
  GameObject& a = monster("monster", field::cellCenter(6));
  GameObject& b = monster("tank", field::cellCenter(4 * field::kColumns + 6));
  a.getComponent<Health>()->health = 5;
  // The pointer rests away from both monsters, so the bars counted below come from the setting and
  // not from hovering.
  hover({20, 20});
  std::vector<float> widths;
  for (const engine::Sprite* s : fills()) widths.push_back(s->size.x);
  // The order in which objects are visited is not relied on: after sorting, the wounded walker
  // must be first and an unhurt monster last.
  std::sort(widths.begin(), widths.end());
  ASSERT_GE(widths.size(), 2u);
  // The plain walker comes with 10 hit points, so 5 left makes half the width.
  EXPECT_NEAR(widths.front(), content::HitBars::kWidth * 5 / 10, 1e-4f) << "the plain walker at half";
  EXPECT_NEAR(widths.back(), content::HitBars::kWidth, 1e-4f) << "the tank untouched";
  (void)b;
}

}  // namespace
