#pragma once
// Finding objects by name in a test's world, hidden ones included (boards wait inactive, and
// World::find sees only active objects).
#include <stdexcept>
#include <string>

#include "platform/world.h"

namespace testsupport {

inline engine::GameObject& objectNamed(const engine::World& world, const std::string& name) {
  engine::GameObject* found = nullptr;
  world.forEachObject([&](engine::GameObject& o) {
    if (!found && o.name() == name && !o.isDestroyed()) found = &o;
  });
  if (!found) throw std::runtime_error("no object " + name);
  return *found;
}

}  // namespace testsupport
