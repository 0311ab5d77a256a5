#pragma once
// Arithmetic on the counters of the saved game. A damaged or hand-edited file can hold any 32-bit
// value, so sums saturate at the ends of `int` instead of wrapping: a coin total at the limit stays
// there rather than turning the savings negative.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace counters {

constexpr int add(int a, int b) {
  const std::int64_t sum = std::int64_t{a} + std::int64_t{b};
  return static_cast<int>(
      std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace counters
