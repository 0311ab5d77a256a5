// The real-time loop, on SDL's dummy video and audio drivers (no display or sound card needed).
#include <gtest/gtest.h>

#include <cstdlib>

#include "data/data_support.h"
#include "platform/sdl/backend.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace {

struct Counts {
  int frames = 0;
  int steps = 0;
};

class Ticker : public engine::Component {
 public:
  explicit Ticker(Counts& c) : counts_(&c) {}
  void update() override { ++counts_->frames; }
  void fixedUpdate() override { ++counts_->steps; }

 private:
  Counts* counts_;  // the test's, outliving the world
};

// The window keeps its place in the settings when it closes: a data folder of the test's own.
class Window : public datatest::AppFolders {};

TEST_F(Window, RunsTheWorldOneFrameAtATimeAndPlaysWhatItAsksFor) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  Counts counts;
  engine::World w;
  w.createObject("ticker").addComponent<Ticker>(counts);
  auto& music = w.createObject("music").addComponent<engine::AudioSource>();
  music.clip = "theme";
  music.loop = true;
  music.play();
  w.queueOneShot("bang");

  engine::sdl::runWindow(w, engine::sdl::BackendOptions::defaults(), 12);

  EXPECT_EQ(counts.frames, 12);
  // Each frame lasts at least 1/120 s, so twelve of them feed whole fixed steps.
  EXPECT_GT(counts.steps, 0);
  EXPECT_EQ(w.fixedSteps(), counts.steps);
  EXPECT_TRUE(w.takeOneShots().empty());  // the backend took them
}

}  // namespace
