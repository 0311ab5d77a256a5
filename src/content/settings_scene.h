#pragma once
// The "Settings" scene, reached from Home's Settings button; Back (or Escape) returns Home.
namespace engine {
class World;
}

namespace content {

void buildSettings(engine::World& world);

}  // namespace content
