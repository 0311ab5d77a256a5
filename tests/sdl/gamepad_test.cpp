// The window as a keyboard-free player and a returning player meet it, on SDL's dummy video driver:
// a gamepad (SDL's virtual joystick standing in for one) arrives as the keys the game binds, plugged
// in and out while the window is open; the window's place, size and fullscreen come back at the
// next start.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/data_support.h"
#include "platform/game_loop.h"
#include "platform/presentation_settings.h"
#include "platform/sdl/backend.h"
#include "platform/settings.h"
#include "platform/world.h"

namespace {

using engine::InputEvent;

std::vector<std::string> keysOf(const std::vector<InputEvent>& events) {
  std::vector<std::string> keys;
  for (const InputEvent& e : events)
    if (e.kind == InputEvent::Kind::Key) keys.push_back(e.key);
  return keys;
}

class WindowTest : public datatest::AppFolders {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A dummy window never has the keyboard's focus, and SDL drops a pad's events for a window
    // without it.
    ::setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    AppFolders::SetUp();
  }
  std::unique_ptr<engine::Presenter> open() { return engine::sdl::openWindow(); }
};

// A plugged-in pad, as SDL's virtual joystick with every game-controller button and axis.
class VirtualPad {
 public:
  VirtualPad() {
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
  }
  ~VirtualPad() { unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;
  bool plugged() const { return joystick_ != nullptr; }
  void unplug() {
    if (!joystick_) return;
    SDL_JoystickClose(joystick_);
    SDL_JoystickDetachVirtual(index_);
    joystick_ = nullptr;
  }
  void press(SDL_GameControllerButton b) { SDL_JoystickSetVirtualButton(joystick_, b, SDL_PRESSED); }
  void release(SDL_GameControllerButton b) { SDL_JoystickSetVirtualButton(joystick_, b, SDL_RELEASED); }
  void tilt(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(joystick_, a, v); }

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

struct PadButton {
  SDL_GameControllerButton button;
  const char* key;
};

TEST_F(WindowTest, AGamepadPlaysThroughTheKeysTheGameBindsAndMayComeAndGo) {
  auto window = open();
  auto pad = std::make_unique<VirtualPad>();
  ASSERT_TRUE(pad->plugged()) << SDL_GetError();
  window->poll();  // the pad is seen and opened

  const PadButton table[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, "Up"},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Down"},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Left"},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Right"},
      {SDL_CONTROLLER_BUTTON_A, "Return"},
      {SDL_CONTROLLER_BUTTON_B, "Escape"},
      {SDL_CONTROLLER_BUTTON_START, "P"},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "PageUp"},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "PageDown"},
  };
  for (const PadButton& row : table) {
    SCOPED_TRACE(row.key);
    pad->press(row.button);
    EXPECT_EQ(keysOf(window->poll()), std::vector<std::string>{row.key});
    pad->release(row.button);
    EXPECT_TRUE(keysOf(window->poll()).empty());  // a release is no second press
  }
  // Buttons the game has no use for say nothing.
  pad->press(SDL_CONTROLLER_BUTTON_GUIDE);
  EXPECT_TRUE(keysOf(window->poll()).empty());
  pad->release(SDL_CONTROLLER_BUTTON_GUIDE);
  window->poll();

  // Unplugged and plugged in again: the new pad plays at once.
  pad->unplug();
  window->poll();
  pad = std::make_unique<VirtualPad>();
  ASSERT_TRUE(pad->plugged()) << SDL_GetError();
  window->poll();
  pad->press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(keysOf(window->poll()), std::vector<std::string>{"Return"});
}

