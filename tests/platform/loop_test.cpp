// The loop and the input path with a null presenter: what a person's keys, clicks and the window's
// close do, without a window.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/game_loop.h"
#include "platform/input.h"
#include "platform/presenter.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace {

using engine::InputEvent;
using engine::Vec2;

// Gives each test a fresh world, null presenter and screen. A test queues input on the presenter,
// calls run, then looks at heard_, which lists the buttons pressed in order. The members outlive a
// run, so a test can call it several times and carry on from the same state, with frame counts
// adding up.
class Loop : public ::testing::Test {
 protected:
  // A canvas button at `at` (100 x 100) that records its name when pressed.
  engine::Button& button(const std::string& name, Vec2 at, std::vector<std::string> keys, int order = 0) {
    auto& o = w_.createObject(name, nullptr, at);
    o.addComponent<engine::UiRect>(Vec2{100, 100}, order);
    auto& b = o.addComponent<engine::Button>();
    b.shortcuts = std::move(keys);
    // The name is captured by value, as the parameter is a reference that may be gone by the time
    // of the press.
    b.addListener([this, name] { heard_.push_back(name); });
    return b;
  }
  // A board: an image that takes presses, covering the whole canvas.
  engine::GameObject& board(int order) {
    // Positions are centres, so (960, 540) with a size of 1920 x 1080 reaches every edge of the
    // canvas.
    auto& o = w_.createObject("board", nullptr, {960, 540});
    o.addComponent<engine::UiRect>(Vec2{1920, 1080}, order);
    o.addComponent<engine::Image>("", engine::Color{0, 0, 0, 0.5f});
    return o;
  }
  void run(int frames) {
    engine::LoopOptions options;
    // Ends the loop even when nothing asks to quit.
    options.maxFrames = frames;
    engine::runLoop(w_, presenter_, screen_, options);
  }

  engine::World w_;
  engine::NullPresenter presenter_;
  engine::Screen screen_;
  std::vector<std::string> heard_;
};

TEST_F(Loop, AKeyPressesTheButtonThatBindsItAndOnlyWhereAClickWouldReachIt) {
  button("pause", {1800, 1000}, {"Escape", "Space"});
  presenter_.queueKey("Space");
  run(1);
  EXPECT_EQ(heard_, (std::vector<std::string>{"pause"}));

  // A board over it takes the key as it would take the click; its own button binds Escape.
  auto& b = board(10);
  // Order 11 puts it above the board at 10, while "pause" stays below at 0. Both bind Escape, and
  // the one a click could reach wins; Space finds only the covered "pause" and does nothing.
  button("resume", {960, 400}, {"Escape"}, 11);
  presenter_.queueKey("Space");
  presenter_.queueKey("Escape");
  run(1);
  EXPECT_EQ(heard_, (std::vector<std::string>{"pause", "resume"}));

  // With the board and its button switched off, "pause" can be reached again and gets its Escape
  // back.
  b.setActive(false);
  w_.find("resume")->setActive(false);
  presenter_.queueKey("Escape");
  run(1);
  EXPECT_EQ(heard_, (std::vector<std::string>{"pause", "resume", "pause"}));
}

