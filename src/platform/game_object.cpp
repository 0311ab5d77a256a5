/*
 * Keeps a tree of scene objects whose world position, rotation, scale and activity are worked out
 * from the parents on demand and kept under bits in `known_`. Setters change the local value
 * first, then clear the matching bits down the whole subtree, so the next read walks up the
 * parents again. The same downward walk marks colliders for the physics, and the world is told of
 * changes to tag, layer, activity and components. Components are appended to their object, which
 * records their slot, kind and hooks for quick lookup.
 */
#include "platform/game_object.h"

#include <algorithm>

#include "platform/layers.h"
#include "platform/physics_world.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace engine {

GameObject::GameObject(World& world, std::uint32_t index, std::uint32_t generation, std::uint64_t serial,
                       std::string name)
    : world_(&world), index_(index), generation_(generation), serial_(serial), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int l) {
  if (l == layer_) return;
  layer_ = l;
  // Which stay reports are kept depends on the partner's layer.
  world_->reportFiltersChanged(*this);
}

void GameObject::setLayer(std::string_view name) { setLayer(layers::index(name)); }

void GameObject::setTag(const std::string& t) {
  // Most calls set the tag an object already has: no need to intern it again.
  if (tag_.name() != t) setTag(Tag(t));
}

// The new tag is in place before the world hears of it, so the old one has to be passed along.
void GameObject::setTag(Tag t) {
  if (t == tag_) return;
  const Tag old = tag_;
  tag_ = t;
  world_->retag(*this, old);
}

// One inactive object on the way up is enough to make this one inactive, whatever its own flag
// says.
bool GameObject::computeActive() const {
  activeInHierarchy_ = true;
  for (const GameObject* o = this; o; o = o->parent())
    if (!o->active_) {
      activeInHierarchy_ = false;
      break;
    }
  known_ |= kActive;
  return activeInHierarchy_;
}

void GameObject::setActive(bool on) {
  if (active_ == on) return;
  active_ = on;
  // Forgets the kept answers before the world is called, so that whatever it reads is already up
  // to date.
  activeChanged();
  if (on) {
    world_->objectActivated(*this);
    world_->objectShown(*this);
  }
}

// The dirty flag lets an object report once: further changes add nothing while it is still up.
void GameObject::physicsChanged() {
  if (!hasCollider_ || physicsDirty_) return;
  physicsDirty_ = true;
  world_->physicsChanged(*this);
}

void GameObject::transformChanged() {
  // All three go together, because turning or scaling a parent also moves its children.
  known_ &= static_cast<std::uint8_t>(~(kPosition | kRotation | kScale));
  physicsChanged();
  for (const auto& child : children_)
    if (GameObject* k = child.get()) k->transformChanged();
}

void GameObject::activeChanged() {
  known_ &= static_cast<std::uint8_t>(~kActive);
  physicsChanged();
  for (const auto& child : children_)
    if (GameObject* k = child.get()) k->activeChanged();
}

// Scale, then rotation, then offset, repeated at each parent. With scale (2,1), rotation 180 and
// position (5,0), local (1,0) becomes (2,0), (-2,0) and then (3,0).
Vec2 GameObject::localToWorld(Vec2 local) const {
  Vec2 p{local.x * localScale_.x, local.y * localScale_.y};
  p = rotate(p, localRotation_) + localPosition_;
  if (GameObject* up = parent()) return up->localToWorld(p);
  return p;
}

Vec2 GameObject::cachePosition() const {
  worldPosition_ = computePosition();
  known_ |= kPosition;
  return worldPosition_;
}

Vec2 GameObject::computePosition() const {
  if (GameObject* up = parent()) return up->localToWorld(localPosition_);
  return localPosition_;
}

void GameObject::setPosition(Vec2 p) {
  GameObject* up = parent();
  if (!up) {
    localPosition_ = p;
  } else {
    // Invert the parent's transform.
    Vec2 rel = rotate(p - up->position(), -up->rotation());
    Vec2 s = up->lossyScale();
    // A parent at (10,0), unrotated and scaled by 2, turns world (14,6) into local (2,3). An axis
    // scaled to zero cannot be inverted and gets 0.
    localPosition_ = {s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0};
  }
  transformChanged();
}

float GameObject::rotation() const {
  if (!(known_ & kRotation)) {
    worldRotation_ = computeRotation();
    known_ |= kRotation;
  }
  return worldRotation_;
}

float GameObject::computeRotation() const {
  float r = localRotation_;
  for (GameObject* up = parent(); up; up = up->parent()) r += up->localRotation_;
  return r;
}

