#include "platform/input.h"

#include <algorithm>
#include <cmath>

#include "platform/context.h"

namespace engine {

namespace {
struct QuitState {
  bool requested = false;
};
bool& quitFlag() { return context().get<QuitState>().requested; }

bool stopsPresses(const GameObject& o) {
  for (const auto& c : o.components()) {
    if (!c || !c->enabled()) continue;
    if (dynamic_cast<const Button*>(c.get())) return true;
    if (const auto* img = dynamic_cast<const Image*>(c.get()); img && img->raycastTarget) return true;
  }
  return false;
}

Button* nearestButton(GameObject* target) {
  for (GameObject* o = target; o; o = o->parent())
    if (auto* b = o->getComponent<Button>(); b && b->enabled()) return b;
  return nullptr;
}
}  // namespace

const UiRect* canvasRectOf(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (const auto* r = p->getComponent<UiRect>()) return r;
  return nullptr;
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

CanvasBox canvasBoxOf(const CanvasItem& item) {
  const GameObject& o = *item.object;
  const Vec2 c = o.position(), s = o.lossyScale();
  const float w = item.rect->size.x * std::abs(s.x), h = item.rect->size.y * std::abs(s.y);
  return {c.x - w / 2, c.y - h / 2, w, h};
}

GameObject* canvasTargetAt(const World& world, Vec2 p) {
  const auto items = canvasItems(world);
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (it->object->isDestroyed() || !stopsPresses(*it->object)) continue;
    // An object with its own rect uses the rect's test (it knows its own place best).
    const bool inside =
        &it->rect->gameObject() == it->object ? it->rect->contains(p) : canvasBoxOf(*it).contains(p);
    if (inside) return it->object;
  }
  return nullptr;
}

PressOutcome press(World& world, Vec2 canvasPoint, Vec2 worldPoint) {
  if (GameObject* target = canvasTargetAt(world, canvasPoint)) {
    // The press belongs to the nearest button at or above the target (a button's own picture is a
    // child of it); an image with no button above it just swallows the press.
    if (Button* b = nearestButton(target)) {
      // A press on a button that cannot be used now says so.
      if (world.press(*b))
        world.queueOneShot(std::string(kButtonClip));
      else if (!b->interactable)
        world.queueOneShot(std::string(kRefusedClip));
    }
    return PressOutcome::Canvas;
  }
  return world.pointerDown(worldPoint) ? PressOutcome::World : PressOutcome::Nothing;
}

bool pressKey(World& world, std::string_view key) {
  const auto items = canvasItems(world);
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    auto* b = it->object->getComponent<Button>();
    if (!b || !b->enabled() || it->object->isDestroyed()) continue;
    if (std::find(b->shortcuts.begin(), b->shortcuts.end(), key) == b->shortcuts.end()) continue;
    // Only where a click at its centre would reach it.
    if (nearestButton(canvasTargetAt(world, canvasBoxOf(*it).center())) != b) continue;
    world.press(*b);
    return true;
  }
  // Handlers: the latest made first, as the topmost.
  std::vector<KeyHandler*> handlers;
  world.forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (auto* h : o.getComponents<KeyHandler>())
      if (h->enabled() && h->onKey) handlers.push_back(h);
  });
  // Handlers may change what is on screen; only the first that takes the key runs.
  for (KeyHandler* h : std::vector<KeyHandler*>(handlers.rbegin(), handlers.rend()))
    if (world.handleInput([&] { return h->onKey(key); })) return true;
  return false;
}

bool askToQuit(World& world) {
  QuitGuard* guard = nullptr;
  world.forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    if (auto* g = o.getComponent<QuitGuard>(); g && g->enabled() && g->onQuitRequested) guard = g;
  });
  if (!guard) return true;
  world.handleInput([&] {
    guard->onQuitRequested();
    return true;
  });
  return false;
}

void requestQuit() { quitFlag() = true; }
bool quitRequested() { return quitFlag(); }
void clearQuitRequest() { quitFlag() = false; }

}  // namespace engine
