#pragma once
// Internal to the backend: draws one frame of a world with an SDL renderer, the window's or the
// software one of an offscreen surface. Pictures, letters and texts are rendered once into textures.
#include <memory>
#include <string>
#include <vector>

#include "platform/presenter.h"
#include "platform/sdl/backend.h"
#include "platform/world.h"

struct SDL_Renderer;

namespace engine::sdl {

class Painter {
 public:
  // The renderer must outlive the painter (its textures belong to the renderer).
  Painter(SDL_Renderer* renderer, const BackendOptions& options);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // The whole frame on an output of width x height pixels: bars, the camera's background, the world's
  // sprites, a playing video, the UI canvas, an advert page, the toast and a scene fade, the last
  // four from the screen (none without one); `now` is the presenter's clock. Does not present.
  void draw(const World& world, int width, int height, const Screen* screen = nullptr, double now = 0);

  // Whether a frame drawn now would differ from the one drawn last (or something on it moves by
  // itself); the first call always says it would. The window skips the frames that would not.
  bool changedSinceDrawn(const World& world, int width, int height, const Screen* screen, double now);

  // Makes the pictures of the sprite map that no frame has asked for yet, for about `seconds`: the
  // window spends its idle frames on them, so a new scene does not make them all in its first frame.
  void prepareAhead(double seconds);

  bool emojiAvailable() const;
  // The one-shots that pictures showing up or going asked for since the last call (the sprite map's
  // "appear" and "vanish").
  std::vector<std::string> takeSounds();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::sdl
