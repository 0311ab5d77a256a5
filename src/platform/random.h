#pragma once
// The run's seeded generator (splitmix64). Written here rather than taken from <random> because the
// standard distributions differ between libraries, and a battle must replay the same on every build.
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : state_(seed) {}

  std::uint64_t next();
  // Uniform in [min, max]: both ends can come up.
  float range(float min, float max);
  // Uniform in [min, max): the upper end never comes up. Returns min when max <= min.
  int range(int min, int max);
  // Uniform in [0, 1].
  float value() { return range(0.0f, 1.0f); }
  // How 24 random bits become a float in [0, 1]: 0 gives 0 and all ones give exactly 1.
  static float unitFromBits(std::uint32_t bits24);

 private:
  std::uint64_t state_;
};

}  // namespace engine
