#pragma once
// What the backend draws and in which order, and where a press at a window pixel goes. No SDL here:
// the tests use it directly. Where presses and keys go in canvas and world terms is input.h's.
#include <map>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/sdl/view.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace engine::sdl {

using engine::CanvasItem;
using engine::canvasItems;
using engine::canvasRectOf;
using engine::canvasTargetAt;
using engine::press;
using engine::PressOutcome;

// A sprite drawn in the world.
struct SpriteItem {
  GameObject* object = nullptr;
  const Sprite* sprite = nullptr;
};

// Enabled sprites of active world objects from the bottom up: by sorting order, then creation.
std::vector<SpriteItem> worldSprites(const World& world);

// How an object's animator changes the way its sprite is drawn: we have no frames to play, so each
// state the game sets reads as a change of size, transparency or height.
struct Pose {
  float scale = 1;
  float alpha = 1;
  Vec2 offset{};  // world units
  constexpr bool operator==(const Pose&) const = default;
};
// What one animator parameter does while it is on; the sprite map's "poses" say which parameter
// does what (the backend knows no parameter names of its own).
struct PoseChange {
  float scale = 1;  // multiplies
  float alpha = 1;  // multiplies
  Vec2 offset{};    // adds
  bool operator==(const PoseChange&) const = default;
};
using PoseTable = std::map<std::string, PoseChange, std::less<>>;
// The pose of the animator on the object (every parameter that is on, in the animator's order), or
// the plain one when it has none; parameters the table does not know change nothing.
Pose poseOf(const GameObject& o, const PoseTable& poses);

// A press at a window pixel; presses on the letterbox bars do nothing.
PressOutcome pressAtPixel(World& world, const Viewport& view, Vec2 pixel);

}  // namespace engine::sdl
