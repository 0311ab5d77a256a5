#pragma once
// Timing shared by the biting monsters: their delays shrink with the speed factor, and a factor of 0
// (frozen or stunned) makes them endless.
#include <limits>
#include <string>

namespace bite {

inline float scaledDelay(float seconds, float factor) {
  return factor == 0 ? std::numeric_limits<float>::infinity() : seconds / factor;
}

// Animator parameters, made once rather than on every step.
inline const std::string kHit = "hit";
inline const std::string kDrop = "drop";
inline const std::string kDash = "dash";
inline const std::string kUp = "up";

}  // namespace bite
