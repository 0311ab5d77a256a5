/*
 * Timed units that draw a fuse at creation, go off on the first step past it and then set their
 * own hit points to zero. All three keep the same order in fixedUpdate: leave early if spent or
 * not yet due, make the blast or shots, then call spend. Wizard and Flame put their blasts into
 * the unit's cell through blast::underCell, while Freeze makes its shots without a parent.
 */
#include "defenders/bombs.h"

#include <array>

#include "defenders/blasts.h"
#include "defenders/straight_projectiles.h"
#include "defenders/strike.h"
#include "platform/layers.h"

namespace {
// The ice block's ring: about 12 units a second in sixteen directions, in the order they are made.
constexpr std::array<engine::Vec2, 16> kRing{{{12, 0},
                                              {-12, 0},
                                              {8.5f, 8.5f},
                                              {-8.5f, 8.5f},
                                              {8.5f, -8.5f},
                                              {-8.5f, -8.5f},
                                              {0, 12},
                                              {0, -12},
                                              {5, -11},
                                              {11, -5},
                                              {-11, -5},
                                              {11, 5},
                                              {-11, 5},
                                              {5, 11},
                                              {-5, -11},
                                              {-5, 11}}};

// Dies through its own hit points, once.
void spend(const engine::Ref<Health>& health, bool& gone) {
  if (Health* h = health.get()) h->health = 0;
  // Without this flag a unit with no Health, or one still stepped after reaching zero, would go
  // off again on every step.
  gone = true;
}

engine::Vec2 spawnAt(const engine::Component& unit, const engine::ObjectRef& point) {
  const engine::GameObject* p = point.get();
  return p ? p->position() : unit.gameObject().position();
}
}  // namespace

// --- Wizard

void Wizard::onCreate() {
  timeExp = now() + random().range(fuseMin, fuseMax);
  health = getComponent<Health>();
  sprite = getComponent<engine::Sprite>();
  blazeLayer_ = engine::layers::index("Blaze");
}

void Wizard::fixedUpdate() {
  if (gone_ || !(now() > timeExp)) return;
  // An empty `exp` gives null here; the bomb is spent all the same.
  engine::GameObject* b = blast::underCell(*this, exp, gameObject().position(), expLocal);
  if (b && gameObject().onLayer(blazeLayer_)) {
    if (auto* blaze = b->getComponent<Blaze_exp>()) {
      if (const engine::Sprite* s = sprite.get()) blaze->sortingOrder = s->sortingOrder;
    }
  }
  spend(health, gone_);
}

// --- Flame

void Flame::onCreate() {
  timeExp = now() + random().range(fuseMin, fuseMax);
  health = getComponent<Health>();
}

void Flame::fixedUpdate() {
  if (gone_ || !(now() > timeExp)) return;
  const engine::Vec2 at = spawnAt(*this, ballShot);
  for (int k = 0; k < 2; ++k) {
    // Both flames start from the same place: in a cell that is `expLocal`, and `at` counts only
    // without one.
    engine::GameObject* f = blast::underCell(*this, exp, at, expLocal);
    if (!f) break;
    // The first flies forward (and is mirrored to face it); the second keeps its backward default.
    if (k == 0)
      if (auto* ball = f->getComponent<Flame_ball>()) ball->speed = forward;
  }
  spend(health, gone_);
}

// --- Freeze

void Freeze::onCreate() {
  timeExp = now() + random().range(fuseMin, fuseMax);
  health = getComponent<Health>();
}

void Freeze::fixedUpdate() {
  if (gone_ || !(now() > timeExp)) return;
  freeze();
  spend(health, gone_);
}

void Freeze::freeze() {
  // Without a template only the ring is skipped: the caller still spends the unit.
  if (!freeze_ball) return;
  const engine::Vec2 at = spawnAt(*this, ballShot);
  // Each entry is a velocity, not an offset, so all sixteen start at one point; {5, -11} has
  // length √146, about 12.1, close to the 12 of {12, 0}.
  for (const engine::Vec2 v : kRing) {
    engine::GameObject& shot = world().instantiate(freeze_ball, at, 0);
    if (auto* ball = shot.getComponent<Freeze_ball>()) {
      ball->speedX = v.x;
      ball->speedY = v.y;
    }
  }
}
