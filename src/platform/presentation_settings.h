#pragma once
// The player's presentation settings as kept in the settings store: the settings screen writes them,
// the window applies them every frame (so a change shows at once), the battle reads auto-collect.
#include <string>

namespace engine {

inline constexpr const char* kMusicVolumeKey = "music_volume";      // 0..10
inline constexpr const char* kEffectsVolumeKey = "effects_volume";  // 0..10
inline constexpr const char* kFullscreenKey = "fullscreen";         // 0 or 1
inline constexpr const char* kAutoCollectKey = "auto_collect";      // 0 or 1
inline constexpr const char* kReducedMotionKey = "reduced_motion";  // 0 or 1
inline constexpr int kVolumeSteps = 10;

struct PresentationSettings {
  int musicVolume = 8;
  int effectsVolume = 8;
  bool fullscreen = false;
  bool autoCollect = false;
  bool reducedMotion = false;

  // What the store holds, with the defaults above for what it does not (and values out of range
  // brought back into it).
  static PresentationSettings read();
  void write() const;
  bool operator==(const PresentationSettings&) const = default;
};

}  // namespace engine
