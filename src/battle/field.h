#pragma once
// Geometry every battle scene shares. World units: one cell is one unit; column c of lane k has its
// centre at (c, 4 - k), so lane 0 is at the top. Monsters come in from larger x.
#include "platform/math.h"

namespace field {

constexpr int kLanes = 5;
constexpr int kColumns = 9;
constexpr int kCells = kLanes * kColumns;
constexpr float kCellSize = 1.0f;

constexpr float laneY(int lane) { return 4.0f - static_cast<float>(lane); }
constexpr int laneOfCell(int position) { return position / kColumns; }
constexpr int columnOfCell(int position) { return position % kColumns; }
constexpr engine::Vec2 cellCenter(int position) {
  return {static_cast<float>(columnOfCell(position)) * kCellSize, laneY(laneOfCell(position))};
}

// Sorting orders carry the lane: monsters 15 + 10k, units 10 + 10k, rafts 9 + 10k.
constexpr int monsterOrder(int lane) { return 15 + 10 * lane; }
constexpr int unitOrder(int lane) { return 10 + 10 * lane; }
constexpr int raftOrder(int lane) { return 9 + 10 * lane; }

// Spawn zones sit just right of the last column; the lose zone just left of the first.
constexpr float kSpawnX = 10.2f;
constexpr float kSpawnHalfWidth = 0.6f;
constexpr float kLoseX = -1.3f;
// The "SpawnZone" area spans the field and the spawn zones; a boomerang that leaves it turns back.
constexpr float kSpawnZoneMinX = -0.6f;
constexpr float kSpawnZoneMaxX = 11.2f;
// "BirdZone" covers the two columns at the player's end: a catfish swims under the defence, surfaces
// there and fights its way back along the lane.
constexpr float kBirdZoneMinX = -0.5f;
constexpr float kBirdZoneMaxX = 1.5f;

// What the camera shows: the field with room for the bar at the top and the spawn side.
constexpr engine::Vec2 kCameraCenter{4.8f, 2.6f};
constexpr float kCameraHalfHeight = 4.0f;

}  // namespace field
