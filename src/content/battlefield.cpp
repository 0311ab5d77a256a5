#include "content/battlefield.h"

#include <algorithm>
#include <string>

#include "platform/physics.h"
#include "platform/sprite.h"

namespace {

// Everything is laid out from field.h; these only say how far the areas reach beyond it.
constexpr float kTop = field::laneY(0) + field::kCellSize / 2;
constexpr float kBottom = field::laneY(field::kLanes - 1) - field::kCellSize / 2;
// The registry's area reaches past both ends (the lose zone and room behind the spawn zones) so
// that a monster is listed once, when it is created, and stays inside while it matters.
constexpr float kSpawnsMinX = field::kLoseX - 1.0f;
constexpr float kSpawnsMaxX = field::kSpawnZoneMaxX + 1.5f;
constexpr float kLoseWidth = 0.6f;
constexpr int kCellOrder = 0;

engine::GameObject& area(engine::World& world, std::string name, float minX, float maxX) {
  engine::GameObject& o =
      world.createObject(std::move(name), nullptr, {(minX + maxX) / 2, (kTop + kBottom) / 2});
  o.setLayer("Zone");
  o.addComponent<engine::BoxCollider>(engine::Vec2{maxX - minX, kTop - kBottom}, true);
  return o;
}

}  // namespace

std::vector<int> cellsOfLanes(std::initializer_list<int> lanes) {
  std::vector<int> out;
  for (int lane : lanes) {
    if (lane < 0 || lane >= field::kLanes) continue;
    for (int c = 0; c < field::kColumns; ++c) out.push_back(lane * field::kColumns + c);
  }
  return out;
}

Battlefield buildBattlefield(engine::World& world, std::span<const int> waterCells) {
  Battlefield b;

  for (int p = 0; p < field::kCells; ++p) {
    const bool water = std::find(waterCells.begin(), waterCells.end(), p) != waterCells.end();
    const std::string name =
        std::to_string(field::laneOfCell(p)) + "." + std::to_string(field::columnOfCell(p));
    engine::GameObject& cell = world.createObject(name, nullptr, field::cellCenter(p));
    cell.setTag(water ? "Water" : "Ground");
    cell.addComponent<engine::Sprite>(water ? "water" : "ground", kCellOrder,
                                      engine::Vec2{field::kCellSize, field::kCellSize});
    // Presses find the cell through this area; a wall standing on the cell switches off the box
    // colliders of what shares it, never the cell's own.
    cell.addComponent<engine::AreaCollider>(engine::Vec2{field::kCellSize, field::kCellSize});
    b.cells[static_cast<std::size_t>(p)] = cell.ref();
  }

  engine::GameObject& spawns = area(world, "Spawns", kSpawnsMinX, kSpawnsMaxX);
  b.counting = &spawns.addComponent<Counting>();
  b.spawns = spawns.ref();

  for (int k = 0; k < field::kLanes; ++k) {
    engine::GameObject& zone =
        world.createObject("Spawn_" + std::to_string(k), nullptr, {field::kSpawnX, field::laneY(k)});
    b.spawnZones[static_cast<std::size_t>(k)] = zone.ref();
  }

  engine::GameObject& spawnZone = area(world, "SpawnZone", field::kSpawnZoneMinX, field::kSpawnZoneMaxX);
  spawnZone.setTag("SpawnZone");
  b.spawnZone = spawnZone.ref();

  // The zone stands at its left edge, with its trigger shifted over the columns, so that the zone
  // and its five children share one x (the flock starts from there).
  engine::GameObject& birdZone =
      world.createObject("BirdZone", nullptr, {field::kBirdZoneMinX, (kTop + kBottom) / 2});
  birdZone.setTag("BirdZone");
  birdZone.setLayer("Zone");
  auto& birdArea = birdZone.addComponent<engine::BoxCollider>(
      engine::Vec2{field::kBirdZoneMaxX - field::kBirdZoneMinX, kTop - kBottom}, true);
  birdArea.offset = {(field::kBirdZoneMaxX - field::kBirdZoneMinX) / 2, 0};
  for (int k = 0; k < field::kLanes; ++k) {
    engine::GameObject& start = world.createObject("Bird" + std::to_string(k), &birdZone,
                                                   {field::kBirdZoneMinX, field::laneY(k)}, false);
    b.birdStarts[static_cast<std::size_t>(k)] = start.ref();
  }
  b.birdZone = birdZone.ref();

  b.loseZone = area(world, "LoseZone", field::kLoseX - kLoseWidth / 2, field::kLoseX + kLoseWidth / 2).ref();
  return b;
}
