#pragma once
// What the backend draws and in which order, and where a press goes. No SDL here: the tests use it
// directly.
#include <vector>

#include "platform/game_object.h"
#include "platform/sdl/view.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace engine::sdl {

// An object on the UI canvas (it or an ancestor has a UiRect), with the rect that places it: its own,
// else the nearest ancestor's.
struct CanvasItem {
  GameObject* object = nullptr;
  const UiRect* rect = nullptr;
};

// A sprite drawn in the world.
struct SpriteItem {
  GameObject* object = nullptr;
  const Sprite* sprite = nullptr;
};

// The UiRect that places `o` on the canvas, or null for a world object.
const UiRect* canvasRectOf(const GameObject& o);

// Active canvas objects from the bottom up: by rect order, then creation.
std::vector<CanvasItem> canvasItems(const World& world);
// Enabled sprites of active world objects from the bottom up: by sorting order, then creation.
std::vector<SpriteItem> worldSprites(const World& world);

// The topmost canvas object under the point that stops a press: one with an enabled button or an
// enabled image that is a raycast target, inside its rect. Null when the press falls through.
GameObject* canvasTargetAt(const World& world, Vec2 canvasPoint);

// How an object's animator changes the way its sprite is drawn: we have no frames to play, so each
// state the game sets reads as a change of size, transparency or height.
struct Pose {
  float scale = 1;
  float alpha = 1;
  Vec2 offset{};  // world units
  constexpr bool operator==(const Pose&) const = default;
};
// The pose of the animator on the object, or the plain one when it has none.
Pose poseOf(const GameObject& o);

enum class PressOutcome { Canvas, World, Nothing };

// A press at a canvas point (and the same place in the world): the topmost canvas target takes it
// (its button, or the nearest button above it, is pressed); otherwise the world's pointerDown.
PressOutcome press(World& world, Vec2 canvasPoint, Vec2 worldPoint);
// The same from a window pixel; presses on the letterbox bars do nothing.
PressOutcome pressAtPixel(World& world, const Viewport& view, Vec2 pixel);

}  // namespace engine::sdl
