#pragma once
// For the tests: the physics settles most overlap questions between upright boxes and circles by
// plain geometry and leaves only the close calls to Box2D's own test. This plays random pairs of
// such shapes, many of them within a hair of touching, and counts where the quick answer differs
// from Box2D's. Lives in the platform because only this layer sees Box2D.
#include <cstdint>
#include <string>

namespace engine::physics_check {

struct QuickAgreement {
  int trials = 0;
  int quick = 0;          // settled without Box2D's test
  int disagreements = 0;  // a quick answer other than Box2D's
  std::string first;      // the first such pair, described
};

QuickAgreement compareQuickWithBox2d(std::uint64_t seed, int trials);

}  // namespace engine::physics_check
