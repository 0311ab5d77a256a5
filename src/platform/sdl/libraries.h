#pragma once
// SDL, SDL_ttf and SDL_image are brought up by the first user and shut down after the last, so that
// nothing of theirs is left behind when the program ends. A user that also needs subsystems (the
// window: video and events) names them.
#include <SDL.h>

namespace engine::sdl {

class Libraries {
 public:
  // Throws std::runtime_error when a library or subsystem cannot start.
  explicit Libraries(Uint32 subsystems);
  ~Libraries();
  Libraries(const Libraries&) = delete;
  Libraries& operator=(const Libraries&) = delete;

 private:
  Uint32 subsystems_;
};

}  // namespace engine::sdl
