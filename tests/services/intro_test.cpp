/*
 * Drives the intro scene in a headless world and checks when the skip button appears, how the
 * intro is left and what that leaves behind. Each intro test builds the scene with open(),
 * advances game time with seconds(), and then either presses the button or lets the player finish;
 * expectMovedOn() holds the outcome shared by these ways out. The last test is separate and checks
 * that a StaticEvent object sets the frame rate and survives scene changes.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/facilities/video.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "services/loading.h"
#include "services/services_support.h"
#include "services/skip.h"
#include "services/static_event.h"

namespace servicestest {
namespace {

const std::string kTinyFilm = std::string(CRITTER_TEST_FIXTURES) + "/tiny.webm";  // 1.008 s

// An intro scene as the game builds it, with the film given: the player, the hidden skip button
// wired to Skip, and a bare loading scene to go to.
class IntroTest : public ServicesTest {
 protected:
  // The base runs first because it sets the data folders and installs the fake services. The two
  // Loading fields get starting values here so that expectMovedOn() can tell what leaving the
  // intro wrote.
  void SetUp() override {
    ServicesTest::SetUp();
    engine::settings::reload();
    world_.registerScene("Loading", [](engine::World& w) { w.createObject("LoadingMark"); });
    Loading::state().directionScene = "Home";
    Loading::state().methodLoading = "Save";
  }

  // `film` empty: a player that is never started (the film never ends by itself).
  void open(const std::string& film) {
    // The film is captured by value, so the builder does not depend on the caller's string.
    world_.registerScene("Intro", [film](engine::World& w) {
      auto& player = w.createObject("VideoPlayer").addComponent<engine::VideoPlayer>();
      player.url = film;
      player.playOnAwake = !film.empty();
      engine::GameObject& button = w.createObject("Skip");
      button.addComponent<engine::Button>();
      button.setActive(false);
      auto& skip = w.createObject("Intro").addComponent<Skip>();
      skip.skipButton = button.ref();
      skip.videoPlayer = &player;
      // The listener keeps a handle instead of a pointer, so a press after the Skip component is
      // gone does nothing.
      const engine::Ref<Skip> ref(&skip);
      button.getComponent<engine::Button>()->addListener([ref] {
        if (Skip* s = ref.get()) s->onSkipClick();
      });
    });
    world_.openScene("Intro");
  }

  // World::find sees only active objects, so a hidden button comes back as null and reads as not
  // shown, as does one whose scene has been left.
  bool skipShown() const {
    const engine::GameObject* b = world_.find("Skip");
    return b && b->activeInHierarchy();
  }
  void pressSkip() {
    engine::GameObject* b = world_.find("Skip");
    ASSERT_TRUE(b);
    world_.press(*b->getComponent<engine::Button>());
  }
  // Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number loses none: 7
  // s gives 350 frames of 0.02 s.
  void seconds(double s) {
    for (int i = 0; i < static_cast<int>(s / engine::World::kFixedDelta + 0.5); ++i) world_.advance(0.02);
  }
  // Where leaving the intro leads, and what it leaves behind.
  void expectMovedOn() {
    EXPECT_EQ(world_.sceneName(), "Loading");
    EXPECT_EQ(Loading::state().directionScene, Loading::SCENE_LEVEL);
    EXPECT_EQ(Loading::state().methodLoading, Loading::METHOD_LOAD);
    EXPECT_EQ(engine::settings::getString(Skip::IntroSetting), "true");
    const auto reports = services_->callsOf(Op::ReportProgress);
    // Must be an ASSERT, since the lines below index the first report.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].id, GPGSIds::achievement_welcome_to_brindlemoor);
    EXPECT_EQ(reports[0].progress, 100.0);
  }

  engine::World world_{1};
};

TEST_F(IntroTest, TheSkipButtonIsHiddenForSevenSecondsOfGameTimeAndShownAfter) {
  open("");
  seconds(7);
  EXPECT_FALSE(skipShown());
  // Game time, not the frames: a paused world shows nothing new.
  world_.setTimeScale(0);
  // 500 frames would be 10 s at normal speed.
  for (int i = 0; i < 500; ++i) world_.advance(0.02);
  EXPECT_FALSE(skipShown());
  world_.setTimeScale(1);
  seconds(0.02);
  EXPECT_TRUE(skipShown()) << "shown once the game time is past the seventh second";
  seconds(5);
  EXPECT_TRUE(skipShown()) << "and it stays";
  EXPECT_EQ(world_.sceneName(), "Intro");
  EXPECT_FALSE(engine::settings::hasKey(Skip::IntroSetting)) << "nothing is stored before leaving";
}

TEST_F(IntroTest, PressingSkipMovesOnToTheLevelChoice) {
  open("");
  seconds(8);
  pressSkip();
  expectMovedOn();
}

TEST_F(IntroTest, TheEndOfTheFilmDoesWhatTheSkipButtonDoes) {
  open(kTinyFilm);
  // 50 frames reach 1.00 s, just short of the film's 1.008 s; the two frames after that pass it.
  seconds(1);
  EXPECT_EQ(world_.sceneName(), "Intro");
  seconds(0.04);
  expectMovedOn();
  EXPECT_FALSE(skipShown());
}

TEST_F(IntroTest, AMissingFilmMovesOnAtOnce) {
  open(std::string(CRITTER_TEST_FIXTURES) + "/no-such-film.webm");
  seconds(0.02);
  expectMovedOn();
}

TEST_F(IntroTest, ASkipWhileNotSignedInStillMovesOn) {
  services_->setSucceeds(false);
  open("");
  seconds(8);
  pressSkip();
  // Lets the failed answers arrive before checking, so a repeated report would break the count of
  // one.
  settle();
  expectMovedOn();
}

TEST_F(IntroTest, StaticEventSetsTheFrameRateAndOutlivesItsScene) {
  engine::app::setTargetFrameRate(30);
  world_.registerScene("Other", [](engine::World& w) { w.createObject("Plain"); });
  world_.registerScene("WithEvent",
                       [](engine::World& w) { w.createObject("StaticEvent").addComponent<StaticEvent>(); });
  world_.openScene("WithEvent");
  EXPECT_EQ(engine::app::targetFrameRate(), StaticEvent::TargetFrameRate);
  world_.openScene("Other");
  world_.openScene("Loading");
  EXPECT_NE(world_.find("StaticEvent"), nullptr);
}

}  // namespace
}  // namespace servicestest
