#include "platform/world.h"

#include <algorithm>
#include <stdexcept>

#include "platform/frame_services.h"
#include "platform/game_events.h"
#include "platform/layers.h"
#include "platform/physics.h"
#include "platform/physics_world.h"
#include "platform/ui.h"

namespace engine {

namespace {
bool tickBefore(const Component* a, const Component* b) {
  const auto sa = a->gameObject().serial(), sb = b->gameObject().serial();
  return sa != sb ? sa < sb : a->slot() < b->slot();
}

bool createdBefore(const GameObject* a, const GameObject* b) { return a->serial() < b->serial(); }

void insertOrdered(std::vector<Component*>& list, Component* c) {
  if (list.empty() || tickBefore(list.back(), c)) {
    list.push_back(c);
    return;
  }
  list.insert(std::upper_bound(list.begin(), list.end(), c, tickBefore), c);
}
}  // namespace

World::World(std::uint64_t seed) : random_(seed), physics_(std::make_unique<Physics>(*this)) {
  std::fill(std::begin(layerMask_), std::end(layerMask_), 0xffffffffu);
}

World::~World() {
  // Components may hold handles into the world; clear the lists before the objects go.
  pendingCreate_.clear();
  fixedList_.clear();
  frameList_.clear();
  for (auto& s : slots_)
    if (s.object) s.object->body_.reset();
  physics_.reset();
  // An object being destroyed, and those before it, read as none to the handles still held.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    handles_[i] = detail::HandleSlot{nullptr, nullptr, 0, slots_[i].generation};
    slots_[i].object.reset();
  }
}

GameObject& World::makeObject(std::string name) {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  s.object = std::make_unique<GameObject>(*this, index, s.generation, nextSerial_++, std::move(name));
  if (handles_.size() < slots_.size()) handles_.resize(slots_.size());
  handles_[index] = detail::HandleSlot{s.object.get(), nullptr, 0, s.generation};
  order_.push_back(s.object.get());
  // The newest object: its tag's list stays in creation order with a push at the end.
  if (tagged_.empty()) tagged_.resize(1);
  tagged_[0].push_back(s.object.get());
  return *s.object;
}

GameObject& World::createObject(std::string name, GameObject* parent, Vec2 pos, bool localToParent) {
  GameObject& o = makeObject(std::move(name));
  if (parent) {
    o.setParent(parent, false);
    if (localToParent) {
      o.setLocalPosition(pos);
    } else {
      o.setPosition(pos);
    }
  } else {
    o.setLocalPosition(pos);
  }
  return o;
}

GameObject& World::instantiate(const TemplateRef& t, Vec2 pos, float rotationDeg, GameObject* parent) {
  GameObject& o = makeObject(t ? t->name : std::string("object"));
  if (parent) o.setParent(parent, false);
  o.setPosition(pos);
  o.setRotation(rotationDeg);
  o.template_ = t;
  ObjectRef self(&o);
  if (t && t->build) t->build(o);
  (void)self;
  return o;
}

void World::registerComponent(Component& c) {
  if (auto* col = detail::componentAs<Collider>(&c)) {
    col->id_ = nextColliderId_++;
    physics_->addCollider(*col);
    c.owner_->hasCollider_ = true;
    c.owner_->colliders_.push_back(col);
    c.owner_->physicsChanged();
  }
  if (auto* rb = detail::componentAs<RigidBody>(&c)) physics_->addRigidBody(*rb);
  // Only a component that takes stay reports changes who hears them (the physics keeps the stays
  // from one step to the next); the others' reports are looked up as they come.
  if (c.hooks_ & Component::kTriggerStay) reportFiltersChanged(*c.owner_);
  schedule(c);
}

void World::reportFiltersChanged(const GameObject& o) {
  // An object the physics has not met yet (no body: none of its colliders has been synced) is in
  // no pair, so no kept stay changes with it; its pairs hear as it is when they begin. That is
  // every object being built, bullets and monsters among them.
  if (o.body_) physics_->stayHearingChanged();
}

void World::componentsMoved(GameObject& o) {
  detail::HandleSlot& h = handles_[o.index()];
  h.components = o.components_.data();
  h.componentCount = static_cast<std::uint32_t>(o.components_.size());
}

void World::physicsChanged(GameObject& o) { physics_->objectChanged(o); }

