/*
 * Turns the window size into a Viewport and converts points through it. The canvas conversions
 * scale each axis by the box's own size, while the world conversions use one scale, taken from the
 * height, about the box's centre. Both flip y, and each pair undoes the other as long as the box
 * has an area and the camera a positive half height.
 */
#include "platform/sdl/view.h"

#include <algorithm>
#include <cmath>

#include "platform/ui.h"

namespace engine::sdl {

Viewport letterbox(int windowWidth, int windowHeight) {
  const int ww = std::max(windowWidth, 0), wh = std::max(windowHeight, 0);
  Viewport v;
  // Cross-multiplying compares the shapes without rounding, in long long so the products cannot
  // overflow. 1920 x 1200 gives 17280 < 19200, so the box is 1920 x 1080 with y = 60.
  if (static_cast<long long>(ww) * kAspectHeight >= static_cast<long long>(wh) * kAspectWidth) {
    // Wider than 16:9: bars left and right.
    v.h = wh;
    v.w = static_cast<int>(std::lround(static_cast<double>(wh) * kAspectWidth / kAspectHeight));
  } else {
    v.w = ww;
    v.h = static_cast<int>(std::lround(static_cast<double>(ww) * kAspectHeight / kAspectWidth));
  }
  v.w = std::min(v.w, ww);
  v.h = std::min(v.h, wh);
  v.x = (ww - v.w) / 2;
  v.y = (wh - v.h) / 2;
  return v;
}

bool inside(const Viewport& v, Vec2 p) {
  // The right and bottom edges are excluded, so an empty viewport contains no point.
  return p.x >= static_cast<float>(v.x) && p.x < static_cast<float>(v.x + v.w) &&
         p.y >= static_cast<float>(v.y) && p.y < static_cast<float>(v.y + v.h);
}

float halfWidth(const Camera& camera) {
  return camera.halfHeight * static_cast<float>(kAspectWidth) / static_cast<float>(kAspectHeight);
}

float pixelsPerUnit(const Viewport& v, const Camera& camera) {
  if (camera.halfHeight <= 0) return 0;
  // A box 1080 high with a half height of 5 gives 1080 / 10 = 108 pixels per unit.
  return static_cast<float>(v.h) / (2 * camera.halfHeight);
}

Vec2 windowToCanvas(const Viewport& v, Vec2 p) {
  // An empty box would mean dividing by zero below.
  if (v.w <= 0 || v.h <= 0) return {};
  const float sx = kCanvasWidth / static_cast<float>(v.w), sy = kCanvasHeight / static_cast<float>(v.h);
  return {(p.x - static_cast<float>(v.x)) * sx, kCanvasHeight - (p.y - static_cast<float>(v.y)) * sy};
}

Vec2 canvasToWindow(const Viewport& v, Vec2 c) {
  const float sx = static_cast<float>(v.w) / kCanvasWidth, sy = static_cast<float>(v.h) / kCanvasHeight;
  return {static_cast<float>(v.x) + c.x * sx, static_cast<float>(v.y) + (kCanvasHeight - c.y) * sy};
}

Vec2 windowToWorld(const Viewport& v, const Camera& camera, Vec2 p) {
  const float ppu = pixelsPerUnit(v, camera);
  // With no usable scale, every pixel maps to the camera's centre.
  if (ppu <= 0) return camera.center;
  const float cx = static_cast<float>(v.x) + static_cast<float>(v.w) / 2;
  const float cy = static_cast<float>(v.y) + static_cast<float>(v.h) / 2;
  return {camera.center.x + (p.x - cx) / ppu, camera.center.y - (p.y - cy) / ppu};
}

Vec2 worldToWindow(const Viewport& v, const Camera& camera, Vec2 w) {
  const float ppu = pixelsPerUnit(v, camera);
  const float cx = static_cast<float>(v.x) + static_cast<float>(v.w) / 2;
  const float cy = static_cast<float>(v.y) + static_cast<float>(v.h) / 2;
  return {cx + (w.x - camera.center.x) * ppu, cy - (w.y - camera.center.y) * ppu};
}

}  // namespace engine::sdl
