// The game's physics layers: what the engine was given at start-up is the table, id for id, and the
// compile-time ids the game's code uses agree with it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "data/physics_layers.h"
#include "platform/layers.h"

namespace {

TEST(PhysicsLayers, TheEngineHoldsTheGamesTableIdForId) {
  ASSERT_EQ(engine::layers::count(), static_cast<int>(kPhysicsLayers.size()));
  for (std::size_t i = 0; i < kPhysicsLayers.size(); ++i) {
    EXPECT_EQ(engine::layers::name(static_cast<int>(i)), kPhysicsLayers[i]);
    EXPECT_EQ(engine::layers::index(kPhysicsLayers[i]), static_cast<int>(i));
    EXPECT_EQ(physicsLayer(kPhysicsLayers[i]), static_cast<int>(i));
  }
}

TEST(PhysicsLayers, TheIdsThatFilterCollisionsStayWhereTheyWere) {
  static_assert(physicsLayer("Default") == 0 && physicsLayer("UI") == 1 && physicsLayer("Monster") == 2);
  static_assert(physicsLayer("Wall") == 3 && physicsLayer("Raft") == 5 && physicsLayer("Zone") == 20);
  EXPECT_THROW(physicsLayer("Monstr"), std::invalid_argument);
  EXPECT_NO_THROW(definePhysicsLayers());  // giving them again changes nothing
}

}  // namespace
