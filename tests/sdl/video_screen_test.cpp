// The film on screen and in the speakers, on SDL's dummy audio driver: however its showing ends, the
// feed gives back everything it held and tells its measure.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/facilities/video.h"
#include "platform/facilities/webm.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/presenter.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/video_screen.h"
#include "platform/world.h"

namespace {

const std::string kTiny = std::string(CRITTER_TEST_FIXTURES) + "/tiny.webm";

TEST(VideoFeed, EveryWayAShowingEndsGivesEverythingBack) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  struct Case {
    const char* how;
    std::function<void(engine::World&, engine::GameObject&)> end;
  };
  const Case cases[] = {
      {"stopped",
       [](engine::World&, engine::GameObject& o) { o.getComponent<engine::VideoPlayer>()->stop(); }},
      {"its object hidden", [](engine::World&, engine::GameObject& o) { o.setActive(false); }},
      // The intro's way: the film ends, the next scene opens in the same step and takes the player.
      {"its object destroyed", [](engine::World& w, engine::GameObject& o) { w.destroy(o); }},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    engine::sdl::Audio audio;
    engine::World w;
    engine::GameObject& film = w.createObject("Film");
    film.addComponent<engine::VideoPlayer>().url = kTiny;
    engine::sdl::VideoFeed feed;
    engine::VideoSurface surface;
    w.advance(0.05);
    feed.update(w, surface);
    ASSERT_TRUE(feed.holding()) << c.how;
    EXPECT_TRUE(surface.playing()) << c.how;

    c.end(w, film);
    w.advance(0.05);
    feed.update(w, surface);
    EXPECT_FALSE(feed.holding()) << c.how;
    EXPECT_FALSE(surface.playing()) << c.how;
    EXPECT_EQ(surface.pixels().capacity(), 0u) << c.how;
    if (audio.available()) {
      const auto& lines = log.lines();
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                              [](const std::string& l) { return l.rfind("Film:", 0) == 0; }))
          << c.how << ": the showing's measure is told";
    }
  }
}

// The window's way: the decoders open on a thread of their own while frames go on; the film waits at
// its start until its first picture is there, then plays; a showing stopped while it opens gives
// everything back all the same.
TEST(VideoFeed, OpenedAheadTheFilmWaitsAtItsStartForItsFirstPicture) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (const bool stopEarly : {false, true}) {
    engine::sdl::Audio audio;
    engine::World w;
    engine::GameObject& film = w.createObject("Film");
    auto& player = film.addComponent<engine::VideoPlayer>();
    player.url = kTiny;
    engine::sdl::VideoFeed feed(engine::sdl::VideoFeed::Opening::Ahead);
    engine::VideoSurface surface;
    w.advance(0.05);
    feed.update(w, surface);
    EXPECT_TRUE(feed.holding());
    if (stopEarly) {
      player.stop();
      w.advance(0.05);
      feed.update(w, surface);
      EXPECT_FALSE(feed.holding());
      EXPECT_FALSE(surface.playing());
      continue;
    }
    // Frames go on (a generous bound: the decoders open in milliseconds).
    for (int frame = 0; frame < 1000 && !surface.playing(); ++frame) {
      EXPECT_EQ(player.time(), 0) << "held at its start while it opens";
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      w.advance(0.05);
      feed.update(w, surface);
    }
    ASSERT_TRUE(surface.playing());
    EXPECT_GT(surface.width(), 0);
    EXPECT_EQ(surface.pixels().size(), static_cast<std::size_t>(surface.width() * surface.height()));
    EXPECT_LT(player.time(), 0.2) << "it starts from its beginning";
  }
}

// Given the area it is shown in, the film's pictures come at the largest size of its shape there.
TEST(VideoFeed, PicturesAreMadeAtTheSizeTheyAreShownAt) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  const auto info = engine::probeVideo(kTiny);
  ASSERT_TRUE(info);
  const int w = info->width, h = info->height;
  struct Case {
    int areaWidth, areaHeight, width, height;
  };
  // The area wider than the film's shape, then taller, then none given (the film's own size).
  const Case cases[] = {
      {4 * w, 2 * h, 2 * w, 2 * h}, {w, 3 * h, w, h}, {w / 2, 5 * h, w / 2, h / 2}, {0, 0, w, h}};
  for (const Case& c : cases) {
    engine::World world;
    world.createObject("Film").addComponent<engine::VideoPlayer>().url = kTiny;
    engine::sdl::VideoFeed feed;
    engine::VideoSurface surface;
    world.advance(0.05);
    feed.update(world, surface, c.areaWidth, c.areaHeight);
    ASSERT_TRUE(surface.playing());
    EXPECT_EQ(surface.width(), c.width) << c.areaWidth << "x" << c.areaHeight;
    EXPECT_EQ(surface.height(), c.height) << c.areaWidth << "x" << c.areaHeight;
  }
}

}  // namespace
