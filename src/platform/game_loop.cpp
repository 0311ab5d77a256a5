#include "platform/game_loop.h"

#include <string>

#include "platform/app.h"
#include "platform/input.h"
#include "platform/stop_signals.h"

namespace engine {

bool deliver(World& world, Presenter& presenter, Screen& screen, const InputEvent& e) {
  using Kind = InputEvent::Kind;
  switch (e.kind) {
    case Kind::Quit: return !askToQuit(world);
    case Kind::Hover:
      screen.hover = {e.onPicture, e.canvas, e.world};
      world.pointer = {e.onPicture, e.canvas, e.world};
      return true;
    case Kind::Press:
      screen.hover = {e.onPicture, e.canvas, e.world};
      world.pointer = {e.onPicture, e.canvas, e.world};
      world.setFocusedObject(nullptr);  // the pointer is back: the focus ring would only mislead
      if (!e.onPicture) return true;
      if (screen.pressAdvert(e.canvas)) return true;
      press(world, e.canvas, e.world);
      return true;
    case Kind::Cancel:
      if (!e.onPicture || screen.advert()) return true;
      pressKey(world, kCancelKey);
      return true;
    case Kind::Key:
      if (e.key == "F11") {
        presenter.setFullscreen(!presenter.fullscreen());
        return true;
      }
      if (AdvertPage* page = screen.advert()) {
        if (e.key == "Escape" && page->closable && page->onClose) {
          auto onClose = page->onClose;
          onClose();
        }
        return true;
      }
      pressKey(world, e.key);
      return true;
  }
  return true;
}

namespace {
// How long a frame lasts. Without a rate of its own the loop follows the game's target, and the
// target and the cap may both change at any frame.
double frameSeconds(const LoopOptions& options) {
  double fps = options.framesPerSecond > 0 ? options.framesPerSecond : app::targetFrameRate();
  const double cap = options.frameCap ? options.frameCap() : options.maxFramesPerSecond;
  if (cap > 0 && fps > cap) fps = cap;
  return fps > 0 ? 1.0 / fps : 0;
}
}  // namespace

void runLoop(World& world, Presenter& presenter, Screen& screen, const LoopOptions& options) {
  clearQuitRequest();
  if (options.namer) screen.setNamer(options.namer);
  double last = presenter.now();
  std::string scene = world.sceneName();
  bool running = true;
  for (int frame = 0; running && (options.maxFrames <= 0 || frame < options.maxFrames); ++frame) {
    const double start = presenter.now();
    for (const InputEvent& e : presenter.poll()) {
      if (options.onInput) options.onInput(e);
      if (!deliver(world, presenter, screen, e)) running = false;
    }
    // A logout or a Ctrl-C ends the window without the "Leave the game?" board: every piece of
    // progress is already stored.
    if (!running || quitRequested() || stopSignal() != 0) break;
    const double now = presenter.now();
    const double delta = now - last;
    last = now;
    world.advance(delta);
    if (options.onFrame) options.onFrame(delta);
    if (world.sceneName() != scene) {
      scene = world.sceneName();
      screen.startTransition(now);
      // What the pointer rested on has gone with the old screen: no name shows on the new one until
      // the pointer moves.
      screen.hover.on = false;
    }
    presenter.present(world, screen);
    presenter.waitUntil(start + frameSeconds(options));
  }
  clearQuitRequest();
}

}  // namespace engine
