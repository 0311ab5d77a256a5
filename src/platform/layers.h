#pragma once
// The fixed table of named physics layers. Which layers meet is set per world (World::setLayersMeet).
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::layers {

constexpr int kMaxLayers = 32;

// Index of a named layer; throws std::invalid_argument for a name not in the table.
int index(std::string_view name);
// Name of a layer index ("" when out of range).
const std::string& name(int index);
int count();

}  // namespace engine::layers