void World::retag(GameObject& o, Tag old) {
  if (old.id() < tagged_.size()) {
    auto& from = tagged_[old.id()];
    auto it = std::lower_bound(from.begin(), from.end(), &o, createdBefore);
    if (it != from.end() && *it == &o) from.erase(it);
  }
  const Tag now = o.tagId();
  if (now.id() >= tagged_.size()) tagged_.resize(now.id() + 1);
  auto& to = tagged_[now.id()];
  to.insert(std::upper_bound(to.begin(), to.end(), &o, createdBefore), &o);
}

const std::vector<GameObject*>* World::taggedWith(Tag tag) const {
  return tag.id() < tagged_.size() ? &tagged_[tag.id()] : nullptr;
}

void World::schedule(Component& c) {
  if (c.created_ || c.queued_) return;
  c.queued_ = true;
  pendingCreate_.push_back(&c);
}

void World::componentStateChanged(Component& c) { schedule(c); }

void World::objectShown(GameObject& o) {
  if (!GameEvents::listening() || !o.activeInHierarchy() || !o.getComponent<Panel>()) return;
  // The caption is the first text on the board; a board is shown after its text is set.
  std::string text;
  if (const auto* t = o.getComponentInChildren<Text>()) text = t->text;
  GameEvents::emit(timeExact(), "board",
                   {{"name", o.name()}, {"text", text}, {"pressable", pressableNames(&o)}});
}

void World::objectActivated(GameObject& o) {
  for (auto& c : o.components_)
    if (c) schedule(*c);
  for (auto& child : o.children_)
    if (GameObject* k = child.get()) objectActivated(*k);
}

void World::runCreations() {
  // Creations may instantiate more objects; keep going until none are left. Components on inactive
  // objects (or disabled) wait until they are switched on.
  std::size_t i = 0;
  while (i < pendingCreate_.size()) {
    Component* c = pendingCreate_[i++];
    c->queued_ = false;
    if (c->created_ || c->owner_->destroyed_) continue;
    if (!c->isActiveAndEnabled()) continue;
    c->created_ = true;
    c->owner_->physicsChanged();
    c->onCreate();
    if (c->owner_->destroyed_) continue;
    if (c->hooks_ & Component::kFixed) insertOrdered(fixedList_, c);
    if (c->hooks_ & Component::kFrame) insertOrdered(frameList_, c);
  }
  pendingCreate_.clear();
}

void World::destroy(GameObject& o, float delaySeconds) {
  if (delaySeconds > 0) {
    delayed_.push_back({timeExact() + delaySeconds, ObjectRef(&o)});
    return;
  }
  mark(o);
}

void World::destroy(const ObjectRef& o, float delaySeconds) {
  if (GameObject* p = o.get()) destroy(*p, delaySeconds);
}

void World::mark(GameObject& o) {
  if (o.destroyed_) return;
  o.destroyed_ = true;
  o.physicsChanged();
  marked_.push_back(&o);
  for (auto& child : o.children_)
    if (GameObject* k = child.get()) mark(*k);
}

void World::flush() {
  // Exit reports may destroy more; repeat until nothing is marked.
  while (!marked_.empty()) {
    std::vector<GameObject*> batch;
    batch.swap(marked_);
    std::sort(batch.begin(), batch.end(),
              [](const GameObject* a, const GameObject* b) { return a->serial() < b->serial(); });
    for (GameObject* o : batch) physics_->removeObject(*o);
    auto gone = [](Component* c) { return c->owner_->destroyed_; };
    std::erase_if(fixedList_, gone);
    std::erase_if(frameList_, gone);
    std::erase_if(pendingCreate_, gone);
    physics_->compact();
    // The batch leaves the creation order in one pass (objects marked by the exits above wait
    // for the next round, and are still found until then).
    for (GameObject* o : batch) o->leaving_ = true;
    std::erase_if(order_, [](const GameObject* o) { return o->leaving_; });
    for (GameObject* o : batch) removeObject(*o);
  }
  if (!pendingScene_.empty() && depth_ == 0) {
    std::string next;
    next.swap(pendingScene_);
    openScene(next);
  }
}

