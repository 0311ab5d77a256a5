#pragma once
// What the weather and the river add to a battle scene: the puddles of the rain levels, the clouds
// of the cloud levels and the rafts of the water scenes. Tuning numbers (which cells, where the
// clouds hang, how big things are) are at the top of terrain.cpp.
//
//   dressRain(rainObject, field);        // Rain on the scene's "Rain" object, with its cells
//   dressClouds(world, cloudZone);       // the clouds, children of "CloudZone"
//   addRaftSpawner(world, field);        // "SpawnRaft" over the water cells
#include "content/battlefield.h"
#include "platform/template.h"
#include "platform/world.h"

// "puddle": tagged "Puddle", carries Puddle; releases a plain monster.
engine::TemplateRef puddleTemplate();
// The raft a SpawnRaft sets on the water: the "Raft" card's own unit.
engine::TemplateRef raftTemplate();

// Puts Rain (and the look of the rain) on `rain`, listing the ground cells puddles may appear on.
void dressRain(engine::GameObject& rain, const Battlefield& field);
// Hangs the clouds under `cloudZone`: each a "Cloud"-tagged sprite and trigger over a few cells.
void dressClouds(engine::World& world, engine::GameObject& cloudZone);
// "SpawnRaft", with every water cell of the field listed.
void addRaftSpawner(engine::World& world, const Battlefield& field);
