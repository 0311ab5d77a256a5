// The world's frame services: pumped once a frame in registration order, and game time held while
// one of them says so; the phone's facilities register themselves in their fixed order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/context.h"
#include "platform/facilities/adverts.h"
#include "platform/facilities/game_services.h"
#include "platform/facilities/saved_games.h"
#include "platform/frame_services.h"
#include "platform/world.h"

namespace {

class FrameServicesTest : public ::testing::Test {
 protected:
  engine::ScopedContext context_;
  engine::World world_;
  std::vector<std::string> heard_;

  void addRecorder(const std::string& name) {
    engine::frameServices().add({name, [this, name](engine::World&) { heard_.push_back(name); }, {}});
  }
};

TEST_F(FrameServicesTest, PumpsEveryFrameInRegistrationOrder) {
  addRecorder("b");
  addRecorder("a");
  addRecorder("c");
  world_.advance(0.02);
  world_.advance(0.02);
  EXPECT_EQ(heard_, (std::vector<std::string>{"b", "a", "c", "b", "a", "c"}));
}

TEST_F(FrameServicesTest, ANameRegistersOnce) {
  addRecorder("a");
  EXPECT_FALSE(engine::frameServices().add({"a", [this](engine::World&) { heard_.push_back("again"); }, {}}));
  world_.frame();
  EXPECT_EQ(heard_, std::vector<std::string>{"a"});
}

TEST_F(FrameServicesTest, AServiceRegisteredWhilePumpingRunsInTheSameFrame) {
  engine::frameServices().add({"first",
                               [this](engine::World&) {
                                 heard_.push_back("first");
                                 if (!engine::frameServices().has("late")) addRecorder("late");
                               },
                               {}});
  world_.frame();
  EXPECT_EQ(heard_, (std::vector<std::string>{"first", "late"}));
}

TEST_F(FrameServicesTest, AServiceThatHoldsGameTimeStopsFixedSteps) {
  bool holding = true;
  engine::frameServices().add(
      {"page", [this](engine::World&) { heard_.push_back("page"); }, [&holding] { return holding; }});
  world_.advance(0.1);
  EXPECT_EQ(world_.fixedSteps(), 0);
  EXPECT_EQ(heard_.size(), 1u);  // the frame itself still runs
  holding = false;
  world_.advance(0.1);
  EXPECT_EQ(world_.fixedSteps(), 5);
}

// Whichever facility is used first, all four register, always in the same order.
TEST_F(FrameServicesTest, FacilitiesRegisterInTheirFixedOrderOnFirstUse) {
  const std::vector<std::string> order{"web request", "game services", "saved games", "adverts"};
  EXPECT_TRUE(engine::frameServices().names().empty());
  engine::setSavedGames(std::make_shared<engine::FakeSavedGames>());
  EXPECT_EQ(engine::frameServices().names(), order);
  {
    engine::ScopedContext fresh;
    engine::adverts();
    EXPECT_EQ(engine::frameServices().names(), order);
  }
  {
    engine::ScopedContext fresh;
    engine::gameServices();
    EXPECT_EQ(engine::frameServices().names(), order);
  }
}

// The advert network's completions wait for the world's frame, and its page holds game time.
TEST_F(FrameServicesTest, TheAdvertNetworkIsPumpedByTheFrame) {
  auto fake = std::make_shared<engine::FakeAdvertNetwork>();
  engine::setAdverts(fake);
  bool done = false;
  fake->initialize("game", false, {[&done] { done = true; }, {}});
  EXPECT_FALSE(done);
  world_.frame();
  EXPECT_TRUE(done);
}

}  // namespace
