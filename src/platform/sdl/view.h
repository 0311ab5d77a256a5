#pragma once
// The maths between window pixels, the 16:9 picture letterboxed inside the window, the 1920 x 1080
// UI canvas and the world seen through the camera. Window pixels have y down; canvas and world y up.
#include "platform/math.h"
#include "platform/sprite.h"

namespace engine::sdl {

constexpr int kAspectWidth = 16;
constexpr int kAspectHeight = 9;

// Where the picture sits in the window, in whole pixels.
struct Viewport {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  constexpr bool operator==(const Viewport&) const = default;
};

// The largest 16:9 box that fits the window, centred; the rest is bars.
Viewport letterbox(int windowWidth, int windowHeight);
bool inside(const Viewport& v, Vec2 pixel);

// Half the width the camera shows, from its half height and the 16:9 picture.
float halfWidth(const Camera& camera);
float pixelsPerUnit(const Viewport& v, const Camera& camera);

Vec2 windowToCanvas(const Viewport& v, Vec2 pixel);
Vec2 canvasToWindow(const Viewport& v, Vec2 canvas);
Vec2 windowToWorld(const Viewport& v, const Camera& camera, Vec2 pixel);
Vec2 worldToWindow(const Viewport& v, const Camera& camera, Vec2 world);

}  // namespace engine::sdl
