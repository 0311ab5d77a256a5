#include "platform/random.h"

namespace engine {

std::uint64_t Random::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

float Random::unitFromBits(std::uint32_t bits24) {
  // Over 2^24 - 1 steps rather than 2^24, so 0 and 1 are both reachable.
  constexpr std::uint32_t kSteps = (1u << 24) - 1;
  return static_cast<float>(bits24 & kSteps) / static_cast<float>(kSteps);
}

float Random::range(float min, float max) {
  const float u = unitFromBits(static_cast<std::uint32_t>(next() >> 40));
  if (u >= 1.0f) return max;
  return min + (max - min) * u;
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // The spans used here are tiny next to 2^64, so the modulo bias is far below anything measurable.
  return static_cast<int>(min + static_cast<std::int64_t>(next() % span));
}

}  // namespace engine
