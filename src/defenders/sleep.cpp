/*
 * Keeps a unit asleep by day and wakes it by night or by bell. On creation Sleep takes isSleep
 * from the saved level and picks, by the unit's layer, the behaviour and tags to switch. Its fixed
 * step then enforces the sleeping state until isSleep turns false, wakes the unit and switches
 * itself off. Bell wakes only by clearing that flag on the Sleep components of its cell.
 */
#include "defenders/sleep.h"

#include <exception>
#include <functional>
#include <string_view>

#include "battle/health.h"
#include "battle/night_animal.h"
#include "battle/night_check.h"
#include "data/sqlite.h"
#include "defenders/blasts.h"
#include "defenders/bombs.h"
#include "defenders/bunny.h"
#include "defenders/elephant.h"
#include "defenders/frog.h"
#include "defenders/owl.h"
#include "platform/layers.h"
#include "platform/log.h"

namespace {

struct Asleep {
  std::string_view layer;
  std::function<engine::Component*(const engine::GameObject&)> behaviour;
  const char* awakeTag;  // null: the tag is left alone
  const char* sleepTag;
};

// Returns the first component that is a T or derives from it, as a Component pointer, so T may
// also be an interface that is no Component itself.
template <class T>
engine::Component* find(const engine::GameObject& o) {
  for (const auto& c : o.components())
    if (dynamic_cast<T*>(c.get())) return c.get();
  return nullptr;
}

const Asleep kLayers[] = {
    {"Frog", find<Frog>, nullptr, nullptr},
    {"Mushroom", find<Frog>, nullptr, nullptr},
    {"Duck", find<Frog>, nullptr, nullptr},
    {"Mouse", find<NightAnimal>, nullptr, nullptr},
    {"Owl", find<Owl>, "Owl", "Player"},
    {"Bunny", find<Bunny>, nullptr, nullptr},
    {"Elephant", find<Elephant>, nullptr, nullptr},
    {"Freeze", find<Freeze>, "Freeze", "Player"},
    {"Blaze", find<Wizard>, "Blaze", "Player"},
};

void switchBehaviour(const engine::Ref<engine::Component>& c, bool on) {
  if (engine::Component* p = c.get()) p->setEnabled(on);
}

}  // namespace

void Sleep::onCreate() {
  // Without a readable progress record the animal sleeps, as on any day level.
  try {
    const auto players = SQLite::getPlayer();
    // Thrown into the handler below, so an empty table ends in sleep just like a failed read.
    if (players.empty()) throw SQLiteError("the Player table is empty");
    player = players.front();
    isSleep = !NightCheck::isNight(player.currentLevel);
  } catch (const std::exception& e) {
    engine::log(std::string("Sleep: ") + e.what());
    isSleep = true;
  }
  const engine::GameObject& me = gameObject();
  for (const Asleep& a : kLayers) {
    // The first matching row wins; a unit on none of these layers keeps an empty behaviour_ and no
    // tags.
    if (!me.onLayer(engine::layers::index(a.layer))) continue;
    if (a.behaviour) behaviour_ = a.behaviour(me);
    if (a.awakeTag) awakeTag_ = engine::Tag(a.awakeTag);
    if (a.sleepTag) sleepTag_ = engine::Tag(a.sleepTag);
    break;
  }
}

void Sleep::fixedUpdate() {
  engine::GameObject& me = gameObject();
  auto* anim = me.getComponent<engine::Animator>();
  if (!isSleep) {
    switchBehaviour(behaviour_, true);
    if (awakeTag_) me.setTag(*awakeTag_);
    if (anim) anim->setEnabled(true);
    setEnabled(false);  // once: awake is final
    return;
  }
  // nextZ starts at 0, so the first mark is not delayed; one given at 4 s allows the next after 5
  // s.
  if (now() > nextZ) {
    if (z) world().instantiate(z, me.position(), 0);
    nextZ = now() + zRate;
  }
  // Repeated on every sleeping step, so a behaviour switched on elsewhere is switched off again
  // here.
  switchBehaviour(behaviour_, false);
  if (sleepTag_) me.setTag(*sleepTag_);
  if (auto* h = me.getComponent<Health>()) h->setEnabled(true);
  if (anim) anim->setEnabled(false);
}

// --- Z

void Z::onCreate() {
  myBody = getComponent<engine::RigidBody>();
  myAnim = getComponent<engine::Animator>();
  nextSleep = now() + 1.5f;
  world().destroy(gameObject(), kLifetime);
}

void Z::fixedUpdate() {
  if (engine::RigidBody* b = myBody.get()) b->velocity = kDrift;
}

// --- Bell

void Bell::onCreate() {
  children.clear();
  // Without a parent cell the list stays empty and the bell wakes nobody.
  if (engine::GameObject* cell = gameObject().parent()) children = subtreeOf(*cell);
  world().destroy(gameObject(), kLifetime);
}

void Bell::fixedUpdate() {
  for (const engine::ObjectRef& entry : children)
    if (const engine::GameObject* o = entry.get())
      if (Sleep* s = o->getComponent<Sleep>()) s->isSleep = false;
}
