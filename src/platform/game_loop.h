#pragma once
// The real-time loop, the same for a window and for a null presenter: each frame takes the input
// the presenter heard, advances the world by the real time that passed, lets the frame hooks run,
// and presents. One frame:
//   1. input: presses, keys, the pointer, the window's close (deliver() below), in order;
//   2. world.advance(real delta): whole fixed steps, then the world's frame;
//   3. options.onFrame(real delta): services that follow real time (a video player feeding the
//      Screen's video surface, an advert countdown, a session recorder);
//   4. a fade starts if a new scene opened;
//   5. presenter.present(world, screen), then the wait until the next frame is due: 1 / the frame
//      rate after the frame began, the rate being the loop's (or the game's target) but no more
//      than the cap that holds at the end of the frame.
// The loop ends when the window is closed (unless a QuitGuard asked the person first), when
// requestQuit() was called, or after options.maxFrames frames when that is positive.
#include <functional>

#include "platform/presenter.h"
#include "platform/world.h"

namespace engine {

struct LoopOptions {
  int maxFrames = 0;
  double framesPerSecond = 120;   // 0: the game's target frame rate (app::targetFrameRate)
  double maxFramesPerSecond = 0;  // above 0: never more frames than this (the display's refresh)
  // When given, asked at the end of every frame for the cap from then on, in place of
  // maxFramesPerSecond (the window's follows the player's setting, so a change holds at once).
  std::function<double()> frameCap;
  std::function<void(double realDelta)> onFrame;
  // Called for each event before it is delivered; a session recorder sees input here.
  std::function<void(const InputEvent&)> onInput;
  // Given to the screen: the names shown under the pointer.
  Screen::Namer namer;
};

// One event, as the loop delivers it: an advert page up takes presses and keys (Escape closes it
// when it may be closed); F11 toggles fullscreen; a press goes to the canvas or the world (input.h);
// the other button is the key kCancelKey; other keys go to the buttons and handlers that bind them.
// Returns false when the game should end now.
bool deliver(World& world, Presenter& presenter, Screen& screen, const InputEvent& event);

void runLoop(World& world, Presenter& presenter, Screen& screen, const LoopOptions& options = {});

}  // namespace engine
