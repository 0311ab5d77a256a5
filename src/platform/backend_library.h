#pragma once
// The presentation backend as the executable reaches it. SDL, its image, font and sound libraries
// and the film decoder live in shared libraries of our own beside the executable, opened the first
// time a command needs them, so that a headless battle loads none of them:
//   - the picture library draws a world offscreen (SDL's software renderer, fonts, PNG);
//   - the window library plays a world in a window, with sound and the film (it loads the picture
//     library itself).
#include <string>

#include "platform/game_loop.h"
#include "platform/presenter.h"
#include "platform/world.h"

namespace engine {

struct PictureBackend {
  // One offscreen frame of the world (with what the screen puts over it, when given) as a PNG.
  void (*writeScreenshot)(const World& world, int width, int height, const std::string& path,
                          const Screen* screen);
};

struct WindowBackend {
  // Opens a window and runs the world in it until it is closed (game_loop.h); `hooks` adds its
  // onFrame and onInput to the window's own.
  void (*runWindow)(World& world, const LoopOptions& hooks);
  // Puts the picture of the film playing in `world` at its time on `screen`'s video surface, as the
  // window's feed has by then (the film's decoder lives with the window).
  void (*showFilmFrame)(World& world, Screen& screen);
};

// The libraries are opened once and stay open until the program ends. Both throw
// std::runtime_error naming the library and why it could not be opened.
const PictureBackend& pictureBackend();
const WindowBackend& windowBackend();

// The names each library exports its table under (extern "C").
inline constexpr const char* kPictureBackendEntry = "critterlanes_picture_backend";
inline constexpr const char* kWindowBackendEntry = "critterlanes_window_backend";

}  // namespace engine