void World::removeObject(GameObject& o) {
  if (GameObject* up = o.parent(); up && !up->destroyed_) {
    ObjectRef me(&o);
    auto& kids = up->children_;
    kids.erase(std::remove(kids.begin(), kids.end(), me), kids.end());
  }
  if (o.tagId().id() < tagged_.size()) {
    auto& list = tagged_[o.tagId().id()];
    auto it = std::lower_bound(list.begin(), list.end(), &o, createdBefore);
    if (it != list.end() && *it == &o) list.erase(it);
  }
  // Children that outlive it (put under it after it was marked) become roots: they forget the world
  // values worked out through it.
  std::vector<ObjectRef> orphans = o.children_;
  // Reports delivered during the flush may have touched it again: the physics must forget it.
  if (o.physicsDirty_) physics_->forgetObject(o);
  Slot& s = slots_[o.index()];
  ++s.generation;
  handles_[o.index()] = detail::HandleSlot{nullptr, nullptr, 0, s.generation};
  freeSlots_.push_back(o.index());
  s.object.reset();
  for (const ObjectRef& r : orphans)
    if (GameObject* k = r.get()) {
      k->transformChanged();
      k->activeChanged();
    }
}

void World::step() {
  ++depth_;
  ++steps_;
  runCreations();
  // Due delayed destroys are checked against this step's time.
  if (!delayed_.empty()) {
    // In place, keeping the order of those still waiting (a destroy here never adds to the list).
    const double now = timeExact() + 1e-6;
    std::erase_if(delayed_, [&](const Delayed& d) {
      if (d.due > now) return false;
      destroy(d.object);
      return true;
    });
  }
  for (std::size_t i = 0; i < fixedList_.size(); ++i) {
    Component* c = fixedList_[i];
    if (c && c->enabled_ && !c->owner_->destroyed_ && c->owner_->activeInHierarchy()) c->fixedUpdate();
  }
  physics_->integrate(kFixedDelta);
  physics_->sync();
  physics_->report();
  --depth_;
  flush();
}

void World::frame() {
  ++depth_;
  frameServices().pump(*this);
  runCreations();
  for (std::size_t i = 0; i < frameList_.size(); ++i) {
    Component* c = frameList_[i];
    if (c && c->enabled_ && !c->owner_->destroyed_ && c->owner_->activeInHierarchy()) c->update();
  }
  --depth_;
  flush();
}

void World::advance(double realDelta) {
  // While a service holds game time (a full-screen advert) the battle waits for the player to come
  // back.
  if (!frameServices().holdGameTime()) accumulator_ += std::min(realDelta, kMaxFrameDelta) * timeScale_;
  // A hair of slack so that 1.5 x 0.02 s frames land on whole steps despite rounding.
  while (accumulator_ >= kFixedDelta - 1e-9) {
    accumulator_ -= kFixedDelta;
    step();
    // A step that stopped time (a win, a defeat) is the last one: the steps still owed to this
    // frame would run the finished battle on.
    if (timeScale_ == 0) accumulator_ = 0;
  }
  frameSeconds_ = realDelta;
  frame();
  frameSeconds_ = 0;
}

namespace {
// Only objects that do something with a press take it; a unit standing on a cell lets the press
// through to the cell below.
bool takesPresses(const GameObject& o) {
  if (!o.activeInHierarchy()) return false;
  for (const auto& c : o.components())
    if (c && c->enabled() && (c->hasHook(Component::kPointer) || detail::componentAs<Button>(c.get())))
      return true;
  return false;
}
}  // namespace

bool World::pointerDown(Vec2 worldPoint) {
  Collider* hit = physics_->topmostAt(worldPoint, takesPresses);
  if (!hit) return false;
  GameObject& o = hit->gameObject();
  if (pressObserver_) pressObserver_(o);
  deliverPress(o);
  return true;
}

void World::deliverPress(GameObject& o) {
  ++depth_;
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    if (!c || !c->enabled_) continue;
    if (c->hooks_ & Component::kPointer) c->onPointerDown();
    // A button in the world (a cell) is pressed like one on the canvas.
    if (auto* b = detail::componentAs<Button>(c)) b->press();
  }
  --depth_;
}

bool World::pressObject(GameObject& o) {
  if (!takesPresses(o)) return false;
  deliverPress(o);
  // Within a step or a frame their own flush follows.
  if (depth_ == 0) flush();
  return true;
}

bool World::pressable(const GameObject& o) {
  if (!o.activeInHierarchy() || o.isDestroyed()) return false;
  for (const auto& c : o.components()) {
    if (!c || !c->enabled()) continue;
    if (c->hasHook(Component::kPointer)) return true;
    if (const auto* b = detail::componentAs<Button>(c.get()); b && b->interactable) return true;
  }
  return false;
}

