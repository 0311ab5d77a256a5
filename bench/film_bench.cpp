// The intro film played as the window plays it, in real time on SDL's disk audio driver (its sound
// written to SDL_DISKAUDIOFILE, /dev/null unless set), with no window: how far its pictures stray
// from its sound, and how long a frame spends on the film.
//
//   build/release/bin/film_bench [film.webm]      (default: the packaged film)
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/app.h"
#include "platform/facilities/video.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/presenter.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/video_screen.h"
#include "platform/world.h"

int main(int argc, char** argv) {
  ::setenv("SDL_AUDIODRIVER", "disk", 0);
  ::setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
  const std::string film = argc > 1 ? argv[1] : engine::app::packagePath() + "/video/intro.webm";
  engine::LogCapture log;
  engine::sdl::Audio audio;
  if (!audio.available()) {
    std::fprintf(stderr, "film_bench: no audio device\n");
    return 1;
  }
  engine::World world;
  auto& player = world.createObject("Film").addComponent<engine::VideoPlayer>();
  player.url = film;
  engine::sdl::VideoFeed feed;
  engine::VideoSurface surface;

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto last = start;
  double mostFrame = 0, sumFrame = 0;
  int frames = 0;
  constexpr auto kFrame = std::chrono::microseconds(16667);  // 60 frames a second
  while (frames == 0 || player.isPlaying()) {
    const auto now = Clock::now();
    world.advance(std::chrono::duration<double>(now - last).count());
    last = now;
    const auto before = Clock::now();
    feed.update(world, surface);
    audio.update(world);
    const double spent = std::chrono::duration<double>(Clock::now() - before).count();
    mostFrame = std::max(mostFrame, spent);
    sumFrame += spent;
    ++frames;
    std::this_thread::sleep_until(now + kFrame);
  }
  feed.update(world, surface);  // the feed sees the end and gives everything back
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("film: %s, %.2f s long, played in %.2f s of wall time over %d frames\n", film.c_str(),
              player.length(), wall, frames);
  std::printf("film work per frame (pictures and sound): %.2f ms on average, %.2f ms at most\n",
              1000 * sumFrame / frames, 1000 * mostFrame);
  std::printf("picture memory after the end: %zu pixels\n", surface.pixels().capacity());
  for (const auto& line : log.lines())
    if (line.rfind("Film:", 0) == 0 || line.find("film") != std::string::npos)
      std::printf("%s\n", line.c_str());
  return 0;
}