TEST_F(WindowTest, TheStickIsOneArrowEachTimeItIsPushedOver) {
  auto window = open();
  VirtualPad pad;
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  window->poll();

  pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, 30000);
  EXPECT_EQ(keysOf(window->poll()), std::vector<std::string>{"Right"});
  pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, 32000);  // held over: no repeat
  EXPECT_TRUE(keysOf(window->poll()).empty());
  pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, 12000);  // only part way back: still the same push
  window->poll();
  pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, 30000);
  EXPECT_TRUE(keysOf(window->poll()).empty());
  pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, 0);
  window->poll();
  pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, -30000);
  EXPECT_EQ(keysOf(window->poll()), std::vector<std::string>{"Left"});
  pad.tilt(SDL_CONTROLLER_AXIS_LEFTY, -30000);  // SDL's y grows downwards
  EXPECT_EQ(keysOf(window->poll()), std::vector<std::string>{"Up"});
  pad.tilt(SDL_CONTROLLER_AXIS_LEFTY, 0);
  window->poll();
  pad.tilt(SDL_CONTROLLER_AXIS_LEFTY, 30000);
  EXPECT_EQ(keysOf(window->poll()), std::vector<std::string>{"Down"});
  // The right stick is not a direction pad.
  pad.tilt(SDL_CONTROLLER_AXIS_RIGHTX, 30000);
  EXPECT_TRUE(keysOf(window->poll()).empty());
}

TEST_F(WindowTest, ThePlaceAndSizeComeBackAtTheNextStart) {
  // The first start has nothing to restore and keeps what it had.
  ASSERT_FALSE(engine::WindowPlacement::read());
  open().reset();
  const auto first = engine::WindowPlacement::read();
  ASSERT_TRUE(first);
  // A start after the player moved and resized it opens there, and keeps that.
  const engine::WindowPlacement placed{40, 30, first->width - 100, first->height - 56};
  placed.write();
  open().reset();
  EXPECT_EQ(engine::WindowPlacement::read(), placed);
  // Read again from the file, as the next start does.
  engine::settings::reload();
  EXPECT_EQ(engine::WindowPlacement::read(), placed);
}

TEST_F(WindowTest, APlaceOffEveryScreenOpensCentredAtTheSavedSize) {
  engine::WindowPlacement lost{-50000, 90000, 700, 394};
  lost.write();
  open().reset();
  const auto back = engine::WindowPlacement::read();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 700);
  EXPECT_EQ(back->height, 394);
  EXPECT_NE(back->x, lost.x);
  EXPECT_NE(back->y, lost.y);
}

TEST_F(WindowTest, FullscreenByF11IsKeptForTheNextStart) {
  engine::World world;
  engine::Screen screen;
  {
    auto window = open();
    InputEvent f11;
    f11.kind = InputEvent::Kind::Key;
    f11.key = "F11";
    engine::deliver(world, *window, screen, f11);
    ASSERT_TRUE(window->fullscreen());
  }
  engine::settings::reload();
  EXPECT_TRUE(engine::PresentationSettings::read().fullscreen);
  {
    auto window = open();
    InputEvent f11;
    f11.kind = InputEvent::Kind::Key;
    f11.key = "F11";
    window->setFullscreen(true);
    engine::deliver(world, *window, screen, f11);
    ASSERT_FALSE(window->fullscreen());
  }
  engine::settings::reload();
  EXPECT_FALSE(engine::PresentationSettings::read().fullscreen);
}

struct StoredSize {
  int width, height;
  bool kept;
};

class StoredPlacement : public datatest::AppFolders, public ::testing::WithParamInterface<StoredSize> {};

TEST_P(StoredPlacement, OnlyASizeThatCanBeAWindowIsTaken) {
  engine::settings::setInt(engine::kWindowXKey, 5);
  engine::settings::setInt(engine::kWindowYKey, 6);
  engine::settings::setInt(engine::kWindowWidthKey, GetParam().width);
  engine::settings::setInt(engine::kWindowHeightKey, GetParam().height);
  engine::settings::reload();
  EXPECT_EQ(engine::WindowPlacement::read().has_value(), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Table, StoredPlacement,
                         ::testing::Values(StoredSize{1280, 720, true}, StoredSize{1, 1, true},
                                           StoredSize{0, 720, false}, StoredSize{1280, -3, false},
                                           StoredSize{engine::kWindowMaxSide + 1, 720, false}));

}  // namespace