TEST_F(Loop, KeysNoButtonBindsGoToTheLatestHandlerThatTakesThem) {
  std::vector<std::string> first, second;
  w_.createObject("a").addComponent<engine::KeyHandler>().onKey = [&](std::string_view k) {
    first.emplace_back(k);
    return true;
  };
  w_.createObject("b").addComponent<engine::KeyHandler>().onKey = [&](std::string_view k) {
    second.emplace_back(k);
    // Takes "1" and refuses "2". The handler made later is asked first, so "1" never gets to the
    // older one and "2" is passed on to it.
    return k == "1";
  };
  presenter_.queueKey("1");
  presenter_.queueKey("2");
  run(1);
  EXPECT_EQ(second, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(first, (std::vector<std::string>{"2"}));
}

TEST_F(Loop, TheOtherMouseButtonIsTheCancelKeyAndF11TogglesFullscreen) {
  button("deselect", {100, 100}, {std::string(engine::kCancelKey)});
  InputEvent right;
  right.kind = InputEvent::Kind::Cancel;
  right.canvas = {1500, 500};  // anywhere on the picture
  // The click lands far from the button at (100, 100): it acts as a key, so its place does not
  // matter.
  presenter_.queue(right);
  presenter_.queueKey("F11");
  run(1);
  EXPECT_EQ(heard_, (std::vector<std::string>{"deselect"}));
  EXPECT_TRUE(presenter_.fullscreen());
  presenter_.queueKey("F11");
  run(1);
  EXPECT_FALSE(presenter_.fullscreen());
}

TEST_F(Loop, PressesOnTheBarsOutsideThePictureDoNothing) {
  button("corner", {50, 50}, {});
  InputEvent e;
  e.kind = InputEvent::Kind::Press;
  e.canvas = {50, 50};
  // The same spot as the real press below, inside the button. Only this flag differs, so exactly
  // one press must be heard.
  e.onPicture = false;
  presenter_.queue(e);
  presenter_.queuePress({50, 50}, {});
  run(1);
  EXPECT_EQ(heard_, (std::vector<std::string>{"corner"}));
}

TEST_F(Loop, ClosingTheWindowEndsTheLoopUnlessAGuardAsksFirst) {
  InputEvent quit;
  quit.kind = InputEvent::Kind::Quit;
  presenter_.queue(quit);
  run(50);
  // Input is handled before the frame is shown, so a quit in the first frame leaves the count at
  // 0.
  EXPECT_EQ(presenter_.frames, 0) << "closed in the first frame";

  int asked = 0;
  auto& guard = w_.createObject("guard").addComponent<engine::QuitGuard>();
  // Having a guard turns the window's close into a question: it is asked once and the loop plays
  // out its five frames.
  guard.onQuitRequested = [&] { ++asked; };
  presenter_.queue(quit);
  run(5);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(presenter_.frames, 5) << "the game went on";

  // The person confirms: the loop ends after that frame.
  button("quit", {960, 540}, {"Return"});
  // requestQuit ends the loop even though the guard is still there; otherwise a confirmed quit
  // could never get through.
  w_.find("quit")->getComponent<engine::Button>()->addListener([] { engine::requestQuit(); });
  presenter_.queueKey("Return");
  run(50);
  // Still 5 from the run before: the frame that hears the request is not shown.
  EXPECT_EQ(presenter_.frames, 5);
  EXPECT_FALSE(engine::quitRequested()) << "a new loop starts afresh";
}

TEST_F(Loop, AnAdvertPageTakesEveryPressAndClosesOnlyOnceClosable) {
  // Its centre is 50 in from the corner of the close box, so the button starts at that corner and
  // lies beneath the advert. It also binds Escape, so a press or key slipping through would be
  // heard.
  button("under", {engine::advertCloseBox().x + 50, engine::advertCloseBox().y + 50}, {"Escape"});
  int closed = 0;
  engine::AdvertPage page;
  page.onClose = [&] {
    ++closed;
    // The handler takes the page off the screen itself, besides counting the call.
    screen_.closeAdvert();
  };
  screen_.showAdvert(page);
  const engine::CanvasRect box = engine::advertCloseBox();
  const Vec2 closeAt{box.x + box.w / 2, box.y + box.h / 2};
  presenter_.queuePress(closeAt, {});
  presenter_.queueKey("Escape");
  run(1);
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(presenter_.advertShown);
  EXPECT_TRUE(heard_.empty());

  // Changes the page the screen is showing. From here Escape closes it, and that same key must not
  // go on to the button beneath.
  screen_.advert()->closable = true;
  presenter_.queueKey("Escape");
  run(1);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(presenter_.advertShown);
  EXPECT_TRUE(heard_.empty());
}

TEST_F(Loop, FramesAdvanceTheWorldByTheirRealTimeAndANewSceneFades) {
  w_.registerScene("Next", [](engine::World&) {});
  auto& b = button("go", {960, 540}, {"Return"});
  b.addListener([this] { w_.loadScene("Next"); });
  run(60);  // half a second at 120 frames a second
  EXPECT_EQ(presenter_.frames, 60);
  // 60 frames at 1/120 s make 0.5 s. The margin is just over one fixed step of 0.02 s.
  EXPECT_NEAR(w_.timeExact(), 0.5, 0.021);
  EXPECT_EQ(screen_.transitionCover(presenter_.now()), 0);

  presenter_.queueKey("Return");
  run(1);
  EXPECT_EQ(w_.sceneName(), "Next");
  // The new scene opens in the very frame of the key press and starts almost fully covered; half a
  // second later the cover is gone.
  EXPECT_GT(screen_.transitionCover(presenter_.now()), 0.9f);
  run(60);
  EXPECT_EQ(screen_.transitionCover(presenter_.now()), 0);
}

TEST_F(Loop, ThePresenterTakesTheWorldsOneShots) {
  w_.queueOneShot("place");
  run(1);
  w_.queueOneShot("hit");
  run(1);
  // Each sound is handed over once, in the frame after it was queued, and leaves the world's queue
  // empty.
  EXPECT_EQ(presenter_.oneShots, (std::vector<std::string>{"place", "hit"}));
  EXPECT_TRUE(w_.takeOneShots().empty());
}

// A card's name shown under the pointer on one screen does not stay on the next one.
TEST_F(Loop, APointerAtRestShowsNothingOnTheNextScreenUntilItMoves) {
  w_.registerScene("First", [](engine::World&) {});
  w_.registerScene("Second", [](engine::World&) {});
  w_.openScene("First");
  InputEvent move;
  move.kind = InputEvent::Kind::Hover;
  move.canvas = {400, 300};
  presenter_.queue(move);
  run(1);
  EXPECT_TRUE(screen_.hover.on);
  run(1);
  EXPECT_TRUE(screen_.hover.on) << "the same screen, the same place";
  engine::LoopOptions leave;  // the screen changes during a frame, as a press would change it
  leave.maxFrames = 1;
  leave.onFrame = [this](double) { w_.loadScene("Second"); };
  engine::runLoop(w_, presenter_, screen_, leave);
  ASSERT_EQ(w_.sceneName(), "Second");
  EXPECT_FALSE(screen_.hover.on);
  presenter_.queue(move);
  run(1);
  EXPECT_TRUE(screen_.hover.on);
}

// The window's loop is handed what tells the names under the pointer; the screen it draws must
// know them, or hovering shows nothing.
TEST_F(Loop, TheScreenLearnsTheNamesShownUnderThePointer) {
  engine::LoopOptions options;
  options.maxFrames = 1;
  options.namer = [](std::string_view picture) { return picture == "Monkey" ? "Monkey" : ""; };
  engine::runLoop(w_, presenter_, screen_, options);
  // Asked after the loop has returned, so the screen must keep the names beyond the run that
  // supplied them.
  EXPECT_EQ(screen_.nameOf("Monkey"), "Monkey");
  EXPECT_EQ(screen_.nameOf("ground"), "");
}

}  // namespace

