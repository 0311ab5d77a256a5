#include "platform/sdl/layout.h"

#include <algorithm>

namespace engine::sdl {

const UiRect* canvasRectOf(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (const auto* r = p->getComponent<UiRect>()) return r;
  return nullptr;
}

Pose poseOf(const GameObject& o) {
  Pose pose;
  const auto* anim = o.getComponent<Animator>();
  if (!anim || !anim->enabled()) return pose;
  for (const auto& [name, on] : anim->parameters()) {
    if (!on) continue;
    if (name == "hit")
      pose.scale *= 1.12f;  // striking or throwing
    else if (name == "up")
      pose.scale *= 1.1f;  // grown, or surfaced
    else if (name == "drop")
      pose.scale *= 0.9f;  // armour gone
    else if (name == "hide") {
      pose.scale *= 0.75f;  // ducked
      pose.alpha *= 0.6f;
    } else if (name == "dead")
      pose.alpha *= 0.45f;  // fading away
    else if (name == "water")
      pose.offset.y -= 0.12f;  // half under the surface
    else if (name == "tall")
      pose.offset.y += 0.1f;  // reaching up at a flyer
  }
  return pose;
}

std::vector<CanvasItem> canvasItems(const World& world) {
  std::vector<CanvasItem> out;
  world.forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    if (const UiRect* r = canvasRectOf(o)) out.push_back({&o, r});
  });
  // forEachObject walks in creation order, so a stable sort keeps creation order within an order.
  std::stable_sort(out.begin(), out.end(),
                   [](const CanvasItem& a, const CanvasItem& b) { return a.rect->order < b.rect->order; });
  return out;
}

std::vector<SpriteItem> worldSprites(const World& world) {
  std::vector<SpriteItem> out;
  world.forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy() || canvasRectOf(o)) return;
    for (const auto& c : o.components())
      if (const auto* s = dynamic_cast<const Sprite*>(c.get()); s && s->enabled()) out.push_back({&o, s});
  });
  std::stable_sort(out.begin(), out.end(), [](const SpriteItem& a, const SpriteItem& b) {
    return a.sprite->sortingOrder < b.sprite->sortingOrder;
  });
  return out;
}

namespace {
bool stopsPresses(const GameObject& o) {
  for (const auto& c : o.components()) {
    if (!c || !c->enabled()) continue;
    if (dynamic_cast<const Button*>(c.get())) return true;
    if (const auto* img = dynamic_cast<const Image*>(c.get()); img && img->raycastTarget) return true;
  }
  return false;
}

// Whether the point is inside the object's area: its own rect, or a child's place with the size of
// the rect it inherits.
bool covers(const GameObject& o, const UiRect& rect, Vec2 p) {
  if (&rect.gameObject() == &o) return rect.contains(p);
  const Vec2 c = o.position(), s = o.lossyScale();
  const float hw = rect.size.x * std::abs(s.x) / 2, hh = rect.size.y * std::abs(s.y) / 2;
  return p.x >= c.x - hw && p.x <= c.x + hw && p.y >= c.y - hh && p.y <= c.y + hh;
}
}  // namespace

GameObject* canvasTargetAt(const World& world, Vec2 p) {
  const auto items = canvasItems(world);
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (!it->object->isDestroyed() && stopsPresses(*it->object) && covers(*it->object, *it->rect, p))
      return it->object;
  return nullptr;
}

PressOutcome press(World& world, Vec2 canvasPoint, Vec2 worldPoint) {
  if (GameObject* target = canvasTargetAt(world, canvasPoint)) {
    // The press belongs to the nearest button at or above the target (a button's own picture is a
    // child of it); an image with no button above it just swallows the press.
    for (GameObject* o = target; o; o = o->parent())
      if (auto* b = o->getComponent<Button>(); b && b->enabled()) {
        world.press(*b);
        break;
      }
    return PressOutcome::Canvas;
  }
  return world.pointerDown(worldPoint) ? PressOutcome::World : PressOutcome::Nothing;
}

PressOutcome pressAtPixel(World& world, const Viewport& view, Vec2 pixel) {
  if (!inside(view, pixel)) return PressOutcome::Nothing;
  return press(world, windowToCanvas(view, pixel), windowToWorld(view, world.camera(), pixel));
}

}  // namespace engine::sdl