// Only the parent's share is taken off: 90 under a parent at 30 stores 60. Angles are not wrapped
// to a single turn.
void GameObject::setRotation(float deg) {
  GameObject* up = parent();
  localRotation_ = up ? deg - up->rotation() : deg;
  transformChanged();
}

Vec2 GameObject::lossyScale() const {
  if (!(known_ & kScale)) {
    worldScale_ = computeScale();
    known_ |= kScale;
  }
  return worldScale_;
}

Vec2 GameObject::computeScale() const {
  Vec2 s = localScale_;
  for (GameObject* up = parent(); up; up = up->parent())
    s = {s.x * up->localScale_.x, s.y * up->localScale_.y};
  return s;
}

void GameObject::setParent(GameObject* p, bool keepWorld) {
  if (p == parent()) return;
  // Read while the old parent is still linked; after the switch these would give the new place.
  // The scale is not saved, so the world size follows the new parent even with keepWorld.
  const Vec2 pos = position();
  const float rot = rotation();
  if (GameObject* old = parent()) {
    auto& kids = old->children_;
    ObjectRef me(this);
    kids.erase(std::remove(kids.begin(), kids.end(), me), kids.end());
  }
  parent_ = ObjectRef(p);
  if (p) p->children_.push_back(ObjectRef(this));
  transformChanged();
  activeChanged();
  if (keepWorld) {
    setPosition(pos);
    setRotation(rot);
  }
}

// Siblings may share a name: for "a/b", an "a" without a "b" below it is passed over and the next
// "a" is tried.
GameObject* GameObject::findChild(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const auto& c : children_) {
    GameObject* o = c.get();
    if (!o || o->name_ != head) continue;
    if (slash == std::string_view::npos) return o;
    if (GameObject* deeper = o->findChild(path.substr(slash + 1))) return deeper;
  }
  return nullptr;
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
  for (GameObject* up = parent(); up; up = up->parent())
    if (up == &ancestor) return true;
  return false;
}

void GameObject::attach(std::unique_ptr<Component> c, std::uint8_t hooks, std::uint32_t kind) {
  c->owner_ = this;
  // The slot is the index the component is about to get, so it must be taken before the push;
  // `kinds_` grows in step with `components_`.
  c->slot_ = static_cast<std::uint32_t>(components_.size());
  c->hooks_ = hooks;
  c->kind_ = kind;
  hooks_ |= hooks;
  Component& ref = *c;
  if (hooks & Component::kTrigger) triggerSlots_.push_back(static_cast<std::uint32_t>(components_.size()));
  components_.push_back(std::move(c));
  kinds_.push_back(kind);
  world_->componentsMoved(*this);
  // A kept "none" may be wrong now that there is one more component, so every kept answer is
  // dropped.
  for (auto& known : lookups_) known = LookupCache{};
  if (!sprite_) sprite_ = detail::componentAs<Sprite>(&ref, kind);
  world_->registerComponent(ref);
}

// --- Component

World& Component::world() const { return owner_->world(); }

void Component::hearStaysOnlyFrom(int layer) {
  // Layer 3 gives the mask 8; a layer out of range leaves no bit set.
  stayLayers_ = layer >= 0 && layer < layers::kMaxLayers ? std::uint32_t{1} << layer : 0;
  owner_->filtersStays_ = true;
  owner_->world().reportFiltersChanged(*owner_);
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  owner_->physicsChanged();
  // The physics hears of both directions, this call only of switching on.
  if (on) owner_->world().componentStateChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

// --- the per-type component index

namespace detail {
std::atomic<std::uint8_t> kindIs[kMaxKinds * kMaxQueries];

std::uint32_t newKind() {
  static std::atomic<std::uint32_t> next{1};  // 0 stays "no kind"
  return next.fetch_add(1);
}

// Counts from 0, since the lookup cache marks an empty place with `kNone` instead. A query's place
// there is its number modulo 8, so queries 3 and 11 displace each other.
std::uint32_t newQuery() {
  static std::atomic<std::uint32_t> next{0};
  return next.fetch_add(1);
}
}  // namespace detail

// --- handles

namespace detail {
void describe(const GameObject& object, const HandleTable*& table, std::uint32_t& index,
              std::uint32_t& generation) {
  table = &object.world().handles();
  index = object.index();
  generation = object.generation();
}

void describe(const Component& component, const HandleTable*& table, std::uint32_t& index,
              std::uint32_t& generation, std::uint32_t& slot) {
  describe(component.gameObject(), table, index, generation);
  slot = component.slot();
}
}  // namespace detail

}  // namespace engine
