// The weather of the rain and cloud levels: puddles placed by level, the monsters they release after
// the final wave begins, and clouds that fade under a firefly or after a bird's shot.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "battle/battle_events.h"
#include "battle/spawn.h"
#include "battle/wave_support.h"
#include "content/bomb_units.h"
#include "content/support_units.h"
#include "content/terrain.h"
#include "economy/cloud.h"
#include "economy/rain.h"
#include "support/battle_fixture.h"

namespace {

using engine::GameObject;
using engine::ObjectRef;

// A battlefield with a wave director that does not run: the test says when the final wave begins.
class RainTest : public wavetest::WaveTest {
 protected:
  // The progress is set before the battlefield is built, since the level decides how many puddles
  // the rain attempts. Must be called before f(), rain() or finalWave(), which all rely on what it
  // creates.
  void play(int level) {
    setProgress(level, level, level);
    field_.emplace(1);
    GameObject& bottom = f().world.createObject("Bottom");
    Spawn& s = bottom.addComponent<Spawn>();
    // Disabled, so the round stays where the test puts it: 1 of 10 until finalWave() raises it to
    // 10.
    s.setEnabled(false);
    s.maxRound = 10;
    s.round = 1;
    spawn = &s;
  }
  // The rain over `cells` (every cell from column 2 on, as in the scene, when none are given).
  engine::Ref<Rain> rain(std::optional<std::vector<int>> cells = std::nullopt) {
    GameObject& o = f().world.createObject("Rain");
    if (cells) {
      auto& r = o.addComponent<Rain>();
      r.puddle = puddleTemplate();
      // Cells are listed before the caller runs the first frame, in which the rain makes its first
      // attempts.
      for (int p : *cells) r.blocks.push_back(f().cell(p).ref());
      return &r;
    }
    dressRain(o, f().layout);
    return o.getComponent<Rain>();
  }
  int puddles() const {
    int n = 0;
    // The comparison gives 0 or 1, so the sum is the number of live objects tagged as puddles.
    field_->world.forEachObject([&](const GameObject& o) { n += o.compareTag("Puddle"); });
    return n;
  }
  void finalWave() { spawn->round = spawn->maxRound; }
  battletest::BattleFixture& f() { return *field_; }
  const battletest::BattleFixture& f() const { return *field_; }

  engine::Ref<Spawn> spawn;

