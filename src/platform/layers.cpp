/*
 * Turns layer names into numbers and back through one fixed array: a name's position is its
 * number, so index() and name() undo each other for each entry.
 */
#include "platform/layers.h"

#include <array>

namespace engine::layers {
namespace {
const std::array<std::string, 21>& table() {
  // The order carries meaning: a name inserted ahead of "Wall" would shift its index from 3 to 4.
  static const std::array<std::string, 21> names = {
      "Default", "UI",   "Monster",  "Wall",     "Stone2", "Raft",   "Burn",
      "Firefly", "Frog", "Mouse",    "Mushroom", "Owl",    "Bunny",  "Freeze",
      "Blaze",   "Duck", "Elephant", "Golden",   "Foot",   "Pickup", "Zone"};
  return names;
}
}  // namespace

int index(std::string_view n) {
  const auto& t = table();
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] == n) return static_cast<int>(i);
  throw std::invalid_argument("unknown physics layer \"" + std::string(n) + "\"");
}

const std::string& name(int i) {
  // Static because the caller receives a reference, which must outlive this call.
  static const std::string none;
  const auto& t = table();
  if (i < 0 || i >= static_cast<int>(t.size())) return none;
  return t[static_cast<size_t>(i)];
}

int count() { return static_cast<int>(table().size()); }

}  // namespace engine::layers
