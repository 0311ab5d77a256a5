// The film on screen and in the speakers, on SDL's dummy audio driver: however its showing ends, the
// feed gives back everything it held and tells its measure.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/facilities/video.h"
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

}  // namespace