 private:
  std::optional<battletest::BattleFixture> field_;
};

struct AttemptCase {
  int level;
  // Two separate numbers, not running totals: level 9 has 2 puddles after creation and 5 once the
  // final wave has begun.
  int atCreation, atFinalWave;
};
void PrintTo(const AttemptCase& c, std::ostream* os) { *os << "level " << c.level; }

class RainAttempts : public RainTest, public ::testing::WithParamInterface<AttemptCase> {};

// On free cells every attempt makes a puddle, so the puddles count the attempts.
TEST_P(RainAttempts, ByLevelAtCreationAndAtTheFinalWave) {
  const AttemptCase& c = GetParam();
  play(c.level);
  const engine::Ref<Rain> r = rain();
  f().world.frame();
  EXPECT_EQ(puddles(), c.atCreation);
  f().stepFor(1);
  EXPECT_EQ(puddles(), c.atCreation) << "nothing more before the final wave";
  finalWave();
  f().step();
  EXPECT_EQ(puddles(), c.atCreation + c.atFinalWave);
  // Holds for levels without puddles too: the rain notes the final wave even when it has nothing
  // to place.
  EXPECT_TRUE(r->isSpawn) << "the final wave was seen on every level";
  f().stepFor(2);
  EXPECT_EQ(puddles(), c.atCreation + c.atFinalWave) << "the final wave's puddles come once";
}

// Levels 8 and 17 sit just outside the rainy ones, 9 to 16, and pin both ends of that range.
INSTANTIATE_TEST_SUITE_P(Levels, RainAttempts,
                         ::testing::Values(AttemptCase{8, 0, 0}, AttemptCase{9, 2, 3}, AttemptCase{12, 5, 3},
                                           AttemptCase{16, 9, 3}, AttemptCase{17, 0, 0},
                                           AttemptCase{25, 0, 0}));

TEST_F(RainTest, PuddlesLieOnFreeGroundCellsWithTheUnitOrderOfTheirLane) {
  play(16);
  rain();
  f().world.frame();
  int seen = 0;
  for (int p = 0; p < field::kCells; ++p)
    for (const ObjectRef& kid : f().cell(p).children()) {
      // No units were placed in this test, so anything found in a cell has to be a puddle.
      ASSERT_TRUE(kid->compareTag("Puddle"));
      EXPECT_GE(field::columnOfCell(p), 2) << "not on the two columns at the player's end";
      EXPECT_EQ(kid->getComponent<engine::Sprite>()->sortingOrder, field::unitOrder(field::laneOfCell(p)));
      EXPECT_EQ(f().cell(p).children().size(), 1u);
      ++seen;
    }
  // Level 16 makes nine attempts at creation, and on free cells none is lost.
  EXPECT_EQ(seen, 9);
}

// Level 16 brings nine attempts at creation and three at the final wave. All twelve fall on three
// occupied cells, so none may leave a puddle or shorten the list.
TEST_F(RainTest, AnAttemptOnAnOccupiedCellIsLostAndTheCellStaysListed) {
  play(16);
  for (int p : {20, 21, 22}) f().placeUnit(p);
  const engine::Ref<Rain> r = rain(std::vector<int>{20, 21, 22});
  f().world.frame();
  EXPECT_EQ(puddles(), 0);
  EXPECT_EQ(r->blocks.size(), 3u);
  // ... and with no puddle there is no monster from the rain either.
  BattleEventCapture events;
  finalWave();
  // Longer than the 5 s a puddle may wait, so a monster from a puddle would have shown up by now.
  f().stepFor(8);
  EXPECT_EQ(puddles(), 0);
  EXPECT_TRUE(events.named("spawn").empty());
}

TEST_F(RainTest, APuddleReleasesOneMonsterIntoItsLaneOneToFiveSecondsAfterTheFinalWaveBegins) {
  play(9);
  rain(std::vector<int>{23});  // lane 2, column 5
  f().world.frame();
  // Level 9 makes two attempts, but the single cell leaves the list with the first puddle, so the
  // second finds nowhere to go. The final wave's three attempts find the list empty as well.
  ASSERT_EQ(f().cell(23).children().size(), 1u);
  // Copied out of the list, because the cell's children change once a monster is released.
  const ObjectRef puddle = f().cell(23).children()[0];
  f().stepFor(30);
  EXPECT_EQ(f().cell(23).children().size(), 1u) << "waits for the final wave";

  BattleEventCapture events;
  finalWave();
  const float began = f().now();
  ASSERT_TRUE(f().stepUntil([&] { return !events.named("spawn").empty(); }, 6));
  const float released = f().now();
  EXPECT_GT(released, began + Puddle::ReleaseMin);
  // The wait may end between two steps, and the release then comes with the next one; 0.03 s
  // allows for that.
  EXPECT_LE(released, began + Puddle::ReleaseMax + 0.03f);

  const BattleEvent e = events.named("spawn").front();
  EXPECT_EQ(e.text("source"), "puddle");
  EXPECT_EQ(e.text("template"), "monster");
  EXPECT_EQ(e.integer("lane"), 2);
  GameObject* zone = f().world.find("Spawn_2");
  // Asserted before its children are read, as a lookup by name can come back empty.
  ASSERT_NE(zone, nullptr);
  ASSERT_EQ(zone->children().size(), 1u) << "moved under the lane's spawn zone";
  GameObject& m = *zone->children()[0];
  EXPECT_EQ(m.getComponent<engine::Sprite>()->sortingOrder, field::monsterOrder(2));
  EXPECT_NEAR(m.position().x, field::cellCenter(23).x, 0.05f) << "out of the puddle";
  EXPECT_TRUE(puddle) << "the puddle stays";
  // The lane's list is read one step after the release, which gives the count time to take the
  // monster in.
  f().step();
  const auto& lane2 = f().counting().ground2;
  EXPECT_NE(std::find(lane2.begin(), lane2.end(), m.ref()), lane2.end()) << "listed in its lane";

  f().stepFor(60);
  EXPECT_EQ(events.named("spawn").size(), 1u) << "one monster per puddle";
}

TEST_F(RainTest, AFinalWavePuddleReleasesOneToFiveSecondsAfterItIsMade) {
  play(9);
  // Six free cells of lane 3 for five puddles, so no attempt fails for want of a cell.
  rain(std::vector<int>{30, 31, 32, 33, 34, 35});
  f().world.frame();
  finalWave();
  BattleEventCapture events;
  f().step();
  const float made = f().now();
  ASSERT_EQ(puddles(), 5);  // 2 at creation, 3 at the final wave
  ASSERT_TRUE(f().stepUntil([&] { return events.named("spawn").size() == 5; }, 6));
  for (const BattleEvent& e : events.named("spawn")) {
    // Puddles from creation count from the start of the final wave and the new ones from when they
    // are made, about a step apart. The 0.03 s on both ends lets one range serve both.
    EXPECT_GT(e.t, made + Puddle::ReleaseMin - 0.03);
    EXPECT_LE(e.t, made + Puddle::ReleaseMax + 0.03);
    EXPECT_EQ(e.integer("lane"), 3);
  }
}

TEST_F(RainTest, APuddleInACellWithoutALaneKeepsItsMonsterUnderTheCell) {
  play(9);
  // The name holds no digit with a dot, so no lane can be read from it. Puddle and monster then
  // keep their templates' sorting orders, and the event reports lane -1.
  GameObject& odd = f().world.createObject("Pond", nullptr, {4, -3});
  GameObject& r = f().world.createObject("Rain");
  auto& rainRef = r.addComponent<Rain>();
  rainRef.puddle = puddleTemplate();
  rainRef.blocks.push_back(odd.ref());
  f().world.frame();
  ASSERT_EQ(odd.children().size(), 1u);
  const GameObject& puddle = *odd.children()[0];
  const int templateOrder = puddle.getComponent<engine::Sprite>()->sortingOrder;
  EXPECT_EQ(templateOrder, 0) << "the template's own order";
  EXPECT_TRUE(rainRef.blocks.empty()) << "the cell leaves the list all the same";

  finalWave();
  BattleEventCapture events;
  ASSERT_TRUE(f().stepUntil([&] { return !events.named("spawn").empty(); }, 6));
  EXPECT_EQ(events.named("spawn")[0].integer("lane"), -1);
  ASSERT_EQ(odd.children().size(), 2u) << "the monster stays under the cell";
  // The puddle was the first child, so the monster joins the cell as the second.
  const GameObject& m = *odd.children()[1];
  EXPECT_EQ(m.getComponent<engine::Sprite>()->sortingOrder, 0) << "and keeps its template's order";
  // After its release the puddle's next time lies a full Rest ahead, which is what keeps it to one
  // monster. The 0.05 s covers the steps since the release.
  EXPECT_GE(puddle.getComponent<Puddle>()->nextSpawn, f().now() + Puddle::Rest - 0.05f);
}

// --- clouds ---------------------------------------------------------------------------------------

class CloudTest : public ::testing::Test, public battletest::BattleFixture {
 protected:
  // One cloud over cells 22 to 24 (lane 2, columns 4 to 6).
  engine::Ref<Cloud> hang() {
    // The parent zone stands at the origin, so the position given for the cloud is also its place
    // in the world.
    GameObject& zone = world.createObject("CloudZone");
    GameObject& c = world.createObject("Cloud", &zone, {5, field::laneY(2)});
    c.setTag("Cloud");
    c.addComponent<engine::Sprite>("cloud", 62, engine::Vec2{3, 1});
    c.addComponent<engine::RigidBody>();
    c.addComponent<engine::BoxCollider>(engine::Vec2{3, 1}, true);
    return &c.addComponent<Cloud>();
  }
  // The sprite's opacity runs from 0 to 1 while the cloud's alpha runs from 0 to 255, so 255 shows
  // as 1.
  static float opacity(const Cloud& c) { return c.gameObject().getComponent<engine::Sprite>()->color.a; }
  // The fixed steps of a fade to `alpha`: from the first step that changes the opacity to the one
  // that reaches `alpha` (-1 if it does not within `limit` steps).
  int fadeSteps(const Cloud& c, int alpha, int limit = 200) {
    // The starting value must differ from the target, otherwise no change is seen and the result
    // is -1.
    const int start = c.alpha;
    int n = 0;
    for (int i = 0; i < limit; ++i) {
      step();
      // Steps before the first change are not counted, so a wait ahead of the fade does not
      // lengthen it. Alpha moves by 5 a step: from 255 the first counted step gives 250 and the
      // 51st gives 0.
      if (n == 0 && c.alpha == start) continue;
      ++n;
      if (c.alpha == alpha) return n;
    }
    return -1;
  }
};

TEST_F(CloudTest, AFireflyUnderItClearsItInFiftyOneStepsAndItReturnsAsSlowly) {
  const engine::Ref<Cloud> c = hang();
  step(3);
  EXPECT_EQ(c->alpha, 255);
  EXPECT_FLOAT_EQ(opacity(*c), 1);
  const ObjectRef firefly = placeUnit(supportUnitTemplate("Firefly"), 23);
  EXPECT_EQ(fadeSteps(*c, 0), 51);
  EXPECT_FLOAT_EQ(opacity(*c), 0);
  // Twenty steps would bring the opacity back to 100 if the cloud began to return.
  step(20);
  EXPECT_EQ(c->alpha, 0) << "stays clear while the firefly stands there";

  world.destroy(firefly);
  EXPECT_EQ(fadeSteps(*c, 255), 51);
  EXPECT_FLOAT_EQ(opacity(*c), 1);
}

TEST_F(CloudTest, OtherUnitsUnderItChangeNothing) {
  const engine::Ref<Cloud> c = hang();
  placeUnit(supportUnitTemplate("Stone"), 22);
  // More than the 51 steps of a full fade, so a cloud that reacted to this unit would be clear by
  // now.
  step(60);
  EXPECT_EQ(c->alpha, 255);
  EXPECT_FALSE(c->hide);
}

TEST_F(CloudTest, ABirdsShotClearsItForThirtySecondsWhateverTheFirefliesDo) {
  const engine::Ref<Cloud> c = hang();
  step();
  // The shot reaches the cloud through its CloudCover base, so the call goes through that type
  // here.
  CloudCover& cover = *c.get();
  cover.birdHide();
  const float struck = now();
  EXPECT_EQ(fadeSteps(*c, 0), 51);
  // A firefly comes and goes under it meanwhile.
  ObjectRef firefly = placeUnit(supportUnitTemplate("Firefly"), 24);
  stepFor(5);
  world.destroy(firefly);
  // Ten seconds of the thirty have passed, and the firefly's leaving must not have started the
  // return.
  stepFor(5);
  EXPECT_EQ(c->alpha, 0);
  // The higher limit is needed because the rest of the thirty seconds is waited out inside this
  // call, before the first counted step.
  EXPECT_EQ(fadeSteps(*c, 255, 2000), 51) << "back to opaque";
  EXPECT_FALSE(c->hiding);
  // The fade ends on its 51st step, so going back 50 steps gives the time at which it began.
  EXPECT_GT(now() - 50 * engine::World::kFixedDelta, struck + c->cloudRate) << "after 30 s";
  EXPECT_LE(now() - 50 * engine::World::kFixedDelta, struck + c->cloudRate + 0.05f);
}

TEST_F(CloudTest, TheDovesBirdClearsTheScenesCloudItFliesThrough) {
  GameObject& zone = world.createObject("CloudZone");
  dressClouds(world, zone);
  ASSERT_FALSE(zone.children().empty());
  const engine::Ref<Cloud> c = zone.children()[0]->getComponent<Cloud>();
  ASSERT_TRUE(c);
  step();
  // Created right on the cloud, so the two overlap from the start and the hit comes within the
  // second allowed.
  world.instantiate(blastTemplate("Bird_ball"), c->gameObject().position());
  ASSERT_TRUE(stepUntil([&] { return c->hiding; }, 1));
  const float struck = now();
  EXPECT_EQ(fadeSteps(*c, 0), 51);
  // Starts at 1 because child 0 is the cloud that was struck.
  for (std::size_t k = 1; k < zone.children().size(); ++k)
    EXPECT_EQ(zone.children()[k]->getComponent<Cloud>()->alpha, 255) << "the other clouds stay";
  ASSERT_TRUE(stepUntil([&] { return !c->hiding; }, 31));
  EXPECT_NEAR(now() - struck, 30, 0.05f);
}

TEST_F(CloudTest, AfterABirdsClearingAFireflyStillUnderItKeepsItClear) {
  const engine::Ref<Cloud> c = hang();
  placeUnit(supportUnitTemplate("Firefly"), 22);
  // The firefly has begun its own clearing before the shot, so both causes are at work together.
  step(2);
  c->birdHide();
  const float struck = now();
  ASSERT_TRUE(stepUntil([&] { return !c->hiding; }, 31));
  EXPECT_GT(now(), struck + 30);
  step();
  // With the shot's time over, the firefly's hold takes over within one step, and alpha is still 0
  // because the return never gets under way.
  EXPECT_TRUE(c->hide) << "the firefly clears it again at once";
  EXPECT_EQ(c->alpha, 0);
}

TEST_F(CloudTest, ItTremblesWithoutDrifting) {
  const engine::Ref<Cloud> c = hang();
  const float x = c->gameObject().position().x;
  world.frame();
  const float first = c->gameObject().position().x;
  EXPECT_NE(first, x);
  // With the frame above this makes 102 frames, after which the small shifts have cancelled out
  // and the cloud is back at its starting x.
  for (int i = 0; i < 101; ++i) world.frame();
  EXPECT_NEAR(c->gameObject().position().x, x, 1e-5f);
  EXPECT_NE(c->gameObject().position().x, first);
}

TEST_F(CloudTest, SetHideFadesItByHand) {
  const engine::Ref<Cloud> c = hang();
  c->setHide(true);
  EXPECT_EQ(fadeSteps(*c, 0), 51);
  c->setHide(false);
  step(10);
  // Ten steps at 5 each raise alpha from 0 to 50.
  EXPECT_EQ(c->alpha, 50);
}

}  // namespace
