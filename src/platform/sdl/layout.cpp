/*
 * Folds an object's animator parameters into one pose, gathers the world's sprites in drawing
 * order, and turns a window pixel into the canvas and world points that a press needs.
 */
#include "platform/sdl/layout.h"

#include <algorithm>

namespace engine::sdl {

Pose poseOf(const GameObject& o, const PoseTable& poses) {
  Pose pose;
  const auto* anim = o.getComponent<Animator>();
  if (!anim || !anim->enabled()) return pose;
  for (const auto& [name, on] : anim->parameters()) {
    if (!on) continue;
    const auto it = poses.find(name);
    if (it == poses.end()) continue;
    // Changes stack: two parameters that are on with scales 1.2 and 0.5 give 0.6, while offsets
    // add up.
    pose.scale *= it->second.scale;
    pose.alpha *= it->second.alpha;
    pose.offset = pose.offset + it->second.offset;
  }
  return pose;
}

std::vector<SpriteItem> worldSprites(const World& world) {
  std::vector<SpriteItem> out;
  world.forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy() || canvasRectOf(o)) return;
    for (const auto& c : o.components())
      if (const auto* s = dynamic_cast<const Sprite*>(c.get()); s && s->enabled()) out.push_back({&o, s});
  });
  // The sort has to be stable: sprites with equal sortingOrder keep the order forEachObject
  // visited them in, so overlapping ones do not swap places.
  std::stable_sort(out.begin(), out.end(), [](const SpriteItem& a, const SpriteItem& b) {
    return a.sprite->sortingOrder < b.sprite->sortingOrder;
  });
  return out;
}

PressOutcome pressAtPixel(World& world, const Viewport& view, Vec2 pixel) {
  if (!inside(view, pixel)) return PressOutcome::Nothing;
  // One pixel yields both points, the world one through the current camera.
  return press(world, windowToCanvas(view, pixel), windowToWorld(view, world.camera(), pixel));
}

}  // namespace engine::sdl
