#pragma once
// The named physics layers. The engine knows only layer 0, "Default"; the game gives its own names
// once at start-up (define), before anything asks for a layer by name, and the ids are the names'
// places in that list. Which layers meet is set per world (World::setLayersMeet).
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::layers {

constexpr int kMaxLayers = 32;

// Gives the layers' names in id order; the first must be "Default". Fixed once given: giving the same
// names again does nothing, other names throw std::logic_error, as do more than kMaxLayers names.
void define(std::vector<std::string> names);

// Index of a named layer; throws std::invalid_argument for a name not in the table.
int index(std::string_view name);
// Name of a layer index ("" when out of range).
const std::string& name(int index);
int count();

}  // namespace engine::layers
