#pragma once
// Lays out what every battle scene shares: the 45 cells, the lane registry on "Spawns", the five
// spawn zones, the "SpawnZone" and "BirdZone" areas and the lose zone. Scene code adds the rest.
#include <array>
#include <initializer_list>
#include <span>
#include <vector>

#include "battle/counting.h"
#include "battle/field.h"
#include "platform/world.h"

struct Battlefield {
  // By position 0..44; named "k.c" (lane k, column c), tagged "Ground" or "Water". Whatever stands
  // on a cell is its child.
  std::array<engine::ObjectRef, field::kCells> cells;
  // "Spawns", with the registry and a trigger over the field and the spawn zones.
  engine::ObjectRef spawns;
  engine::Ref<Counting> counting;
  // "Spawn_0".."Spawn_4": monsters of lane k are created as children of spawnZones[k].
  std::array<engine::ObjectRef, field::kLanes> spawnZones;
  // The "SpawnZone" tagged area (a boomerang that leaves it turns back).
  engine::ObjectRef spawnZone;
  // "BirdZone" (a catfish surfaces on entering it) and its five children "Bird0".."Bird4", one per
  // lane, in hierarchy order; the zone and its children share one x.
  engine::ObjectRef birdZone;
  std::array<engine::ObjectRef, field::kLanes> birdStarts;
  // "LoseZone": a trigger at the player's end of the lanes; its behaviour is added by the scene.
  engine::ObjectRef loseZone;
};

// Builds the shared geometry into `world`. `waterCells` lists the positions tagged "Water"; every
// other cell is "Ground". Positions outside 0..44 are ignored.
Battlefield buildBattlefield(engine::World& world, std::span<const int> waterCells = {});

// Every cell position of the given lanes, e.g. {3, 4} for the river scenes.
std::vector<int> cellsOfLanes(std::initializer_list<int> lanes);
