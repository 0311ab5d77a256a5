#include "platform/presentation_settings.h"

#include <algorithm>
#include <iterator>

#include "platform/settings.h"

namespace engine {

PresentationSettings PresentationSettings::read() {
  PresentationSettings s;
  s.musicVolume = std::clamp(settings::getInt(kMusicVolumeKey, s.musicVolume), 0, kVolumeSteps);
  s.effectsVolume = std::clamp(settings::getInt(kEffectsVolumeKey, s.effectsVolume), 0, kVolumeSteps);
  s.fullscreen = settings::getInt(kFullscreenKey, 0) != 0;
  s.autoCollect = settings::getInt(kAutoCollectKey, 0) != 0;
  s.reducedMotion = settings::getInt(kReducedMotionKey, 0) != 0;
  s.hitBars = settings::getInt(kHitBarsKey, 0) != 0;
  const int rate = settings::getInt(kFrameRateKey, s.frameRate);
  if (std::find(std::begin(kFrameRates), std::end(kFrameRates), rate) != std::end(kFrameRates))
    s.frameRate = rate;
  return s;
}

void PresentationSettings::write() const {
  settings::setInt(kMusicVolumeKey, std::clamp(musicVolume, 0, kVolumeSteps));
  settings::setInt(kEffectsVolumeKey, std::clamp(effectsVolume, 0, kVolumeSteps));
  settings::setInt(kFullscreenKey, fullscreen ? 1 : 0);
  settings::setInt(kAutoCollectKey, autoCollect ? 1 : 0);
  settings::setInt(kReducedMotionKey, reducedMotion ? 1 : 0);
  settings::setInt(kHitBarsKey, hitBars ? 1 : 0);
  const bool offered =
      std::find(std::begin(kFrameRates), std::end(kFrameRates), frameRate) != std::end(kFrameRates);
  settings::setInt(kFrameRateKey, offered ? frameRate : kFrameRates[0]);
}

std::optional<WindowPlacement> WindowPlacement::read() {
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
