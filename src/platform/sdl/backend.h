#pragma once
// The SDL presentation backend as the game executable sees it: play a world in a window, or draw it
// offscreen (no display or audio device needed). SDL itself stays behind this header.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/game_loop.h"
#include "platform/presenter.h"
#include "platform/world.h"

namespace engine::sdl {

struct BackendOptions {
  std::string spriteMap;  // the sprite map file
  std::string emojiFont;  // colour emoji font; when missing every emoji picture draws as a fallback
  std::string textFont;   // UI text; when missing text is not drawn
  std::string boldFont;
  // The packaged sprite map and the system fonts the build was told about.
  static BackendOptions defaults();
};

// The desktop window as a presenter (presenter.h): a resizable window with the 16:9 picture
// letterboxed, at most the screen's usable size and at least 640 x 360, with the game's icon; the
// left button presses, the right one cancels, keys by their SDL names; sound when there is an audio
// device (silent, without error, when there is none). Throws std::runtime_error when no window can
// be opened.
std::unique_ptr<Presenter> openWindow(const BackendOptions& options = BackendOptions::defaults());

// Opens a window and runs the world in it through runLoop (game_loop.h) until the window is closed,
// with the desktop toast drawn over it. With maxFrames > 0 it also stops after that many frames
// (tests run it on SDL's dummy video driver).
// `hooks` adds its onFrame and onInput (a session recorder) to the window's own.
void runWindow(World& world, const BackendOptions& options = BackendOptions::defaults(), int maxFrames = 0,
               const LoopOptions& hooks = {});

// An RGBA picture, one 0xAARRGGBB value per pixel, rows top down.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// Draws frames into memory with SDL's software renderer: no window, no video driver.
class OffscreenCanvas {
 public:
  // Throws std::runtime_error for a size that is not positive or when SDL cannot make the surface.
  OffscreenCanvas(int width, int height, const BackendOptions& options = BackendOptions::defaults());
  ~OffscreenCanvas();
  OffscreenCanvas(const OffscreenCanvas&) = delete;
  OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

  // The world with what the screen puts over it (video, advert page, toast, fade) when given.
  void draw(const World& world, const Screen* screen = nullptr, double now = 0);
  Picture picture() const;
  // The one-shots the pictures drawn since the last call asked for (what showed up, went, or turned
  // to a pose with a sound), each once.
  std::vector<std::string> takeSounds();
  // Throws std::runtime_error when the file cannot be written.
  void savePng(const std::string& path) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Puts the picture of the film playing in `world` at its time, if one plays, on `screen`'s video
// surface, as the window's feed has by then (decoded from the film's start, without sound).
void showFilmFrame(World& world, Screen& screen);

// One offscreen frame of the world, written as a PNG.
void writeScreenshot(const World& world, int width, int height, const std::string& path,
                     const BackendOptions& options = BackendOptions::defaults(),
                     const Screen* screen = nullptr);

// Reads a picture file (PNG and the other formats SDL_image knows). Throws std::runtime_error.
Picture readPicture(const std::string& path);

}  // namespace engine::sdl
