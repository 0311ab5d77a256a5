#pragma once
// A headless battlefield for behaviour tests: a world with the shared geometry, helpers to put a
// unit in a cell and monsters in a lane the way the deployment bar and the wave director do, and a
// fixed clock to step.
//
//   struct MyTest : battletest::BattleTest {};
//   TEST_F(MyTest, X) {
//     engine::ObjectRef unit = placeUnit(20);             // cell 20 = lane 2, column 2
//     engine::ObjectRef m = spawnMonster("monster", 2);   // at the lane's spawn zone
//     stepFor(3.0f);
//   }
//
// Handles returned read as none once the object is gone; keep them rather than raw pointers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "battle/counting.h"
#include "battle/field.h"
#include "battle/health.h"
#include "content/battlefield.h"
#include "content/monsters.h"
#include "defenders/sleep.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace battletest {

class BattleFixture {
 public:
  explicit BattleFixture(std::uint64_t seed = 1, std::vector<int> waterCells = {})
      : world(seed), layout(buildBattlefield(world, waterCells)) {}

  engine::World world;
  Battlefield layout;

  Counting& counting() const { return *layout.counting; }
  engine::GameObject& cell(int position) const {
    return *layout.cells.at(static_cast<std::size_t>(position));
  }

  // A unit-like object standing on `cellPosition`: tag "Player", a Sprite with the lane's unit order,
  // a Health of `health` and a trigger box of `size`. It has no death object.
  engine::ObjectRef placeUnit(int cellPosition, int health = 10, engine::Vec2 size = {0.8f, 0.8f},
                              std::string name = "unit") {
    engine::GameObject& c = cell(cellPosition);
    engine::GameObject& u = world.createObject(std::move(name), &c, {0, 0});
    u.setTag("Player");
    u.addComponent<engine::Sprite>("unit", field::unitOrder(field::laneOfCell(cellPosition)), size);
    u.addComponent<engine::BoxCollider>(size, true);
    u.addComponent<Health>().health = health;
    return u.ref();
  }

  // A unit from its template on `cellPosition` (a child of the cell, at its centre), its sprite given
  // the lane's unit order, as the deployment bar places it.
  engine::ObjectRef placeUnit(const engine::TemplateRef& unit, int cellPosition) {
    engine::GameObject& c = cell(cellPosition);
    engine::GameObject& u = world.instantiate(unit, c.position(), 0, &c);
    setOrder(u, field::unitOrder(field::laneOfCell(cellPosition)));
    return u.ref();
  }

  // A night animal (a unit with the sleeping logic, already created) as it is on a night level:
  // awake from its next step. Does nothing to any other unit.
  static void wake(const engine::ObjectRef& unit) {
    if (const engine::GameObject* u = unit.get())
      if (Sleep* s = u->getComponent<Sleep>()) s->isSleep = false;
  }
  // A unit from its template, awake (see wake). Its creation runs here, before the next step, as
  // it would in the frame after a press.
  engine::ObjectRef placeAwake(const engine::TemplateRef& unit, int cellPosition) {
    engine::ObjectRef u = placeUnit(unit, cellPosition);
    world.frame();
    wake(u);
    return u;
  }

  // A monster from its template, created under the lane's spawn zone at world x `x` and given the
  // lane's monster order, as the wave director places it.
  engine::ObjectRef spawnMonster(const engine::TemplateRef& monster, int lane, float x = field::kSpawnX) {
    engine::GameObject& zone = *layout.spawnZones.at(static_cast<std::size_t>(lane));
    engine::GameObject& m = world.instantiate(monster, {x, field::laneY(lane)}, 0, &zone);
    setOrder(m, field::monsterOrder(lane));
    return m.ref();
  }
  // The same by template name (see monsterNames()); fails the test for an unknown name.
  engine::ObjectRef spawnMonster(std::string_view name, int lane, float x = field::kSpawnX) {
    engine::TemplateRef t = monsterTemplate(name);
    EXPECT_TRUE(t) << "no monster template \"" << name << "\"";
    return t ? spawnMonster(t, lane, x) : engine::ObjectRef();
  }

  // Fixed steps of 0.02 s of game time.
  void step(int steps = 1) {
    for (int i = 0; i < steps; ++i) world.step();
  }
  // As many fixed steps as fit in `seconds` (rounded to the nearest step).
  void stepFor(float seconds) { step(static_cast<int>(std::lround(seconds / engine::World::kFixedDelta))); }
  // Steps until `done()` holds (checked after each step) or `maxSeconds` have passed; true if it held.
  template <class Pred>
  bool stepUntil(Pred done, float maxSeconds) {
    const auto limit = static_cast<int>(std::lround(maxSeconds / engine::World::kFixedDelta));
    for (int i = 0; i < limit; ++i) {
      world.step();
      if (done()) return true;
    }
    return false;
  }
  float now() const { return world.time(); }

  // The sprite that carries an object's lane: its own, else the first one below it.
  static engine::Sprite* laneSprite(const engine::GameObject& o) {
    if (auto* s = o.getComponent<engine::Sprite>()) return s;
    return o.getComponentInChildren<engine::Sprite>(true);
  }
  static void setOrder(engine::GameObject& o, int order) {
    if (engine::Sprite* s = laneSprite(o)) s->sortingOrder = order;
  }
};

// The fixture as a GoogleTest base.
class BattleTest : public ::testing::Test, public BattleFixture {};

}  // namespace battletest
