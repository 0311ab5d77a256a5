// The named physics layers: the engine knows only "Default" until the game gives its names, and
// the names are fixed once given.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/layers.h"

namespace {

// This runner's layers, given at start-up as a game's main() would.
const std::vector<std::string> kNames{"Default", "UI", "Monster", "Wall", "Firefly"};
const bool kGiven = (engine::layers::define(kNames), true);

TEST(Layers, IdsAreThePlacesOfTheGivenNames) {
  ASSERT_TRUE(kGiven);
  EXPECT_EQ(engine::layers::count(), 5);
  for (int i = 0; i < static_cast<int>(kNames.size()); ++i) {
    EXPECT_EQ(engine::layers::index(kNames[static_cast<std::size_t>(i)]), i);
    EXPECT_EQ(engine::layers::name(i), kNames[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(engine::layers::name(5), "");
  EXPECT_THROW(engine::layers::index("Raft"), std::invalid_argument);
}

TEST(Layers, TheSameNamesAgainChangeNothingOthersAreRefused) {
  EXPECT_NO_THROW(engine::layers::define(kNames));
  EXPECT_THROW(engine::layers::define({"Default", "UI", "Wall", "Monster", "Firefly"}), std::logic_error);
  EXPECT_THROW(engine::layers::define({"UI"}), std::logic_error);
  EXPECT_THROW(engine::layers::define(std::vector<std::string>(engine::layers::kMaxLayers + 1, "Default")),
               std::logic_error);
  EXPECT_EQ(engine::layers::index("Monster"), 2);
  EXPECT_EQ(engine::layers::count(), 5);
}

}  // namespace
