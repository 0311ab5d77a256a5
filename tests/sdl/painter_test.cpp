// Drawing, checked on pixels of offscreen frames.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <cmath>
#include <cstdint>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/sprite_map.h"
#include "platform/sprite.h"
#include "platform/toast.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace {

using engine::Vec2;
using engine::sdl::Picture;

struct Rgb {
  int r, g, b;
};

Rgb rgbOf(std::uint32_t argb) {
  return {static_cast<int>((argb >> 16) & 0xff), static_cast<int>((argb >> 8) & 0xff),
          static_cast<int>(argb & 0xff)};
}

bool near(Rgb a, Rgb b, int tolerance = 6) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::string show(Rgb c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// A 320 x 180 frame of a world whose camera shows x -8..8 and y -4.5..4.5: 20 pixels a unit, the
// world's origin at pixel (160, 90). Pictures come from a sprite map of the test's own.
class Frame : public ::testing::Test {
 protected:
  static constexpr int kW = 320, kH = 180;

  void SetUp() override {
    // Its own folder per process: two runs of the suite may be drawing side by side.
    std::string pattern = (std::filesystem::temp_directory_path() / "critter-painter-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::ofstream(dir_ / "map.json") << R"({"stillBelow": 5, "pictures": {
        "red": {"shape": "box", "color": "#ff0000"},
        "blue": {"shape": "box", "color": "#0000ff"},
        "white": {"shape": "box", "color": "#ffffff"},
        "half": {"shape": "box", "color": "#ffffff80"},
        "L": {"shape": "box", "color": "#ffffff", "letter": "L"},
        "Monkey": {"emoji": "🐒"},
        "Ogre": {"emoji": "🐊", "enemy": true},
        "bobber": {"shape": "box", "color": "#ff0000", "outline": false, "motion": "bob"},
        "puffer": {"shape": "box", "color": "#ff0000", "puff": true},
        "biter": {"shape": "box", "color": "#ff0000", "appear": "arrive", "sounds": {"hit": "bite"}}}})";
    options_ = engine::sdl::BackendOptions::defaults();
    options_.spriteMap = (dir_ / "map.json").string();
    w_.camera().center = {0, 0};
    w_.camera().halfHeight = 4.5f;
    w_.camera().background = {0, 0.5f, 0, 1};
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  Picture draw(const engine::Screen* screen = nullptr, double now = 0) {
    engine::sdl::OffscreenCanvas canvas(kW, kH, options_);
    canvas.draw(w_, screen, now);
    return canvas.picture();
  }

  engine::Sprite& sprite(const char* picture, Vec2 at, Vec2 size, int order = 0) {
    auto& o = w_.createObject(picture, nullptr, at);
    return o.addComponent<engine::Sprite>(picture, order, size);
  }

  static Rgb at(const Picture& p, int x, int y) { return rgbOf(p.at(x, y)); }

  // Once a fade begun at 10 s is over, the canvas's kept frame is what a fresh drawing gives.
  void expectKeptAsFreshAfterTheFade(engine::sdl::OffscreenCanvas& canvas, const engine::Screen& screen) {
    const double after = 10 + engine::Screen::kTransitionSeconds + 0.01;
    canvas.draw(w_, &screen, after);
    const Picture kept = canvas.picture();
    const Picture fresh = draw(&screen, after);
    int differ = 0;
    for (std::size_t i = 0; i < fresh.pixels.size(); ++i) differ += kept.pixels[i] != fresh.pixels[i];
    EXPECT_EQ(differ, 0);
  }

  std::filesystem::path dir_;
  engine::sdl::BackendOptions options_;
  engine::World w_;
  const Rgb background_{0, 128, 0};
};

// A pose with a sound sounds when its parameter turns on, not while it stays on, again after it was
// off, and not for a sprite that shows up already in it.
TEST_F(Frame, APoseSoundPlaysWhenItsParameterTurnsOn) {
  engine::sdl::OffscreenCanvas canvas(kW, kH, options_);
  engine::Sprite& s = sprite("biter", {0, 0}, {1, 1}, 10);  // above the still field
  auto& anim = s.gameObject().addComponent<engine::Animator>();
  const auto frame = [&] {
    canvas.draw(w_);
    return canvas.takeSounds();
  };
  using Sounds = std::vector<std::string>;
  EXPECT_EQ(frame(), Sounds{"arrive"});
  EXPECT_EQ(frame(), Sounds{});
  anim.setBool("hit", true);
  EXPECT_EQ(frame(), Sounds{"bite"});
  EXPECT_EQ(frame(), Sounds{}) << "still biting";
  anim.setBool("hit", false);
  EXPECT_EQ(frame(), Sounds{});
  anim.setBool("hit", true);
  EXPECT_EQ(frame(), Sounds{"bite"}) << "the next bite";
  anim.setBool("up", true);
  EXPECT_EQ(frame(), Sounds{}) << "a parameter without a sound";

  engine::Sprite& late = sprite("biter", {2, 0}, {1, 1}, 10);
  late.gameObject().addComponent<engine::Animator>().setBool("hit", true);
  EXPECT_EQ(frame(), Sounds{"arrive"}) << "it shows up biting: its arrival only";
}

TEST_F(Frame, TheCameraBackgroundFillsThePictureAndBarsAreBlack) {
  const Picture p = draw();
  ASSERT_EQ(p.width, kW);
  ASSERT_EQ(p.height, kH);
  EXPECT_TRUE(near(at(p, 0, 0), background_)) << show(at(p, 0, 0));
  EXPECT_TRUE(near(at(p, kW - 1, kH - 1), background_));

  // 320 x 240 is taller than 16:9: 30-pixel bars above and below.
  engine::sdl::OffscreenCanvas tall(320, 240, options_);
  tall.draw(w_);
  const Picture t = tall.picture();
  EXPECT_TRUE(near(at(t, 160, 10), {0, 0, 0})) << show(at(t, 160, 10));
  EXPECT_TRUE(near(at(t, 160, 40), background_));
  EXPECT_TRUE(near(at(t, 160, 230), {0, 0, 0}));
}

TEST_F(Frame, ASpriteCoversItsSizeTimesScaleThroughTheCamera) {
  engine::Sprite& s = sprite("red", {2, 1}, {1, 1});  // 20 x 20 pixels centred on (200, 70)
  s.gameObject().setLocalScale({2, 1});               // now 40 x 20
  const Picture p = draw();
  EXPECT_TRUE(near(at(p, 200, 70), {255, 0, 0})) << show(at(p, 200, 70));
  EXPECT_TRUE(near(at(p, 183, 70), {255, 0, 0}));  // inside the stretched box (outline is darker)
  EXPECT_TRUE(near(at(p, 200, 56), background_));  // above it
  EXPECT_TRUE(near(at(p, 225, 70), background_));  // right of it
  EXPECT_TRUE(near(at(p, 160, 90), background_));  // the origin is empty
}

TEST_F(Frame, HigherSortingOrdersAreDrawnOnTopThenLaterObjects) {
  sprite("blue", {0, 0}, {2, 2}, 5);
  sprite("red", {0, 0}, {2, 2}, 1);  // made later but lower
  sprite("white", {3, 0}, {2, 2}, 0);
  sprite("red", {3, 0}, {2, 2}, 0);  // same order, made later: on top
  const Picture p = draw();
  EXPECT_TRUE(near(at(p, 160, 90), {0, 0, 255})) << show(at(p, 160, 90));
  EXPECT_TRUE(near(at(p, 220, 90), {255, 0, 0})) << show(at(p, 220, 90));
}

TEST_F(Frame, TintMultipliesAndDisabledOrInactiveSpritesAreNotDrawn) {
  sprite("white", {-4, 0}, {2, 2}).color = {1, 1, 0, 1};
  sprite("half", {0, 0}, {2, 2});
  sprite("white", {4, 0}, {2, 2}).setEnabled(false);
  sprite("white", {4, 2}, {2, 2}).gameObject().setActive(false);
  const Picture p = draw();
  EXPECT_TRUE(near(at(p, 80, 90), {255, 255, 0})) << show(at(p, 80, 90));
  // Half-transparent white over the green background.
  EXPECT_TRUE(near(at(p, 160, 90), {128, 192, 128}, 10)) << show(at(p, 160, 90));
  EXPECT_TRUE(near(at(p, 240, 90), background_));
  EXPECT_TRUE(near(at(p, 240, 50), background_));
}

TEST_F(Frame, RotationTurnsTheSpriteCounterClockwise) {
  engine::Sprite& bar = sprite("red", {0, 0}, {4, 0.5f});  // 80 x 10 pixels, lying
  const Picture lying = draw();
  EXPECT_TRUE(near(at(lying, 190, 90), {255, 0, 0}));
  EXPECT_TRUE(near(at(lying, 160, 60), background_));
  bar.gameObject().setRotation(90);
  const Picture standing = draw();
  EXPECT_TRUE(near(at(standing, 160, 60), {255, 0, 0})) << show(at(standing, 160, 60));
  EXPECT_TRUE(near(at(standing, 190, 90), background_));
  // 45 degrees counter-clockwise: up and to the right on screen.
  bar.gameObject().setRotation(45);
  const Picture slanted = draw();
  EXPECT_TRUE(near(at(slanted, 180, 70), {255, 0, 0})) << show(at(slanted, 180, 70));
  EXPECT_TRUE(near(at(slanted, 180, 110), background_)) << show(at(slanted, 180, 110));
}

TEST_F(Frame, ANegativeXScaleMirrorsThePicture) {
  // An "L" letter on a white box: the picture is not symmetric, so its mirror image differs.
  engine::Sprite& s = sprite("L", {0, 0}, {6, 6});  // 120 x 120 pixels from (100, 30)
  const Picture plain = draw();
  s.gameObject().setLocalScale({-1, 1});
  const Picture mirrored = draw();
  int differ = 0, mismatched = 0;
  for (int y = 35; y < 145; ++y)
    for (int x = 105; x < 215; ++x) {
      const Rgb a = at(plain, x, y), b = at(mirrored, x, y), m = at(plain, 319 - x, y);
      differ += !near(a, b, 40);
      mismatched += !near(b, m, 60);
    }
  EXPECT_GT(differ, 200);                  // mirroring changed the picture...
  EXPECT_LT(mismatched, differ / 10 + 5);  // ...into its left-right reflection
}

TEST_F(Frame, UnknownPicturesAndAMissingEmojiFontDrawFallbacks) {
  options_.emojiFont = (dir_ / "no-such-font.ttf").string();
  sprite("Monkey", {-3, 0}, {4, 4});
  sprite("mystery", {3, 0}, {4, 4});
  engine::LogCapture log;
  const Picture p = draw();
  // A circle in the id's colour; sample left of centre, clear of the letter.
  auto expected = [](const char* id) {
    const engine::Color c = engine::sdl::hashedColor(id);
    return Rgb{static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
               static_cast<int>(c.b * 255 + 0.5f)};
  };
  EXPECT_TRUE(near(at(p, 100 - 33, 90), expected("Monkey"))) << show(at(p, 67, 90));
  EXPECT_TRUE(near(at(p, 220 - 33, 90), expected("mystery"))) << show(at(p, 187, 90));
  // Outside the circle but inside its square: background.
  EXPECT_TRUE(near(at(p, 100 - 37, 90 - 37), background_));
  EXPECT_TRUE(
      log.contains("Emoji font " + options_.emojiFont + " not found: pictures are drawn as plain shapes"));
}

TEST_F(Frame, EmojiAreDrawnInColour) {
  if (!std::filesystem::exists(engine::sdl::BackendOptions::defaults().emojiFont))
    GTEST_SKIP() << "no emoji font";
  sprite("Monkey", {0, 0}, {6, 6});
  const Picture p = draw();
  std::set<std::uint32_t> colours;
  for (int y = 30; y < 150; ++y)
    for (int x = 100; x < 220; ++x) colours.insert(p.at(x, y) & 0xf0f0f0u);
  EXPECT_GT(colours.size(), 20u);  // a glyph in many shades, not a flat shape
}

// Pixels of the monsters' dark red rim in a frame.
int rimPixels(const Picture& p) {
  int n = 0;
  for (const std::uint32_t c : p.pixels) {
    const Rgb v = rgbOf(c);
    n += v.r > 150 && v.g < 60 && v.b < 60;
  }
  return n;
}

TEST_F(Frame, AMonsterKeepsItsRedRimWhateverItsTint) {
  if (!std::filesystem::exists(engine::sdl::BackendOptions::defaults().emojiFont))
    GTEST_SKIP() << "no emoji font";
  engine::Sprite& s = sprite("Ogre", {0, 0}, {4, 4}, 10);
  const int plain = rimPixels(draw());
  EXPECT_GT(plain, 200) << "the rim is there";
  s.color = {0, 0.7f, 1, 1};  // cold
  const Picture cold = draw();
  EXPECT_GT(rimPixels(cold), plain * 7 / 10) << "a cold monster is still a monster";
  // ...while the tint does colour the monster: its green glyph turns blue-green.
  int bluish = 0;
  for (int y = 60; y < 120; ++y)
    for (int x = 130; x < 190; ++x) {
      const Rgb v = at(cold, x, y);
      bluish += v.r < 40 && v.b > v.r + 30;
    }
  EXPECT_GT(bluish, 100);
}

TEST_F(Frame, CanvasImagesTextsAndFillAmounts) {
  // Canvas units are 1920 / 320 = 6 per pixel.
  auto& panel = w_.createObject("panel", nullptr, {960, 540});
  panel.addComponent<engine::UiRect>(Vec2{600, 600});
  auto& img = panel.addComponent<engine::Image>("", engine::Color{0, 0, 1, 1});
  img.setFillAmount(0.5f);  // only the lower half shows
  auto& label = w_.createObject("label", nullptr, {300, 900});
  label.addComponent<engine::UiRect>(Vec2{480, 120});
  label.addComponent<engine::Text>("MMMM", 90, engine::Color{1, 1, 1, 1});
  // UI is drawn over the world.
  sprite("red", {0, 0}, {9, 9}, 1000);

  const Picture p = draw();
  EXPECT_TRUE(near(at(p, 160, 120), {0, 0, 255})) << show(at(p, 160, 120));  // lower half
  EXPECT_TRUE(near(at(p, 160, 60), {255, 0, 0})) << show(at(p, 160, 60));    // upper half: the sprite below
  int white = 0;
  for (int y = 15; y < 35; ++y)
    for (int x = 10; x < 90; ++x) white += near(at(p, x, y), {255, 255, 255}, 60);
  EXPECT_GT(white, 20) << "no text drawn";
}

TEST_F(Frame, AButtonThatCannotBeUsedIsGreyed) {
  auto& b = w_.createObject("b", nullptr, {960, 540});
  b.addComponent<engine::UiRect>(Vec2{600, 600});
  b.addComponent<engine::Image>("", engine::Color{1, 1, 1, 1});
  auto& button = b.addComponent<engine::Button>();
  const Rgb usable = at(draw(), 160, 90);
  button.interactable = false;
  const Rgb locked = at(draw(), 160, 90);
  EXPECT_TRUE(near(usable, {255, 255, 255}));
  EXPECT_LT(locked.r, 200) << show(locked);
}

TEST_F(Frame, TheScreensToastIsShownNearTheBottom) {
  double clock = 100;
  engine::DesktopToast toast([&] { return clock; });
  engine::Screen screen;
  screen.setToastSource([&] { return toast.current(); });
  const Picture before = draw(&screen);
  toast.makeText("Comming soon", engine::Toast::kLengthShort);
  const Picture during = draw(&screen);
  const Picture elsewhere = draw();  // no screen, no toast
  clock += 10;                       // long gone
  const Picture after = draw(&screen);

  int changed = 0, lingering = 0;
  for (int y = 140; y < 180; ++y)
    for (int x = 60; x < 260; ++x) {
      changed += !near(at(before, x, y), at(during, x, y), 20);
      lingering +=
          !near(at(before, x, y), at(after, x, y), 20) + !near(at(before, x, y), at(elsewhere, x, y), 20);
    }
  EXPECT_GT(changed, 200);
  EXPECT_EQ(lingering, 0);
}

TEST_F(Frame, TheStillFieldIsKeptUntilSomethingInItChanges) {
  engine::sdl::OffscreenCanvas canvas(kW, kH, options_);
  auto frame = [&] {
    canvas.draw(w_);
    return canvas.picture();
  };
  engine::Sprite& cell = sprite("red", {-4, 0}, {1, 1}, 0);  // still: below the map's order 5
  sprite("blue", {4, 0}, {1, 1}, 10);                        // drawn every frame
  EXPECT_TRUE(near(at(frame(), 80, 90), {255, 0, 0}));
  // Moved, recoloured, hidden: each shows at the next frame of the same canvas.
  cell.gameObject().setPosition({-2, 0});
  Picture p = frame();
  EXPECT_TRUE(near(at(p, 80, 90), background_)) << show(at(p, 80, 90));
  EXPECT_TRUE(near(at(p, 120, 90), {255, 0, 0}));
  cell.color = {0, 0, 1, 1};
  EXPECT_TRUE(near(at(frame(), 120, 90), {0, 0, 0})) << "red tinted blue is black";
  cell.setEnabled(false);
  EXPECT_TRUE(near(at(frame(), 120, 90), background_));
  w_.camera().background = {1, 1, 1, 1};
  EXPECT_TRUE(near(at(frame(), 20, 20), {255, 255, 255}));
  EXPECT_TRUE(near(at(frame(), 240, 90), {0, 0, 255})) << "the moving layer is still drawn over it";
}

// A menu's backdrop (the canvas under its first button) is kept with the still field: every frame
// of a kept canvas is the picture a fresh one draws, whatever changed in the backdrop, above it or
// in the world under it.
TEST_F(Frame, AMenusBackdropIsKeptUntilItChangesAndStaysUnderWhatIsAboveIt) {
  engine::sdl::OffscreenCanvas canvas(kW, kH, options_);
  auto same = [&](const char* after) {
    canvas.draw(w_);
    const Picture kept = canvas.picture();
    const Picture fresh = draw();
    int differ = 0;
    for (std::size_t i = 0; i < fresh.pixels.size(); ++i) differ += kept.pixels[i] != fresh.pixels[i];
    EXPECT_EQ(differ, 0) << "after " << after;
    return kept;
  };
  auto canvasObject = [&](const char* name, Vec2 at, Vec2 size, int order) -> engine::GameObject& {
    auto& o = w_.createObject(name, nullptr, at);
    o.addComponent<engine::UiRect>(size, order);
    return o;
  };
  auto& sky = canvasObject("sky", {960, 540}, {1920, 1080}, 0)
                  .addComponent<engine::Image>("", engine::Color{0.2f, 0.4f, 0.9f, 1});
  auto& panel = canvasObject("panel", {480, 540}, {600, 600}, 1).addComponent<engine::Image>("red");
  auto& title = canvasObject("title", {960, 900}, {900, 150}, 2)
                    .addComponent<engine::Text>("MMMM", 90, engine::Color{1, 1, 1, 1});
  auto& play = canvasObject("play", {1440, 540}, {400, 300}, 10);
  play.addComponent<engine::Image>("white");
  auto& button = play.addComponent<engine::Button>();
  canvasObject("shine", {960, 200}, {300, 100}, 11).addComponent<engine::Image>("half");

  EXPECT_TRUE(near(at(same("the first frame"), 80, 90), {255, 0, 0}));
  same("a frame with nothing changed");
  sky.color = {0.9f, 0.9f, 0.2f, 1};
  EXPECT_TRUE(near(at(same("the sky recoloured"), 5, 5), {230, 230, 51}));
  title.text = "WW";
  same("the title rewritten");
  panel.gameObject().setPosition({600, 540});
  same("the panel moved");
  panel.setEnabled(false);
  EXPECT_TRUE(near(at(same("the panel hidden"), 100, 90), {230, 230, 51}));
  panel.setEnabled(true);
  button.interactable = false;
  same("the button greyed");
  // A sprite that moves is drawn over the field and under the whole canvas, the backdrop included.
  sprite("blue", {-6, 0}, {2, 2}, 10);
  const Picture covered = same("a moving sprite under the panel");
  EXPECT_TRUE(near(at(covered, 55, 90), {255, 0, 0})) << show(at(covered, 55, 90));
  w_.find("blue")->setActive(false);
  same("the sprite gone");
}

TEST_F(Frame, APlayingVideoCoversTheWorldButNotTheCanvas) {
  sprite("red", {0, 0}, {16, 9});
  auto& label = w_.createObject("label", nullptr, {960, 540});
  label.addComponent<engine::UiRect>(Vec2{200, 200});
  label.addComponent<engine::Image>("", engine::Color{0, 0, 1, 1});
  engine::Screen screen;
  // A 4 x 2 film of green pixels, letterboxed into the 16:9 picture as 320 x 160 with bars.
  screen.video().setFrame(4, 2, std::vector<std::uint32_t>(8, 0xff00ff00));
  EXPECT_TRUE(near(at(draw(&screen), 20, 90), {255, 0, 0})) << "not playing yet";
  screen.video().setPlaying(true);
  const Picture p = draw(&screen);
  EXPECT_TRUE(near(at(p, 20, 90), {0, 255, 0})) << show(at(p, 20, 90));
  EXPECT_TRUE(near(at(p, 20, 4), {0, 0, 0})) << "the film's own bars " << show(at(p, 20, 4));
  EXPECT_TRUE(near(at(p, 160, 90), {0, 0, 255})) << "the canvas stays on top";
}

TEST_F(Frame, AnAdvertPageCoversEverythingAndShowsItsCloseButtonOnceClosable) {
  sprite("red", {0, 0}, {16, 9});
  engine::Screen screen;
  engine::AdvertPage page;
  page.picture = "white";
  page.name = "Monkey";
  page.countdown = "5";
  screen.showAdvert(page);
  const engine::CanvasRect close = engine::advertCloseBox();
  const int cx = static_cast<int>((close.x + close.w / 2) / 6),
            cy = 180 - static_cast<int>((close.y + close.h / 2) / 6);
  const Picture counting = draw(&screen);
  EXPECT_FALSE(near(at(counting, 4, 4), {255, 0, 0})) << "the world is hidden";
  screen.advert()->closable = true;
  const Picture closable = draw(&screen);
  EXPECT_FALSE(near(at(counting, cx, cy), at(closable, cx, cy), 20));
  EXPECT_GT(at(closable, cx, cy).r, 150) << show(at(closable, cx, cy));
}

TEST_F(Frame, ASceneFadeStartsBlackAndIsGoneAfterItsTime) {
  sprite("white", {0, 0}, {16, 9});
  engine::Screen screen;
  screen.startTransition(10);
  EXPECT_TRUE(near(at(draw(&screen, 10), 160, 90), {0, 0, 0}));
  const Rgb half = at(draw(&screen, 10 + engine::Screen::kTransitionSeconds / 2), 160, 90);
  EXPECT_GT(half.r, 60);
  EXPECT_LT(half.r, 200);
  EXPECT_TRUE(near(at(draw(&screen, 11), 160, 90), {255, 255, 255}));
  screen.setReducedMotion(true);
  EXPECT_TRUE(near(at(draw(&screen, 10), 160, 90), {255, 255, 255})) << "no fade with reduced motion";
}

// While a new scene fades in, a frame may leave for the next ones what it had no time to make; once
// the fade is over the kept canvas shows all of it, as a fresh one does.
TEST_F(Frame, WhatAFadingInFrameLeftOutIsDrawnByTheEndOfTheFade) {
  sprite("red", {-4, 0}, {1, 1}, 0);  // the still field
  const char* pictures[] = {"Monkey", "Ogre", "L", "blue", "white"};
  for (int i = 0; i < 40; ++i) {
    auto& o = w_.createObject("card", nullptr, {100 + 45.0f * static_cast<float>(i), 300 + 15.0f * (i % 7)});
    o.addComponent<engine::UiRect>(Vec2{60 + 3.0f * static_cast<float>(i), 70 + 2.0f * static_cast<float>(i)},
                                   i < 20 ? 1 : 20);  // half in the backdrop, half over the button
    o.addComponent<engine::Image>(pictures[i % 5]);
    o.addComponent<engine::Text>("M" + std::to_string(i), 30 + i, engine::Color{0, 0, 0, 1});
  }
  auto& play = w_.createObject("play", nullptr, {1500, 800});
  play.addComponent<engine::UiRect>(Vec2{300, 200}, 10);
  play.addComponent<engine::Image>("white");
  play.addComponent<engine::Button>();
  engine::Screen screen;
  screen.startTransition(10);
  engine::sdl::OffscreenCanvas canvas(kW, kH, options_);
  for (double t = 10; t < 10 + engine::Screen::kTransitionSeconds; t += 0.02) canvas.draw(w_, &screen, t);
  expectKeptAsFreshAfterTheFade(canvas, screen);
}

// While a new scene fades in, a menu's backdrop shows whole or not at all: the frame that makes its
// pictures shows the field's background there, and a later one the backdrop, kept from then on.
TEST_F(Frame, UnderTheFadeAMenusBackdropShowsOnlyOnceItsPicturesAreMade) {
  auto canvasObject = [&](const char* name, Vec2 at, Vec2 size, int order) -> engine::GameObject& {
    auto& o = w_.createObject(name, nullptr, at);
    o.addComponent<engine::UiRect>(size, order);
    return o;
  };
  canvasObject("sky", {960, 540}, {1920, 1080}, 0).addComponent<engine::Image>("", engine::Color{0, 0, 1, 1});
  canvasObject("panel", {480, 540}, {600, 600}, 1).addComponent<engine::Image>("red");
  canvasObject("title", {960, 900}, {900, 150}, 2)
      .addComponent<engine::Text>("MMMM", 90, engine::Color{1, 1, 1, 1});
  auto& play = canvasObject("play", {1440, 540}, {400, 300}, 10);
  play.addComponent<engine::Image>("white");
  play.addComponent<engine::Button>();
  engine::Screen screen;
  screen.startTransition(10);
  engine::sdl::OffscreenCanvas canvas(kW, kH, options_);
  // At 5/6 covered: the background (0, 128, 0) comes through as about (0, 21, 0), the red panel as
  // about (43, 0, 0), the blue sky as about (0, 0, 43).
  canvas.draw(w_, &screen, 10.05);
  const Rgb first = at(canvas.picture(), 80, 90);
  EXPECT_TRUE(near(first, {0, 21, 0}, 4)) << "the first frame shows no backdrop " << show(first);
  EXPECT_TRUE(near(at(canvas.picture(), 5, 5), {0, 21, 0}, 4))
      << "nor its sky " << show(at(canvas.picture(), 5, 5));
  bool shown = false;
  for (double t = 10.07; t < 10 + engine::Screen::kTransitionSeconds; t += 0.02) {
    canvas.draw(w_, &screen, t);
    const Rgb panel = at(canvas.picture(), 80, 90), sky = at(canvas.picture(), 5, 5);
    const bool panelShown = panel.r > 0 && panel.g == 0, skyShown = sky.b > 0 && sky.g == 0;
    EXPECT_EQ(panelShown, skyShown) << "at " << t << ": panel " << show(panel) << ", sky " << show(sky);
    EXPECT_TRUE(panelShown || !shown) << "once shown the backdrop stays, at " << t;
    shown = shown || panelShown;
  }
  EXPECT_TRUE(shown);
  expectKeptAsFreshAfterTheFade(canvas, screen);
}

TEST_F(Frame, AHitTintsTheSpriteForAMomentAndReducedMotionSoftensIt) {
  engine::Sprite& s = sprite("white", {0, 0}, {2, 2}, 10);
  w_.step();
  EXPECT_TRUE(near(at(draw(), 160, 90), {255, 255, 255})) << "not hit: drawn as it is";
  s.hitAt = w_.time();
  const Rgb hit = at(draw(), 160, 90);
  EXPECT_EQ(hit.r, 255) << show(hit);
  EXPECT_LT(hit.g, 200) << "pulled towards the flash colour " << show(hit);
  engine::Screen calm;
  calm.setReducedMotion(true);
  const Rgb soft = at(draw(&calm), 160, 90);
  EXPECT_GT(soft.g, hit.g + 20) << "a softer cue " << show(soft);
  EXPECT_LT(soft.g, 245) << "but still a cue " << show(soft);
  for (int i = 0; i < 10; ++i) w_.step();  // 0.2 s later
  EXPECT_TRUE(near(at(draw(), 160, 90), {255, 255, 255})) << "the flash is over";
}

// Where the drawn picture's middle is in a frame: the mean of the pixels that are not background.
Vec2 middleOf(const Picture& p, Rgb background) {
  double x = 0, y = 0, n = 0;
  for (int j = 0; j < p.height; ++j)
    for (int i = 0; i < p.width; ++i)
      if (!near(rgbOf(p.at(i, j)), background, 30)) {
        x += i;
        y += j;
        ++n;
      }
  return n > 0 ? Vec2{static_cast<float>(x / n), static_cast<float>(y / n)} : Vec2{-1, -1};
}

TEST_F(Frame, TheIdleBobAndTheDeathPuffStopWithReducedMotion) {
  // Close up: 180 pixels a unit, so the bob's few hundredths of a unit show.
  w_.camera().halfHeight = 0.5f;
  sprite("bobber", {0, 0}, {0.5f, 0.5f}, 10);
  engine::Screen calm;
  calm.setReducedMotion(true);
  std::set<int> heights, calmHeights;
  for (int k = 0; k < 8; ++k) {
    for (int i = 0; i < 4; ++i) w_.step();
    heights.insert(static_cast<int>(std::lround(middleOf(draw(), background_).y)));
    calmHeights.insert(static_cast<int>(std::lround(middleOf(draw(&calm), background_).y)));
  }
  EXPECT_GT(heights.size(), 2u) << "it rises and falls as the game runs";
  EXPECT_EQ(calmHeights, std::set<int>{90}) << "still with reduced motion";

  // A sprite that leaves a puff, seen in one frame and gone in the next.
  w_.camera().halfHeight = 4.5f;
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    engine::Screen screen;
    screen.setReducedMotion(reduced);
    engine::Sprite& goner = sprite("puffer", {4, 0}, {2, 2}, 10);
    engine::sdl::OffscreenCanvas canvas(kW, kH, options_);
    canvas.draw(w_, &screen, 1.0);
    w_.destroy(goner.gameObject());
    w_.frame();
    canvas.draw(w_, &screen, 1.05);  // the frame it is gone in: the puff is made
    canvas.draw(w_, &screen, 1.1);
    int smoke = 0;
    const Picture p = canvas.picture();
    for (int y = 60; y < 120; ++y)
      for (int x = 210; x < 270; ++x) smoke += at(p, x, y).r > 60 && at(p, x, y).b > 60;
    if (reduced)
      EXPECT_EQ(smoke, 0);
    else
      EXPECT_GT(smoke, 50) << "grey smoke where it stood";
  }
}

TEST_F(Frame, AFlyingPickupIsDrawnAlongAnArcThatEndsOnItsTarget) {
  // It flies from (-6, -2) to (6, -2): straight along y = -2, which is pixel row 130.
  engine::Sprite& s = sprite("red", {-6, -2}, {1, 1}, 10);
  w_.step();
  s.flight = {true, {-6, -2}, {6, -2}, w_.time()};
  const Vec2 start = middleOf(draw(), background_);
  EXPECT_NEAR(start.x, 40, 2);
  EXPECT_NEAR(start.y, 130, 2);
  // Half the arc's time later the drawn pickup is half way and above the straight line, wherever the
  // game has moved the object by then.
  s.gameObject().setPosition({6, -2});
  for (int i = 0; i < 10; ++i) w_.step();
  const Vec2 mid = middleOf(draw(), background_);
  EXPECT_NEAR(mid.x, 160, 30);
  EXPECT_LT(mid.y, 130 - 20) << "bowed upwards";
  // With reduced motion it is drawn where the game has it.
  engine::Screen calm;
  calm.setReducedMotion(true);
  const Vec2 straight = middleOf(draw(&calm), background_);
  EXPECT_NEAR(straight.x, 280, 2);
  EXPECT_NEAR(straight.y, 130, 2);
  // Once the arc is over the object is drawn as it is (here resting on the target).
  for (int i = 0; i < 30; ++i) w_.step();
  const Vec2 end = middleOf(draw(), background_);
  EXPECT_NEAR(end.x, 280, 2);
  EXPECT_NEAR(end.y, 130, 2);
}

TEST(Offscreen, WritesAPngThatReadsBack) {
  engine::World w;
  w.camera().background = {1, 0, 0, 1};
  // A folder of this process's own: suites of other builds run side by side with the same test.
  std::string folder = (std::filesystem::temp_directory_path() / "critter-offscreen-XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const auto path = std::filesystem::path(folder) / "shot.png";
  engine::sdl::writeScreenshot(w, 64, 36, path.string());
  const Picture p = engine::sdl::readPicture(path.string());
  std::filesystem::remove_all(folder);
  EXPECT_EQ(p.width, 64);
  EXPECT_EQ(p.height, 36);
  EXPECT_TRUE(near(rgbOf(p.at(10, 10)), {255, 0, 0}));
}

TEST(Offscreen, BadSizesAndUnwritablePathsAreErrors) {
  engine::World w;
  EXPECT_THROW(engine::sdl::OffscreenCanvas(0, 10), std::runtime_error);
  EXPECT_THROW(engine::sdl::OffscreenCanvas(10, -1), std::runtime_error);
  EXPECT_THROW(engine::sdl::writeScreenshot(w, 16, 9, "/nonexistent-dir/x.png"), std::runtime_error);
  EXPECT_THROW(engine::sdl::readPicture("/nonexistent-dir/x.png"), std::runtime_error);
}

}  // namespace
