#include "platform/input.h"

#include <algorithm>
#include <cmath>
#include <optional>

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
bool focusable(const World& world, const CanvasItem& item) {
  auto* b = item.object->getComponent<Button>();
  if (!b || !b->enabled() || !b->interactable || item.object->isDestroyed()) return false;
  return nearestButton(canvasTargetAt(world, canvasBoxOf(item).center())) == b;
}

std::optional<Vec2> arrow(std::string_view key) {
  if (key == "Up") return Vec2{0, 1};  // the canvas's y grows upwards
  if (key == "Down") return Vec2{0, -1};
  if (key == "Left") return Vec2{-1, 0};
  if (key == "Right") return Vec2{1, 0};
  return std::nullopt;
}

Vec2 centreOf(const World& world, const GameObject& o) {
  for (const CanvasItem& item : canvasItems(world))
    if (item.object == &o) return canvasBoxOf(item).center();
  return o.position();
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

std::vector<GameObject*> focusableObjects(const World& world) {
  struct Placed {
    GameObject* object;
    Vec2 centre;
  };
  std::vector<Placed> found;
  for (const CanvasItem& item : canvasItems(world))
    if (focusable(world, item)) found.push_back({item.object, canvasBoxOf(item).center()});
  // Rows within half a small button's height read as one row.
  constexpr float kSameRow = 40;
  std::stable_sort(found.begin(), found.end(), [](const Placed& a, const Placed& b) {
    if (std::abs(a.centre.y - b.centre.y) > kSameRow) return a.centre.y > b.centre.y;
    return a.centre.x < b.centre.x;
  });
  std::vector<GameObject*> out;
  for (const Placed& p : found) out.push_back(p.object);
  return out;
}

GameObject* focusedObject(const World& world) {
  GameObject* o = world.focusedObject();
  if (!o) return nullptr;
  for (const CanvasItem& item : canvasItems(world))
    if (item.object == o) return focusable(world, item) ? o : nullptr;
  return nullptr;
}

bool moveFocus(World& world, std::string_view direction) {
  const std::optional<Vec2> way = arrow(direction);
  if (!way) return false;
  const std::vector<GameObject*> candidates = focusableObjects(world);
  if (candidates.empty()) {
    world.setFocusedObject(nullptr);
    return false;
  }
  GameObject* current = focusedObject(world);
  if (!current) {
    // First shown on what Return would press, so the first arrow never surprises.
    GameObject* first = candidates.front();
    for (GameObject* o : candidates) {
      const auto& keys = o->getComponent<Button>()->shortcuts;
      if (std::find(keys.begin(), keys.end(), "Return") != keys.end()) {
        first = o;
        break;
      }
    }
    world.setFocusedObject(first);
    return true;
  }
  // The nearest that way, a step across counting twice a step along it.
  const Vec2 from = centreOf(world, *current);
  GameObject* best = nullptr;
  float bestScore = 0;
  for (GameObject* o : candidates) {
    if (o == current) continue;
    const Vec2 v = centreOf(world, *o) - from;
    const float along = v.x * way->x + v.y * way->y;
    const float across = std::abs(v.x * way->y - v.y * way->x);
    if (along < 1) continue;
    const float score = along + 2 * across;
    if (!best || score < bestScore) {
      best = o;
      bestScore = score;
    }
  }
  if (best) world.setFocusedObject(best);
  return true;
}

bool focusBox(const World& world, CanvasBox& box) {
  GameObject* o = focusedObject(world);
  if (!o) return false;
  for (const CanvasItem& item : canvasItems(world))
    if (item.object == o) {
      box = canvasBoxOf(item);
      return true;
    }
  return false;
}

bool pressKey(World& world, std::string_view key) {
  if (key == "Return") {
    if (GameObject* o = focusedObject(world)) {
      world.press(*o->getComponent<Button>());
      return true;
    }
  }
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
  if (arrow(key)) return moveFocus(world, key);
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
