#pragma once
// For the tests: the physics settles most overlap questions between upright boxes and circles by
// plain geometry and leaves only the close calls to Box2D's own test. This plays random pairs of
// such shapes, many of them within a hair of touching, and counts where the quick answer (or the
// box a shape's proxy is given) differs from Box2D's. Lives in the platform because only this layer sees
// Box2D.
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

// The physics gives out proxy ids and keeps fat boxes as Box2D's dynamic tree would, without the
// tree. This plays random creations, moves (small, large, shrinking) and removals on both, and
// counts where an id, a fat box or whether a move gave a new fat box differs.
struct ProxyAgreement {
  int operations = 0;
  int newFatBoxes = 0;    // moves that left the old fat box
  int disagreements = 0;  // an id, a fat box or a move's outcome other than the tree's
  std::string first;
};

ProxyAgreement compareProxyIdsWithBox2d(std::uint64_t seed, int operations);

}  // namespace engine::physics_check
