/*
 * Plays the Sandbox scene by itself: a walker heading for a blocker, a monkey throwing balls at
 * it, a pause button and a coin to tap. The tests advance the world in fixed steps and judge the
 * result by positions, by texts on screen and by lines the scene writes to the log. Each test
 * opens a new scene, so times and counts start from zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/sandbox.h"
#include "content/scenes.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace {

class Sandbox : public ::testing::Test {
 protected:
  void SetUp() override {
    content::registerScenes(world);
    world.openScene("Sandbox");
  }

  void run(double seconds) {
    const auto steps = static_cast<int>(seconds / engine::World::kFixedDelta + 0.5);
    for (int i = 0; i < steps; ++i) world.advance(engine::World::kFixedDelta);
  }

  engine::GameObject& object(const char* name) {
    engine::GameObject* o = world.find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }

  // Matches whole log lines only, so a longer line that contains the text is not counted.
  long count(const char* line) const {
    return std::count(log.lines().begin(), log.lines().end(), std::string(line));
  }

  // Declared before the world, so it is already there when the scene opens and is destroyed after
  // the world.
  engine::LogCapture log;
  engine::World world{1};
};

TEST_F(Sandbox, TheWalkerWalksInAndStopsAtTheBlockersTrigger) {
  engine::GameObject& walker = object("Walker");
  const float start = walker.position().x;
  const float blocker = object("Blocker").position().x;
  run(1);
  EXPECT_NEAR(walker.position().x, start - 1.0f, 0.05f);  // one unit a second
  EXPECT_EQ(count("Blocked"), 0);

  // Ten seconds have passed by now. Exactly one "Blocked" means that contact is reported on
  // entering the trigger, not on each step spent inside it.
  run(9);
  const float stopped = walker.position().x;
  EXPECT_EQ(count("Blocked"), 1);
  // It stands where the two triggers first touch: half the blocker and half the walker away.
  EXPECT_GT(stopped, blocker + 0.6f);
  EXPECT_LT(stopped, blocker + 0.75f);
  run(3);
  // An exact comparison: a walker that has stopped must not creep at all.
  EXPECT_EQ(walker.position().x, stopped);
}

TEST_F(Sandbox, TheMonkeysBallsHitTheWalkerAndLeaveAnImpact) {
  run(1);
  EXPECT_NE(world.find("Monkey_ball"), nullptr);  // the first ball is on its way
  EXPECT_EQ(count("Hit"), 0);
  // The first ball meets the walker before the second is thrown; the impact shows where.
  for (int i = 0; i < 100 && count("Hit") == 0; ++i) world.advance(engine::World::kFixedDelta);
  // The loop above stops at the first hit or after 100 steps, so the count here cannot include a
  // second ball.
  EXPECT_EQ(count("Hit"), 1);
  EXPECT_LT(world.time(), 2.02f);
  EXPECT_NE(world.find("impact"), nullptr);
  // Every ball thrown at the walker strikes once and is gone: none fly on past it.
  run(10);
  EXPECT_GE(count("Hit"), 6);
  // The walker comes from the right and the balls fly towards it, so each ball still in flight
  // must be left of it.
  for (engine::GameObject* o : world.findAllWithTag("Untagged")) {
    if (o->name() == "Monkey_ball") {
      EXPECT_LT(o->position().x, object("Walker").position().x);
    }
  }
}

TEST_F(Sandbox, ThePauseButtonStopsFixedStepsAndResumesThem) {
  engine::GameObject& pause = object("Pause");
  auto* button = pause.getComponent<engine::Button>();
  auto* caption = pause.getComponent<engine::Text>();
  ASSERT_NE(button, nullptr);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text, "Pause");
  run(1);

  ASSERT_TRUE(button->press());
  EXPECT_EQ(world.timeScale(), 0);
  EXPECT_EQ(caption->text, "Resume");
  // The step counter shows that time itself has stopped: 100 advances at scale 0 add no fixed
  // step. After resuming, one second adds 50.
  const auto steps = world.fixedSteps();
  const float x = object("Walker").position().x;
  run(2);
  EXPECT_EQ(world.fixedSteps(), steps);
  EXPECT_EQ(object("Walker").position().x, x);

  ASSERT_TRUE(button->press());
  EXPECT_EQ(world.timeScale(), 1);
  EXPECT_EQ(caption->text, "Pause");
  run(1);
  EXPECT_EQ(world.fixedSteps(), steps + 50);
  EXPECT_LT(object("Walker").position().x, x - 0.9f);
}

TEST_F(Sandbox, TappingTheCoinCollectsItOnce) {
  run(0.1);
  auto* counter = object("Coins").getComponent<engine::Text>();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->text, "Coins: 0");
  const engine::Vec2 coin = object("Coin").position();

  // One unit above the coin is a miss, and the return value says that nothing took the tap; 0.1
  // off its centre still hits.
  EXPECT_FALSE(world.pointerDown(coin + engine::Vec2{0, 1}));  // empty sky
  EXPECT_TRUE(world.pointerDown(coin + engine::Vec2{0.1f, 0.1f}));
  EXPECT_EQ(counter->text, "Coins: 1");
  EXPECT_EQ(count("Picked coin"), 1);
  run(0.1);
  EXPECT_EQ(world.find("Coin"), nullptr);
  // The same spot no longer takes a tap once the coin is gone.
  EXPECT_FALSE(world.pointerDown(coin));
  EXPECT_EQ(counter->text, "Coins: 1");
}

// No advance runs between the taps, so the coin still exists for the second one and must itself
// refuse to be counted twice.
TEST_F(Sandbox, TappingTheCoinTwiceInOneFrameCountsOnce) {
  run(0.1);
  const engine::Vec2 coin = object("Coin").position();
  world.pointerDown(coin);
  world.pointerDown(coin);  // still there until the flush
  EXPECT_EQ(object("Coins").getComponent<engine::Text>()->text, "Coins: 1");
}

}  // namespace
