/*
 * Builds a battlefield through BattleFixture and checks its layout: the cell grid, the water
 * cells, the named shared objects and the reach of the trigger areas. Each test makes its own
 * fixture, so no state passes between them. Most checks compare two routes to one object, a lookup
 * in the world by name or tag and the handle kept in the layout. The area checks ask the colliders
 * themselves, which needs a physics sync first.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/battlefield.h"
#include "platform/physics.h"
#include "support/battle_fixture.h"

using battletest::BattleFixture;
using engine::GameObject;

namespace {

TEST(Battlefield, FortyFiveNamedCellsOnTheGrid) {
  const std::vector<int> water = cellsOfLanes({3, 4});
  BattleFixture f(1, water);
  for (int p = 0; p < field::kCells; ++p) {
    GameObject& c = f.cell(p);
    // Cells count along a lane before moving to the next, nine to a lane: cell 31 is lane 3,
    // column 4, so its name is "3.4" and, with lanes 3 and 4 flooded, its tag is "Water".
    const int lane = p / 9, column = p % 9;
    EXPECT_EQ(c.name(), std::to_string(lane) + "." + std::to_string(column));
    EXPECT_EQ(c.tag(), lane >= 3 ? "Water" : "Ground") << p;
    EXPECT_EQ(c.position(), field::cellCenter(p));
    auto* box = c.getComponent<engine::AreaCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size(), (engine::Vec2{field::kCellSize, field::kCellSize}));
    // Fails if another object of the same name is found in the cell's place.
    EXPECT_EQ(f.world.find(c.name()), &c);
  }
  EXPECT_EQ(water.size(), 18u);
}

// Another part of the game finds a cell's lane by looking for "0." to "4." in its name, in order.
TEST(Battlefield, TheFirstLaneMarkFoundInACellNameIsItsLane) {
  BattleFixture f;
  for (int p = 0; p < field::kCells; ++p) {
    const std::string& name = f.cell(p).name();
    int found = -1;
    // The dot keeps the column out of the match: "3.4" holds "3." but not "4.", so the search
    // gives 3. A name without a mark leaves -1, which matches no lane.
    for (int k = 0; k < field::kLanes && found < 0; ++k)
      if (name.find(std::to_string(k) + ".") != std::string::npos) found = k;
    EXPECT_EQ(found, field::laneOfCell(p)) << name;
  }
}

TEST(Battlefield, ScatteredWaterCells) {
  // 99 and -1 lie outside cells 0 to 44 and must be ignored, so five entries give three water
  // cells. Cell 17 ends lane 1 and 18 begins lane 2, which shows that water does not spill over to
  // the next index.
  const int water[] = {0, 17, 44, 99, -1};
  BattleFixture f(1, {std::begin(water), std::end(water)});
  EXPECT_EQ(f.world.findAllWithTag("Water").size(), 3u);
  EXPECT_EQ(f.cell(17).tag(), "Water");
  EXPECT_EQ(f.cell(18).tag(), "Ground");
}

TEST(Battlefield, SharedObjectsAreFoundByName) {
  BattleFixture f;
  const Battlefield& b = f.layout;
  EXPECT_EQ(f.world.find("Spawns"), b.spawns.get());
  EXPECT_EQ(b.spawns->getComponent<Counting>(), b.counting.get());
  for (int k = 0; k < field::kLanes; ++k) {
    GameObject* zone = f.world.find("Spawn_" + std::to_string(k));
    ASSERT_EQ(zone, b.spawnZones[static_cast<std::size_t>(k)].get());
    EXPECT_EQ(zone->position(), (engine::Vec2{field::kSpawnX, field::laneY(k)}));
  }
  EXPECT_EQ(f.world.findWithTag("SpawnZone"), b.spawnZone.get());
  EXPECT_EQ(f.world.find("SpawnZone"), b.spawnZone.get());
  EXPECT_EQ(f.world.find("LoseZone"), b.loseZone.get());
  EXPECT_NEAR(b.loseZone->position().x, field::kLoseX, 1e-5);
}

TEST(Battlefield, BirdZoneHasOneStartPerLaneOnTheZonesX) {
  BattleFixture f;
  GameObject* zone = f.world.find("BirdZone");
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->tag(), "BirdZone");
  // Stops here on a wrong count, since the loop indexes the children by lane.
  ASSERT_EQ(zone->children().size(), 5u);
  for (int k = 0; k < field::kLanes; ++k) {
    GameObject* start = zone->children()[static_cast<std::size_t>(k)].get();
    EXPECT_EQ(start, f.layout.birdStarts[static_cast<std::size_t>(k)].get());
    EXPECT_FLOAT_EQ(start->position().x, zone->position().x);
    EXPECT_FLOAT_EQ(start->position().y, field::laneY(k));
  }
}

// The areas reach as far as field.h says: probe them at their edges once the physics is up.
TEST(Battlefield, AreasCoverWhatTheyShould) {
  BattleFixture f;
  f.world.syncPhysics();
  // Takes a point in world coordinates. Most probes sit 0.05 to one side of an edge, so rounding
  // at the edge itself cannot decide the result.
  const auto inside = [](const engine::ObjectRef& o, float x, float y) {
    return o->getComponent<engine::BoxCollider>()->overlapsPoint({x, y});
  };
  const Battlefield& b = f.layout;
  for (int k = 0; k < field::kLanes; ++k) {
    const float y = field::laneY(k);
    EXPECT_TRUE(inside(b.birdZone, field::kBirdZoneMinX + 0.05f, y));
    EXPECT_TRUE(inside(b.birdZone, field::kBirdZoneMaxX - 0.05f, y));
    EXPECT_FALSE(inside(b.birdZone, field::kBirdZoneMaxX + 0.05f, y));
    EXPECT_FALSE(inside(b.birdZone, field::kBirdZoneMinX - 0.05f, y));
    EXPECT_TRUE(inside(b.spawnZone, field::kSpawnZoneMinX + 0.05f, y));
    EXPECT_TRUE(inside(b.spawnZone, field::kSpawnZoneMaxX - 0.05f, y));
    EXPECT_FALSE(inside(b.spawnZone, field::kSpawnZoneMaxX + 0.05f, y));
    // The registry sees the whole lane, from the lose zone to behind the spawn zones.
    EXPECT_TRUE(inside(b.spawns, field::kLoseX, y));
    EXPECT_TRUE(inside(b.spawns, field::kSpawnX + field::kSpawnHalfWidth, y));
    EXPECT_TRUE(inside(b.loseZone, field::kLoseX, y));
    EXPECT_FALSE(inside(b.loseZone, 0, y));
  }
}

}  // namespace
