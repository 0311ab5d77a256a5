#pragma once
// The game's physics layers, in id order: a template's layer and the pairs that meet
// (battle_scene) name them. definePhysicsLayers() gives them to the engine (platform/layers.h); every
// program of the game calls it at start-up, before anything asks for a layer by name.
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>

inline constexpr std::array<std::string_view, 21> kPhysicsLayers = {
    "Default", "UI",   "Monster",  "Wall",     "Stone2", "Raft",   "Burn",
    "Firefly", "Frog", "Mouse",    "Mushroom", "Owl",    "Bunny",  "Freeze",
    "Blaze",   "Duck", "Elephant", "Golden",   "Foot",   "Pickup", "Zone"};

// A layer's id, known at compile time: a name not in the list does not compile where a constant is
// wanted, and throws elsewhere.
constexpr int physicsLayer(std::string_view name) {
  for (std::size_t i = 0; i < kPhysicsLayers.size(); ++i)
    if (kPhysicsLayers[i] == name) return static_cast<int>(i);
  throw std::invalid_argument("unknown physics layer");
}

void definePhysicsLayers();
