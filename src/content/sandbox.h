#pragma once
// "Sandbox": a one-lane scene that shows the engine and the backend at work without the battle
// rules. A monster walks in and stops at a wall, a monkey throws balls at it, a coin can be tapped
// and a button pauses and resumes time.
namespace engine {
class World;
}

namespace content {

void buildSandbox(engine::World& world);

}  // namespace content
