/*
 * Runs the house adverts through their whole life: initialise, load, show, count down, close, and
 * report to the listener of the show and to the observer of the network. Nothing here uses a real
 * clock; time passes when a test advances the world, and answers arrive during those frames, never
 * inside show(). The first frame after show() opens the page and the countdown starts from there,
 * so the frame counts in the tests are one frame ahead of the page's own time. The last test does
 * the same for the fake network that other tests can script.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/context.h"
#include "platform/facilities/adverts.h"
#include "platform/presenter.h"
#include "platform/settings.h"
#include "platform/world.h"

namespace {

using engine::AdvertShowError;
using engine::AdvertShowState;
using engine::HouseAdverts;

// What reached the listener of one show, in order.
struct Heard {
  // Entries read as kind, placement and outcome, for example "complete rewarded skipped", so one
  // comparison checks order and content together.
  std::vector<std::string> events;
  // The callbacks hold this object's address, so a Heard must stay where it is and outlive the
  // frames in which its show can still report.
  engine::AdvertShowListener listener() {
    return {[this](const std::string& p, AdvertShowError e, const std::string&) {
              events.push_back("failure " + p + " " + engine::toString(e));
            },
            [this](const std::string& p) { events.push_back("start " + p); },
            [this](const std::string& p) { events.push_back("click " + p); },
            [this](const std::string& p, AdvertShowState s) {
              events.push_back("complete " + p + " " + engine::toString(s));
            }};
  }
};

// The context is declared before the other members, so it is made first and destroyed last. What
// SetUp() installs goes into it and not into the context outside.
class HouseAdvertsTest : public ::testing::Test {
  engine::ScopedContext context_;

 protected:
  void SetUp() override {
    // Each test process needs a folder of its own: the tests run side by side, and a fixture's
    // address repeats from one process to the next, so it cannot name the folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "critter-adverts-XXXXXX").string();
    // mkdtemp writes the final name over the X's in the buffer, so the pattern must be writable
    // and names the folder only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    engine::app::setDataPath(folder_.string());
    // Must follow setDataPath(), so that the settings come from the new folder and not from the
    // one used before.
    engine::settings::reload();
    house_ = std::make_shared<HouseAdverts>();
    house_->setPages({{"Monkey", "Monkey", "Throws bananas."}, {"Frog", "Frog", "Spits."}});
    house_->setScreen(&screen_);
    engine::setAdverts(house_);
    previous_ = engine::AdvertNetwork::setObserver(
        [this](const std::string& p, const std::string& s) { observed_.push_back(p + " " + s); });
    world_.setTimeScale(0);  // a finished battle's board stops game time; the adverts run anyway
  }
  // The network, its observer, the folder and the settings go with the test's context.
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The zero-length frame delivers the answers to initialize() and load() without using up any
  // time, so tests start with both placements ready.
  void ready() {
    house_->initialize("house", false, {});
    house_->load("interstitial");
    house_->load("rewarded");
    frames(0, 1);
  }
  // Time is cut into `count` separate frames of `seconds` each: frames(0.1, 30) is thirty frames,
  // not one of three seconds.
  void frames(double seconds, int count = 1) {
    for (int i = 0; i < count; ++i) world_.advance(seconds);
  }
  const engine::AdvertPage* page() const { return screen_.advert(); }
  // A person's press on the page's close button (or `escape`: the key).
  void pressClose() {
    // Aims at the middle of the box and does not ask whether the page may be closed, so tests can
    // also press too early.
    const engine::CanvasRect box = engine::advertCloseBox();
    screen_.pressAdvert({box.x + box.w / 2, box.y + box.h / 2});
  }

  engine::World world_;
  engine::Screen screen_;
  std::shared_ptr<HouseAdverts> house_;
  std::vector<std::string> observed_;
  engine::AdvertNetwork::Observer previous_;
  std::filesystem::path folder_;
};

TEST_F(HouseAdvertsTest, AnInterstitialPageShowsACardAndClosesOnlyAfterItsWait) {
  ready();
  Heard heard;
  house_->show("interstitial", heard.listener());
  frames(0.1);
  ASSERT_TRUE(page());
  EXPECT_EQ(page()->name, "Monkey");
  EXPECT_EQ(page()->description, "Throws bananas.");
  EXPECT_EQ(page()->picture, "Monkey");
  EXPECT_FALSE(page()->closable) << "no way out during the first seconds";
  // Thirty frames of 0.1 s use about 3 s of the five-second wait, which leaves 2 on the countdown.
  frames(0.1, 30);
  EXPECT_EQ(page()->countdown, "2");
  pressClose();
  frames(0.1, 16);  // 4.7 s
  ASSERT_TRUE(page()) << "a press before the wait is over does nothing";
  EXPECT_FALSE(page()->closable);
  // Counted from the opening frame, 30 + 16 + 4 frames of 0.1 s reach the five seconds at which
  // the page becomes closable.
  frames(0.1, 4);
  ASSERT_TRUE(page());
  EXPECT_TRUE(page()->closable);
  EXPECT_TRUE(house_->showing()) << "an interstitial waits for the player to close it";
  pressClose();
  frames(0.02);
  EXPECT_FALSE(page());
  EXPECT_EQ(heard.events,
            (std::vector<std::string>{"start interstitial", "complete interstitial completed"}));
  EXPECT_EQ(observed_, (std::vector<std::string>{"interstitial completed"}));
}

// A battle goes on only while the player can see it: under the page its clock waits.
TEST_F(HouseAdvertsTest, GameTimeWaitsWhileAPageCoversTheGame) {
  ready();
  // SetUp() stops game time. Without this line the step count would stand still with or without a
  // page, and the test would prove nothing.
  world_.setTimeScale(1);
  const int before = world_.fixedSteps();
  house_->show("rewarded", {});
  frames(0.02);  // the page opens at this frame
  ASSERT_TRUE(page());
  const int opened = world_.fixedSteps();
  // The opening frame may still run its own step, as 0.02 s is the length of one.
  EXPECT_LE(opened - before, 1);
  frames(0.1, 50);
  EXPECT_EQ(world_.fixedSteps(), opened) << "five seconds of the page ran no step";
  EXPECT_NEAR(house_->elapsed(), 5.0, 1e-6) << "the countdown follows real time";
  // Six more seconds make eleven since the opening, past the ten of a rewarded page.
  frames(0.1, 60);  // the reward's countdown ends and the page closes
  ASSERT_FALSE(page());
  const int closed = world_.fixedSteps();
  frames(0.02, 10);
  EXPECT_EQ(world_.fixedSteps(), closed + 10);
}

TEST_F(HouseAdvertsTest, ARewardedPageCompletesAtTheEndOfItsCountdownAndIsSkippedWhenClosedBefore) {
  ready();
  Heard watched;
  house_->show("rewarded", watched.listener());
  frames(0.5, 19);  // 9.5 s
  EXPECT_EQ(watched.events, (std::vector<std::string>{"start rewarded"}));
  ASSERT_TRUE(page());
  EXPECT_EQ(page()->countdown, "1");
  // The page opened in the first of the 19 frames and so has run for 9 s. Three more halves bring
  // it to 10.5 s, past its end.
  frames(0.5, 3);
  EXPECT_FALSE(house_->showing());
  EXPECT_EQ(watched.events, (std::vector<std::string>{"start rewarded", "complete rewarded completed"}));

  house_->load("rewarded");
  Heard closed;
  house_->show("rewarded", closed.listener());
  frames(0.5, 4);
  ASSERT_TRUE(page());
  EXPECT_TRUE(page()->closable) << "a rewarded page may be left at any time";
  EXPECT_EQ(page()->name, "Frog") << "pages take turns";
  pressClose();
  frames(0.02, 2);
  EXPECT_EQ(closed.events, (std::vector<std::string>{"start rewarded", "complete rewarded skipped"}));
}

TEST_F(HouseAdvertsTest, WatchedToTheEndAnInterstitialClosesByItselfWhenItMay) {
  house_->setWatchToEnd(true);
  ready();
  Heard heard;
  house_->show("interstitial", heard.listener());
  // One frame opens the page and 248 count: 248 x 0.02 = 4.96 s, just short of five. The three
  // frames after the check bring it to 5.02 s.
  frames(0.02, 249);
  EXPECT_TRUE(house_->showing());
  frames(0.02, 3);
  EXPECT_FALSE(house_->showing());
  EXPECT_EQ(heard.events.back(), "complete interstitial completed");
}

TEST_F(HouseAdvertsTest, ShowsFailWhenNotReady) {
  struct Case {
    const char* what;
    bool initialize;
    bool load;
    const char* placement;
    const char* expected;
  };
  // In the first case load() is called too, which shows that the missing initialisation is what
  // gets reported.
  const Case cases[] = {
      {"before initialisation", false, true, "interstitial", "failure interstitial not initialized"},
      {"without a load", true, false, "rewarded", "failure rewarded not ready"},
      {"an unknown placement", true, true, "banner", "failure banner invalid argument"},
  };
  for (const Case& c : cases) {
    // A new network for each case, so that no case profits from what an earlier one initialised or
    // loaded.
    auto house = std::make_shared<HouseAdverts>();
    house->setScreen(&screen_);
    // Makes the world's frames drive this network; without it the failure would never be
    // delivered.
    engine::setAdverts(house);
    if (c.initialize) house->initialize("house", false, {});
    if (c.load) house->load(c.placement);
    Heard heard;
    house->show(c.placement, heard.listener());
    EXPECT_TRUE(heard.events.empty()) << "never inside the call";
    frames(0.02, 2);
    EXPECT_EQ(heard.events, std::vector<std::string>{c.expected}) << c.what;
    EXPECT_FALSE(page()) << c.what;
  }
}

TEST_F(HouseAdvertsTest, WithoutAScreenAnInterstitialRunsAsWatchedToTheEnd) {
  house_->setScreen(nullptr);
  ready();
  Heard heard;
  house_->show("interstitial", heard.listener());
  // The first frame opens the show, so five frames of 1 s put it at 4 s, still running, and two
  // more at 6 s, past the wait.
  frames(1, 5);
  EXPECT_TRUE(house_->showing());
  frames(1, 2);
  EXPECT_FALSE(house_->showing());
  EXPECT_EQ(heard.events,
            (std::vector<std::string>{"start interstitial", "complete interstitial completed"}));
}

TEST_F(HouseAdvertsTest, AShowUsesItsLoadUpAndAShowThatEndsLoadsTheNextOne) {
  ready();
  Heard first, during;
  house_->show("rewarded", first.listener());
  frames(0.02, 2);
  // The refused show must not disturb the one under way, which is still running when the loop
  // below begins.
  house_->show("rewarded", during.listener());
  frames(0.02, 2);
  EXPECT_EQ(during.events, std::vector<std::string>{"failure rewarded already showing"});

  // Closed early or watched to its end, the next press plays at once, without a load of its own.
  struct Case {
    const char* what;
    bool closeEarly;
    const char* ended;
  };
  for (const Case c : {Case{"closed early", true, "complete rewarded skipped"},
                       Case{"watched to the end", false, "complete rewarded completed"}}) {
    Heard shown, next;
    // In the first round the show from above is still up, and eleven seconds carry it past its
    // ten. Its end also loads the advert that the next line shows.
    if (house_->showing()) frames(1, 11);
    house_->show("rewarded", shown.listener());
    frames(0.5, 4);
    if (c.closeEarly) pressClose();
    // A press needs just a frame or two to be answered. Without one, 10 s on top of the 2 s
    // already played pass the end of the countdown.
    frames(c.closeEarly ? 0.02 : 1.0, c.closeEarly ? 2 : 10);
    ASSERT_FALSE(house_->showing()) << c.what;
    EXPECT_EQ(shown.events.back(), c.ended) << c.what;
    // No load() comes before this show, so it can start only if the end of the previous one has
    // loaded it.
    house_->show("rewarded", next.listener());
    frames(0.02, 2);
    EXPECT_EQ(next.events, std::vector<std::string>{"start rewarded"}) << c.what;
    EXPECT_TRUE(page()) << c.what;
    frames(1, 11);  // let it run out before the next case
  }
}

TEST_F(HouseAdvertsTest, TheSettingTurnsInterstitialsOffButLeavesRewardedOnes) {
  engine::settings::setString(HouseAdverts::kInterstitialSetting, "off");
  ready();
  Heard interstitial, rewarded;
  house_->show("interstitial", interstitial.listener());
  // Asked for before any frame has run. The interstitial's failure must not occupy the screen, or
  // this show would be refused as well.
  house_->show("rewarded", rewarded.listener());
  frames(0.02, 2);
  EXPECT_EQ(interstitial.events, std::vector<std::string>{"failure interstitial turned off"});
  EXPECT_EQ(rewarded.events, std::vector<std::string>{"start rewarded"});
  // The observer hears of ended or failed shows; the rewarded one is still running and so is
  // absent.
  EXPECT_EQ(observed_, std::vector<std::string>{"interstitial failed"});
}

TEST(FakeAdverts, RecordsCallsAndAnswersAsTold) {
  auto fake = std::make_shared<engine::FakeAdvertNetwork>();
  engine::setAdverts(fake);
  engine::World world;
  bool initialized = false;
  fake->initialize("game", true, {[&] { initialized = true; }, {}});
  fake->load("a");
  Heard ok, failed;
  fake->show("a", ok.listener());
  // Set after show("a") but before any frame, and "a" still completes: the fake settles the
  // outcome at the call and merely delivers it later.
  fake->failShows = true;
  fake->show("b", failed.listener());
  EXPECT_FALSE(initialized);
  world.advance(0.02);
  EXPECT_TRUE(initialized);
  EXPECT_EQ(ok.events, (std::vector<std::string>{"start a", "complete a completed"}));
  EXPECT_EQ(failed.events, std::vector<std::string>{"failure b not ready"});
  EXPECT_EQ(fake->idsOf(engine::FakeAdvertNetwork::Op::Show), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(fake->calls().front().testMode);
  // There is no scoped context in this test, so the fake is taken out by hand.
  engine::setAdverts(nullptr);
}

}  // namespace