std::vector<std::string> World::pressableNames(const GameObject* under) const {
  std::vector<std::string> names;
  for (const GameObject* o : order_) {
    if (!o || o->destroyed_ || !pressable(*o)) continue;
    if (under) {
      const GameObject* p = o;
      while (p && p != under) p = p->parent();
      if (!p) continue;
    }
    if (std::find(names.begin(), names.end(), o->name()) == names.end()) names.push_back(o->name());
  }
  return names;
}

std::string World::numberedName(std::string_view kind) {
  auto it = numbered_.find(kind);
  if (it == numbered_.end()) it = numbered_.emplace(std::string(kind), 0).first;
  return it->first + "." + std::to_string(++it->second);
}

GameObject* World::findPressable(std::string_view name) const {
  for (GameObject* o : order_)
    if (o && !o->destroyed_ && o->name() == name && pressable(*o)) return o;
  return nullptr;
}

World::PressObserver World::setPressObserver(PressObserver observer) {
  PressObserver previous = std::move(pressObserver_);
  pressObserver_ = std::move(observer);
  return previous;
}

bool World::press(Button& button) {
  if (pressObserver_ && button.interactable && button.isActiveAndEnabled())
    pressObserver_(button.gameObject());
  ++depth_;
  const bool taken = button.press();
  --depth_;
  // Within a step or a frame their own flush follows.
  if (depth_ == 0) flush();
  return taken;
}

bool World::handleInput(const std::function<bool()>& handler) {
  ++depth_;
  const bool taken = handler();
  --depth_;
  if (depth_ == 0) flush();
  return taken;
}

void World::syncPhysics() {
  runCreations();
  physics_->sync();
}

void World::registerScene(std::string name, std::function<void(World&)> build) {
  scenes_[std::move(name)] = std::move(build);
}

bool World::hasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

void World::openScene(std::string_view name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) throw std::invalid_argument("unknown scene \"" + std::string(name) + "\"");
  for (GameObject* o : order_)
    if (o && !o->parent() && !o->keep_) mark(*o);
  delayed_.clear();
  numbered_.clear();
  ++depth_;
  flush();
  scene_ = it->first;
  it->second(*this);
  runCreations();
  --depth_;
  flush();
  if (GameEvents::listening())
    GameEvents::emit(timeExact(), "scene", {{"name", scene_}, {"pressable", pressableNames()}});
}

void World::loadScene(std::string_view name) {
  if (!hasScene(name)) throw std::invalid_argument("unknown scene \"" + std::string(name) + "\"");
  if (depth_ == 0) {
    openScene(name);
  } else {
    pendingScene_ = std::string(name);
  }
}

void World::keepAcrossScenes(GameObject& o) {
  GameObject* root = &o;
  while (root->parent()) root = root->parent();
  root->keep_ = true;
}

GameObject* World::find(std::string_view name) const {
  for (GameObject* o : order_)
    if (o && o->name() == name && o->activeInHierarchy()) return o;
  return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
  const std::optional<Tag> t = Tag::find(tag);
  return t ? findWithTag(*t) : nullptr;
}

GameObject* World::findWithTag(Tag tag) const {
  if (const auto* list = taggedWith(tag))
    for (GameObject* o : *list)
      if (o->activeInHierarchy()) return o;
  return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
  const std::optional<Tag> t = Tag::find(tag);
  return t ? findAllWithTag(*t) : std::vector<GameObject*>{};
}

std::vector<GameObject*> World::findAllWithTag(Tag tag) const {
  std::vector<GameObject*> out;
  if (const auto* list = taggedWith(tag))
    for (GameObject* o : *list)
      if (o->activeInHierarchy()) out.push_back(o);
  return out;
}

int World::countWithTag(Tag tag, bool includeInactive) const {
  int n = 0;
  if (const auto* list = taggedWith(tag))
    for (const GameObject* o : *list)
      if (!o->destroyed_ && (includeInactive || o->activeInHierarchy())) ++n;
  return n;
}

void World::setLayersMeet(int a, int b, bool meet) {
  if (a < 0 || b < 0 || a >= 32 || b >= 32) return;
  if (meet) {
    layerMask_[a] |= 1u << b;
    layerMask_[b] |= 1u << a;
  } else {
    layerMask_[a] &= ~(1u << b);
    layerMask_[b] &= ~(1u << a);
  }
}

bool World::layersMeet(int a, int b) const {
  if (a < 0 || b < 0 || a >= 32 || b >= 32) return false;
  return (layerMask_[a] >> b) & 1u;
}

std::vector<std::string> World::takeOneShots() {
  std::vector<std::string> out;
  out.swap(oneShots_);
  return out;
}

}  // namespace engine
