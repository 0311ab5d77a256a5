/*
 * Moves the player's settings and the window's placement between plain structs and the settings
 * store. Reading and writing hold volumes and frame rates to the same ranges, so a bad value
 * neither comes in nor goes out. A window size is checked only when read.
 */
#include "platform/presentation_settings.h"

#include <algorithm>
#include <iterator>

#include "platform/settings.h"

namespace engine {

PresentationSettings PresentationSettings::read() {
  PresentationSettings s;
  // A missing key falls back to the struct's own 8; a stored 14 becomes 10 and a stored -3 becomes
  // 0.
  s.musicVolume = std::clamp(settings::getInt(kMusicVolumeKey, s.musicVolume), 0, kVolumeSteps);
  s.effectsVolume = std::clamp(settings::getInt(kEffectsVolumeKey, s.effectsVolume), 0, kVolumeSteps);
  s.fullscreen = settings::getInt(kFullscreenKey, 0) != 0;
  s.autoCollect = settings::getInt(kAutoCollectKey, 0) != 0;
  s.reducedMotion = settings::getInt(kReducedMotionKey, 0) != 0;
  s.hitBars = settings::getInt(kHitBarsKey, 0) != 0;
  const int rate = settings::getInt(kFrameRateKey, s.frameRate);
  // A stored 75 is not in the list, so the rate stays 0.
  if (std::find(std::begin(kFrameRates), std::end(kFrameRates), rate) != std::end(kFrameRates))
    s.frameRate = rate;
  return s;
}

namespace {
// Each value written only when the store holds another: every write goes to the disk, and a change
// in the settings screen is one change.
void put(const char* key, int value) {
  // The fallback, value + 1, can never equal value, so whenever getInt falls back the write
  // happens.
  if (!settings::hasKey(key) || settings::getInt(key, value + 1) != value) settings::setInt(key, value);
}
}  // namespace

void PresentationSettings::write() const {
  put(kMusicVolumeKey, std::clamp(musicVolume, 0, kVolumeSteps));
  put(kEffectsVolumeKey, std::clamp(effectsVolume, 0, kVolumeSteps));
  put(kFullscreenKey, fullscreen ? 1 : 0);
  put(kAutoCollectKey, autoCollect ? 1 : 0);
  put(kReducedMotionKey, reducedMotion ? 1 : 0);
  put(kHitBarsKey, hitBars ? 1 : 0);
  const bool offered =
      std::find(std::begin(kFrameRates), std::end(kFrameRates), frameRate) != std::end(kFrameRates);
  put(kFrameRateKey, offered ? frameRate : kFrameRates[0]);
}

std::optional<WindowPlacement> WindowPlacement::read() {
  // Both halves of the size are needed; the position keys are not asked for here.
  if (!settings::hasKey(kWindowWidthKey) || !settings::hasKey(kWindowHeightKey)) return std::nullopt;
  WindowPlacement p;
  p.width = settings::getInt(kWindowWidthKey);
  p.height = settings::getInt(kWindowHeightKey);
  if (p.width < 1 || p.height < 1 || p.width > kWindowMaxSide || p.height > kWindowMaxSide)
    return std::nullopt;
  p.x = settings::getInt(kWindowXKey);
  p.y = settings::getInt(kWindowYKey);
  return p;
}

void WindowPlacement::write() const {
  settings::setInt(kWindowXKey, x);
  settings::setInt(kWindowYKey, y);
  settings::setInt(kWindowWidthKey, width);
  settings::setInt(kWindowHeightKey, height);
}

}  // namespace engine
