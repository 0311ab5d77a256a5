// The night animals on their real templates: asleep by day (no shot, a "z" mark a second), awake
// on the night levels, woken for good by a bell, which only goes on a sleeper's cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/button_tap.h"
#include "battle/field.h"
#include "battle/gold.h"
#include "content/bomb_units.h"
#include "content/scenes.h"
#include "content/units.h"
#include "data/card_catalogue.h"
#include "data/data_support.h"
#include "data/level_facts.h"
#include "data/sqlite.h"
#include "defenders/bombs.h"
#include "defenders/frog.h"
#include "defenders/sleep.h"
#include "platform/facilities/game_services.h"
#include "platform/physics.h"
#include "support/battle_fixture.h"

namespace {

using engine::GameObject;
using engine::ObjectRef;
using engine::TemplateRef;

// One fixed step of the world, the unit in which the timing tolerances below are given.
constexpr float kStep = engine::World::kFixedDelta;
constexpr int kCell = 20;  // lane 2, x = 2

class NightAnimals : public datatest::AppFolders {
 protected:
  void SetUp() override {
    AppFolders::SetUp();
    installPackagedDatabase();
  }
  // Raises the player to the level and then chooses it, which decides between day and night. The
  // tests call it before they build the battle, so that the units come into the level meant for
  // them.
  static void playing(int level) {
    SQLite::upLevel(level, level);
    SQLite::chooseLevel(level);
  }
  // A monster that stands still two cells ahead, within a frog's reach.
  static ObjectRef target(battletest::BattleFixture& f) {
    // Built by hand from a sprite, a body, a collider and health, with nothing that would make it
    // walk or bite, so a change in its health is the work of the unit being tested.
    GameObject& m = f.world.createObject("standing", nullptr, {4, field::laneY(2)});
    m.setTag("Enemy");
    m.setLayer("Monster");
    m.addComponent<engine::Sprite>("monster", field::monsterOrder(2), engine::Vec2{0.6f, 0.6f});
    m.addComponent<engine::RigidBody>();
    m.addComponent<engine::BoxCollider>(engine::Vec2{0.6f, 0.6f}, true);
    // Enough hit points to outlast the shots of a whole test, so the target does not die while it
    // is being measured.
    m.addComponent<Health>().health = 1000;
    return m.ref();
  }
  // A destroyed object gives -1, which also counts as less than any full health; check that the
  // object is still there before comparing with less-than.
  static int hp(const ObjectRef& o) { return o ? o->getComponent<Health>()->health : -1; }
  static int live(const battletest::BattleFixture& f, const TemplateRef& t) {
    int n = 0;
    // The comparison adds 1 for each object made from that template, so the result is the number
    // in the world now and not the number ever made.
    f.world.forEachObject([&](GameObject& o) { n += o.sourceTemplate() == t; });
    return n;
  }
};

struct LevelCase {
  int level;
  bool awake;
};

class SleepByLevel : public NightAnimals, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(SleepByLevel, AFrogSpitsOnlyOnTheNightLevels) {
  playing(GetParam().level);
  battletest::BattleFixture f;
  const ObjectRef frog = f.placeUnit(unitTemplate("Frog"), kCell);
  const ObjectRef m = target(f);
  f.stepFor(10);
  if (GetParam().awake) {
    // Four hit points or more must be gone after ten seconds, which a single stray hit of one
    // point would not reach.
    EXPECT_LT(hp(m), 1000 - 3) << "a frog spits every 2 s or so";
    EXPECT_EQ(live(f, blastTemplate("Z")), 0);
  } else {
    EXPECT_EQ(hp(m), 1000) << "asleep, it never spits";
    EXPECT_GT(live(f, blastTemplate("Z")), 0);
    EXPECT_TRUE(frog) << "but it is there to be bitten";
  }
}

// The levels lie on both sides of each change between day and night: 8 and 9, 16 and 17, 24 and
// 25, then 32 for the end of the second night group, and 39 with the last level, where night falls
// within a group.
INSTANTIATE_TEST_SUITE_P(Levels, SleepByLevel,
                         ::testing::Values(LevelCase{8, false}, LevelCase{9, true}, LevelCase{16, true},
                                           LevelCase{17, false}, LevelCase{24, false}, LevelCase{25, true},
                                           LevelCase{32, true}, LevelCase{39, false},
                                           LevelCase{levels::kCount, true}),
                         [](const ::testing::TestParamInfo<LevelCase>& p) {
                           return "Level" + std::to_string(p.param.level);
                         });

// Steps through eight seconds and writes down each mark when it is first seen, with its time and
// place. The spacing, the drift and the lifetime are then worked out from that list.
TEST_F(NightAnimals, ASleeperGivesOffOneMarkASecondThatDriftsUpAndForwardForThreeSeconds) {
  playing(3);
  battletest::BattleFixture f;
  const ObjectRef mouse = f.placeUnit(bombUnitTemplate("Blaze"), kCell);
  const TemplateRef z = blastTemplate("Z");
  struct Seen {
    ObjectRef mark;
    float born;
    engine::Vec2 at;
  };
  std::vector<Seen> seen;
  // With a step of 0.02 s this is 400 steps.
  for (int i = 0; i < static_cast<int>(8 / kStep); ++i) {
    f.step();
    f.world.forEachObject([&](GameObject& o) {
      if (o.sourceTemplate() != z) return;
      // A mark lives for many steps and is met again on each of them; comparing references keeps
      // it to one entry, holding its earliest time and place.
      for (const Seen& s : seen)
        if (s.mark == ObjectRef(&o)) return;
      seen.push_back({o.ref(), f.now(), o.position()});
    });
  }
  ASSERT_GE(seen.size(), 7u);
  // A mark a second over eight seconds gives eight, with one either way for where the first and
  // the last fall.
  EXPECT_LE(seen.size(), 9u);
  for (std::size_t k = 1; k < seen.size(); ++k) EXPECT_NEAR(seen[k].born - seen[k - 1].born, 1.0f, 2 * kStep);
  EXPECT_FLOAT_EQ(seen[0].at.x, f.cell(kCell).position().x) << "made where the sleeper is";
  // The last few are still drifting; the older ones are gone three seconds after their making.
  const Seen& last = seen.back();
  const float age = f.now() - last.born;
  ASSERT_TRUE(last.mark);
  // The drift is 0.2 units a second along each axis: a mark half a second old is 0.1 to the right
  // and 0.1 up.
  EXPECT_NEAR(last.mark->position().x - last.at.x, 0.2f * age, 0.02f);
  EXPECT_NEAR(last.mark->position().y - last.at.y, 0.2f * age, 0.02f);
  // A reference turns false once its object is destroyed, so this checks both directions: at 8 s a
  // mark from second 2 has to be gone and one from second 7 has to be there.
  for (const Seen& s : seen) EXPECT_EQ(static_cast<bool>(s.mark), f.now() - s.born < 3.0f - kStep) << s.born;
  EXPECT_TRUE(mouse) << "a sleeping blaze bomb does not go off";
}

TEST_F(NightAnimals, ABellWakesTheSleepersOfItsCellForGoodAndIsGoneTwoSecondsLater) {
  playing(5);
  battletest::BattleFixture f;
  GameObject& cell = f.cell(kCell);
  const ObjectRef frog = f.placeUnit(unitTemplate("Frog"), kCell);
  // Cell 29 holds a second sleeper, which the bell is not placed on.
  const ObjectRef neighbour = f.placeUnit(unitTemplate("Frog"), kCell + 9);
  const ObjectRef m = target(f);
  f.stepFor(4);
  // Confirms that the frog really slept through the first four seconds; otherwise the shots
  // counted later could not be put down to the bell.
  ASSERT_EQ(hp(m), 1000);
  const ObjectRef bell = f.placeUnit(bombUnitTemplate("Bell"), kCell);
  f.step();  // the bell's first step
  f.step();  // and the frog's next one
  // Waking has two halves: Sleep is switched off and the unit's own behaviour is switched on.
  EXPECT_FALSE(frog->getComponent<Sleep>()->enabled()) << "awake within one step, and for good";
  EXPECT_TRUE(frog->getComponent<Frog>()->enabled());
  EXPECT_TRUE(neighbour->getComponent<Frog>() && !neighbour->getComponent<Frog>()->enabled())
      << "a bell wakes its own cell only";
  ASSERT_TRUE(f.stepUntil([&] { return !bell; }, 3));
  // The bell was placed at 4 s and needs one step to start, so with a step of 0.02 s it is gone at
  // about 6.02 s.
  EXPECT_NEAR(f.now(), 4 + 2 + kStep, 3 * kStep) << "the bell rings for 2 s";
  const int before = hp(m);
  f.stepFor(6);
  EXPECT_LT(hp(m), before - 1) << "it spits on after the bell is gone";
  // Only the frog is left: the bell was a child of the cell too and has to leave it when it goes.
  EXPECT_EQ(cell.children().size(), 1u);
}

// The fuse runs out while the block is asleep without setting it off. Waking changes its tag
// first, and the 16 balls come a step later, so the tag and the balls are checked on separate
// steps.
TEST_F(NightAnimals, AWokenBombWhoseFuseHasRunGoesOffOnItsNextStep) {
  playing(2);
  battletest::BattleFixture f;
  const ObjectRef bomb = f.placeUnit(bombUnitTemplate("Freeze"), kCell);
  f.stepFor(5);
  ASSERT_TRUE(bomb) << "asleep, past its fuse";
  EXPECT_TRUE(bomb->compareTag("Player")) << "a sleeping ice block is bitten like any unit";
  f.placeUnit(bombUnitTemplate("Bell"), kCell);
  f.step(2);  // the bell rings, the block wakes
  EXPECT_TRUE(bomb->compareTag("Freeze"));
  EXPECT_EQ(live(f, projectileTemplate("Freeze_ball")), 0);
  f.step();  // its first step awake
  EXPECT_EQ(live(f, projectileTemplate("Freeze_ball")), 16);
}

TEST_F(NightAnimals, ASleepingOwlIsBittenAndTurnsNobodyAnAwakeOneTurnsItsFirstMonster) {
  // Level 3 is a day and level 11 a night; each pass builds a new battle, so nothing carries over
  // from the sleeping owl to the awake one.
  for (const int level : {3, 11}) {
    SCOPED_TRACE(level);
    playing(level);
    battletest::BattleFixture f;
    const ObjectRef owl = f.placeUnit(unitTemplate("Owl"), kCell);
    const int full = hp(owl);
    const ObjectRef m = f.spawnMonster("monster", 2, 3.2f);
    f.stepFor(4);
    if (level == 3) {
      // Has to stop the test: for an owl that is gone hp() gives -1, and the comparison with full
      // health would pass for the wrong reason.
      ASSERT_TRUE(owl);
      EXPECT_TRUE(owl->compareTag("Player"));
      EXPECT_LT(hp(owl), full) << "monsters bite a sleeping owl";
      EXPECT_TRUE(m && m->compareTag("Enemy")) << "and it turns nobody";
    } else {
      EXPECT_FALSE(owl) << "used up on its first monster";
      EXPECT_TRUE(m && m->compareTag("Player")) << "turned to the player's side";
    }
  }
}

// Through the bar, as a player does it: a bell is refused on an empty cell and on a cell whose unit
// does not sleep, and placed on a sleeper.
class BellOnTheBar : public NightAnimals {
 protected:
  void SetUp() override {
    NightAnimals::SetUp();
    previous_ = engine::setGameServices(std::make_shared<engine::FakeGameServices>());
  }
  void TearDown() override {
    engine::setGameServices(previous_);
    NightAnimals::TearDown();
  }
  std::shared_ptr<engine::GameServices> previous_;
};

TEST_F(BellOnTheBar, GoesOnlyOnASleepersCell) {
  playing(36);  // a day level, with the bell unlocked
  const auto catalogue = CardCatalogue::getListCards();
  // Looks a card up by name; an unknown name gives an empty card instead of an error.
  auto card = [&](const char* name) {
    for (const Card& c : catalogue)
      if (c.name == name) return c;
    return Card();
  };
  // Deck places count from 1 and the buttons on the bar from 0, so the frog is button 0, the bell
  // button 1 and the hamster button 2.
  SQLite::chooseCard(1, card("Frog"));
  SQLite::chooseCard(2, card("Bell"));
  SQLite::chooseCard(3, card("Hamster"));
  engine::World world(1);
  content::registerScenes(world);
  world.openScene("Sea");
  world.frame();
  world.step();
  Button_tap* tap = nullptr;
  world.forEachObject([&](GameObject& o) {
    if (!tap) tap = o.getComponent<Button_tap>();
  });
  ASSERT_TRUE(tap);
  auto cellAt = [&](int p) -> GameObject& { return *tap->blocks.at(static_cast<std::size_t>(p)); };
  // Plays a whole placement: presses the card's button, taps the cell and runs one step. It counts
  // as placed when the cell has more children than before, which works for a bell too, as it joins
  // the sleeper in its cell.
  auto place = [&](int button, int p) {
    const auto before = cellAt(p).children().size();
    tap->buttons.at(static_cast<std::size_t>(button))->press();
    world.pointerDown(field::cellCenter(p));
    world.step();
    return cellAt(p).children().size() > before;
  };
  const int gold = Gold::onBoard(world)->currentGold;
  EXPECT_TRUE(place(2, 11));  // a hamster: awake by day, nothing to wake
  EXPECT_FALSE(place(1, 11)) << "no sleeper in the cell";
  EXPECT_FALSE(place(1, 12)) << "an empty cell";
  // The hamster cost 50. Both bells were refused after it, so the total must not have moved any
  // further.
  EXPECT_EQ(Gold::onBoard(world)->currentGold, gold - 50) << "refused bells cost nothing";
  EXPECT_TRUE(place(0, 10));
  // Taken before the bell is placed, while the frog is the cell's only child.
  const ObjectRef frog = cellAt(10).children()[0];
  EXPECT_TRUE(place(1, 10));
  // The frog and the bell cost 75 together, on top of the hamster's 50.
  EXPECT_EQ(Gold::onBoard(world)->currentGold, gold - 50 - 75);
  // Two steps, one for the bell to ring and one for the frog to wake.
  world.step();
  world.step();
  EXPECT_FALSE(frog->getComponent<Sleep>()->enabled()) << "the bell woke it";
}

}  // namespace