namespace {

// The window caps the game's frame rate at the display's: frames then come no faster than the cap,
// and a rate under it is kept.
TEST(LoopPace, FramesComeNoFasterThanTheCap) {
  struct Case {
    double rate, cap, frameSeconds;
  };
  for (const Case c : {Case{120, 60, 1.0 / 60}, Case{120, 0, 1.0 / 120}, Case{30, 60, 1.0 / 30}}) {
    engine::World world;
    engine::NullPresenter presenter;
    engine::Screen screen;
    engine::LoopOptions options;
    options.maxFrames = 12;
    options.framesPerSecond = c.rate;
    options.maxFramesPerSecond = c.cap;
    engine::runLoop(world, presenter, screen, options);
    EXPECT_NEAR(presenter.now(), 12 * c.frameSeconds, 1e-9) << c.rate << " capped at " << c.cap;
  }
}

}  // namespace

namespace {

// A cap asked at every frame (the window's follows the player's setting): a change holds from the
// frame in which it was made, above or below the game's rate.
TEST(LoopPace, ACapThatChangesHoldsFromTheFrameItChangedIn) {
  engine::World world;
  engine::NullPresenter presenter;
  engine::Screen screen;
  engine::LoopOptions options;
  options.maxFrames = 40;
  options.framesPerSecond = 120;
  options.maxFramesPerSecond = 10;  // the cap asked for replaces this one
  double cap = 0;
  int frame = 0;
  std::vector<double> starts;
  options.onFrame = [&](double) {
    starts.push_back(presenter.now());
    // Ten frames each at: no cap, 30, 60, the display's 144 (over the game's 120).
    cap = std::array<double, 4>{0, 30, 60, 144}[static_cast<std::size_t>(frame++ / 10)];
  };
  options.frameCap = [&] { return cap; };
  engine::runLoop(world, presenter, screen, options);
  ASSERT_EQ(starts.size(), 40u);
  const double expected[] = {1.0 / 120, 1.0 / 30, 1.0 / 60, 1.0 / 120};
  for (std::size_t i = 0; i + 1 < starts.size(); ++i)
    EXPECT_NEAR(starts[i + 1] - starts[i], expected[i / 10], 1e-9) << "frame " << i;
}

}  // namespace
