#pragma once
// The player's presentation settings as kept in the settings store: the settings screen writes them,
// the window applies them every frame (so a change shows at once), the battle reads auto-collect.
#include <optional>
#include <string>

namespace engine {

inline constexpr const char* kMusicVolumeKey = "music_volume";      // 0..10
inline constexpr const char* kEffectsVolumeKey = "effects_volume";  // 0..10
inline constexpr const char* kFullscreenKey = "fullscreen";         // 0 or 1
inline constexpr const char* kAutoCollectKey = "auto_collect";      // 0 or 1
inline constexpr const char* kReducedMotionKey = "reduced_motion";  // 0 or 1
inline constexpr const char* kHitBarsKey = "hit_bars";              // 0 or 1: over every monster
inline constexpr const char* kFrameRateKey = "frame_rate";          // one of kFrameRates
inline constexpr int kVolumeSteps = 10;
// The frame rates the player may choose, in the order the settings screen offers them: 0 is the
// display's own refresh (the default), the others frames a second.
inline constexpr int kFrameRates[] = {0, 30, 60, 120};
// The window's last place and size (in screen points), kept when the game closes.
inline constexpr const char* kWindowXKey = "window_x";
inline constexpr const char* kWindowYKey = "window_y";
inline constexpr const char* kWindowWidthKey = "window_width";
inline constexpr const char* kWindowHeightKey = "window_height";
inline constexpr int kWindowMaxSide = 16384;

struct PresentationSettings {
  int musicVolume = 8;
  int effectsVolume = 8;
  bool fullscreen = false;
  bool autoCollect = false;
  bool reducedMotion = false;
  bool hitBars = false;
  int frameRate = 0;  // kFrameRates

  // What the store holds, with the defaults above for what it does not (and values out of range
  // brought back into it; a frame rate not offered is the default).
  static PresentationSettings read();
  // The most frames a second the window draws: the chosen rate, or the display's when the choice
  // is the display.
  double frameCap(double displayRate) const { return frameRate > 0 ? frameRate : displayRate; }
  void write() const;
  bool operator==(const PresentationSettings&) const = default;
};

// Where the window was when the game last closed out of fullscreen.
struct WindowPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  // Null when the store has none, or a size that is not from 1 to kWindowMaxSide points.
  static std::optional<WindowPlacement> read();
  void write() const;
  bool operator==(const WindowPlacement&) const = default;
};

}  // namespace engine
