#include <gtest/gtest.h>

#include "platform/sdl/view.h"
#include "platform/ui.h"

namespace {

using engine::Vec2;
using engine::sdl::Viewport;

struct Box {
  int windowW, windowH;
  Viewport expected;
};

class Letterbox : public ::testing::TestWithParam<Box> {};

TEST_P(Letterbox, KeepsSixteenByNineCentredInTheWindow) {
  const Box& b = GetParam();
  EXPECT_EQ(engine::sdl::letterbox(b.windowW, b.windowH), b.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Letterbox,
                         ::testing::Values(Box{1280, 720, {0, 0, 1280, 720}},    // exact
                                           Box{1920, 1080, {0, 0, 1920, 1080}},  // exact
                                           Box{1000, 720, {0, 78, 1000, 563}},   // tall: bars above and below
                                           Box{2000, 720, {360, 0, 1280, 720}},  // wide: bars left and right
                                           Box{640, 1000, {0, 320, 640, 360}},   // portrait
                                           Box{1, 1, {0, 0, 1, 1}},  // tiny, never bigger than the window
                                           Box{0, 0, {0, 0, 0, 0}},  // minimised
                                           Box{-5, 100, {0, 50, 0, 0}}));  // nonsense sizes clamp

TEST(View, CanvasCornersMapToThePictureCorners) {
  const Viewport v{360, 0, 1280, 720};  // 2000 x 720 window
  const Vec2 topLeft = engine::sdl::windowToCanvas(v, {360, 0});
  EXPECT_FLOAT_EQ(topLeft.x, 0);
  EXPECT_FLOAT_EQ(topLeft.y, engine::kCanvasHeight);
  const Vec2 bottomRight = engine::sdl::windowToCanvas(v, {1640, 720});
  EXPECT_FLOAT_EQ(bottomRight.x, engine::kCanvasWidth);
  EXPECT_FLOAT_EQ(bottomRight.y, 0);
  const Vec2 back = engine::sdl::canvasToWindow(v, {480, 270});
  EXPECT_FLOAT_EQ(back.x, 360 + 320);
  EXPECT_FLOAT_EQ(back.y, 540);
}

TEST(View, WindowToWorldGoesThroughTheCameraAndTheBars) {
  engine::Camera cam;
  cam.center = {4.8f, 2.6f};
  cam.halfHeight = 4;
  const Viewport v{0, 78, 1000, 563};  // 1000 x 720 window: bars above and below
  // The picture's centre is the camera's centre.
  const Vec2 c = engine::sdl::windowToWorld(v, cam, {500, 78 + 281.5f});
  EXPECT_NEAR(c.x, 4.8f, 1e-4);
  EXPECT_NEAR(c.y, 2.6f, 1e-4);
  // The top edge of the picture (not of the window) is halfHeight above the centre; y grows upwards.
  const Vec2 top = engine::sdl::windowToWorld(v, cam, {500, 78});
  EXPECT_NEAR(top.y, 2.6f + 4, 1e-3);
  // The left edge is the 16:9 half width to the left.
  const Vec2 left = engine::sdl::windowToWorld(v, cam, {0, 78 + 281.5f});
  EXPECT_NEAR(left.x, 4.8f - engine::sdl::halfWidth(cam), 0.01);
  EXPECT_NEAR(engine::sdl::halfWidth(cam), 4 * 16.0f / 9.0f, 1e-5);
}

TEST(View, WorldToWindowUndoesWindowToWorld) {
  engine::Camera cam;
  cam.center = {-3, 7};
  cam.halfHeight = 2.5f;
  const Viewport v = engine::sdl::letterbox(1366, 900);
  for (Vec2 w : {Vec2{-3, 7}, Vec2{0, 0}, Vec2{-6.5f, 8.1f}, Vec2{1, 9.4f}}) {
    const Vec2 back = engine::sdl::windowToWorld(v, cam, engine::sdl::worldToWindow(v, cam, w));
    EXPECT_NEAR(back.x, w.x, 1e-4);
    EXPECT_NEAR(back.y, w.y, 1e-4);
  }
}

TEST(View, InsideExcludesTheBars) {
  const Viewport v{360, 0, 1280, 720};
  EXPECT_FALSE(engine::sdl::inside(v, {359, 100}));
  EXPECT_TRUE(engine::sdl::inside(v, {360, 100}));
  EXPECT_TRUE(engine::sdl::inside(v, {1639, 719}));
  EXPECT_FALSE(engine::sdl::inside(v, {1640, 100}));
  EXPECT_FALSE(engine::sdl::inside(v, {500, 720}));
}

}  // namespace
