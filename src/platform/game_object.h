#pragma once
// Scene objects: name, tag, one physics layer, an active flag, a transform in a parent-child tree,
// and components. Owned by their world; gameplay code keeps ObjectRef / Ref<T> handles, never the
// pointers these accessors return.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/tag.h"
#include "platform/template.h"

namespace engine {

class World;
class Sprite;
struct PhysicsBody;

class GameObject {
 public:
  GameObject(World& world, std::uint32_t index, std::uint32_t generation, std::uint64_t serial,
             std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  World& world() const { return *world_; }
  ObjectRef ref() { return ObjectRef(this); }
  std::uint32_t index() const { return index_; }
  std::uint32_t generation() const { return generation_; }
  // Creation order across the whole run: the order in which objects are ticked and reports sorted.
  std::uint64_t serial() const { return serial_; }

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_.name(); }
  Tag tagId() const { return tag_; }
  void setTag(const std::string& t);
  void setTag(Tag t);
  bool compareTag(std::string_view t) const { return tag_.name() == t; }
  bool compareTag(Tag t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int l);
  void setLayer(std::string_view name);
  bool onLayer(int l) const { return layer_ == l; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const {
    if (known_ & kActive) return activeInHierarchy_;
    return computeActive();
  }
  void setActive(bool on);
  // Marked for destruction: still found until the flush.
  bool isDestroyed() const { return destroyed_; }

  // The template this object was instantiated from (none for hand-built objects).
  const TemplateRef& sourceTemplate() const { return template_; }

  // Transform. Rotation is about z, in degrees; a negative x scale mirrors.
  Vec2 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec2 p) {
    localPosition_ = p;
    transformChanged();
  }
  void setLocalRotation(float deg) {
    localRotation_ = deg;
    transformChanged();
  }
  Vec2 localScale() const { return localScale_; }
  void setLocalScale(Vec2 s) {
    localScale_ = s;
    transformChanged();
  }
  Vec2 position() const {
    if (known_ & kPosition) return worldPosition_;
    return cachePosition();
  }
  void setPosition(Vec2 world);
  void translate(Vec2 delta) { setPosition(position() + delta); }
  float rotation() const;
  void setRotation(float worldDeg);
  Vec2 lossyScale() const;
  Vec2 localToWorld(Vec2 local) const;

  GameObject* parent() const { return parent_.get(); }
  // Re-parents; keeps the world position unless keepWorld is false. A null parent makes a root.
  void setParent(GameObject* parent, bool keepWorld = true);
  const std::vector<ObjectRef>& children() const { return children_; }
  // Child by name, or a path "a/b" through descendants; inactive children included.
  GameObject* findChild(std::string_view path) const;
  bool isChildOf(const GameObject& ancestor) const;

  template <class T, class... Args>
  T& addComponent(Args&&... args);
  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  // Self first, then descendants depth-first.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Physics;
  friend class Collider;
  friend class Component;
  void attach(std::unique_ptr<Component> c, std::uint8_t hooks, std::uint32_t kind);
  // The world values (position, rotation, scale, active in hierarchy) are worked out through the
  // parents when first asked and kept until this object or one above it changes; these forget
  // them for the object and everything below it.
  void transformChanged();
  void activeChanged();
  // Something the physics reads off this object's colliders changed (transform, activity, an
  // enabled flag, a creation, a removal mark, a shape): the next sync looks at them again.
  void physicsChanged();
  Vec2 computePosition() const;
  // The slow paths of activeInHierarchy() and position(): work the value out and keep it.
  bool computeActive() const;
  Vec2 cachePosition() const;
  float computeRotation() const;
  Vec2 computeScale() const;
  // Self first, then descendants depth-first, while f(component) says to go on; false once one said
  // to stop (the walk ends there).
  template <class T, class F>
  bool visit(bool includeInactive, F&& f) const;

  World* world_;
  std::uint32_t index_;
  std::uint32_t generation_;
  std::uint64_t serial_;
  std::string name_;
  Tag tag_;
  bool filtersStays_ = false;  // a component hears stay reports from one layer only
  std::uint8_t hooks_ = 0;     // every hook of every component, for skipping objects nobody listens on
  enum Known : std::uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kActive = 8 };
  mutable std::uint8_t known_ = 0;
  bool hasCollider_ = false;
  bool physicsDirty_ = false;
  mutable bool activeInHierarchy_ = true;
  mutable float worldRotation_ = 0;
  mutable Vec2 worldPosition_;
  mutable Vec2 worldScale_;
  int layer_ = 0;
  bool active_ = true;
  bool destroyed_ = false;
  bool leaving_ = false;  // being removed by the flush now
  bool keep_ = false;
  TemplateRef template_;
  Vec2 localPosition_;
  float localRotation_ = 0;
  Vec2 localScale_{1, 1};
  ObjectRef parent_;
  std::vector<ObjectRef> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::uint32_t> kinds_;  // the components' kinds, side by side for quick lookups
  std::vector<Collider*> colliders_;  // its colliders, in the order they were added (the physics reads it)
  std::vector<std::uint32_t> triggerSlots_;  // the slots of its components that take any trigger report
  struct LookupCache {
    static constexpr std::uint32_t kNone = 0xffffffffu;
    std::uint32_t query = kNone;
    std::uint32_t slot = kNone;
  };
  static constexpr std::size_t kLookups = 8;
  mutable LookupCache lookups_[kLookups];
  Sprite* sprite_ = nullptr;  // the first of its components that is a Sprite
  std::unique_ptr<PhysicsBody> body_;
};

namespace detail {
template <class T>
constexpr std::uint8_t hooksOf() {
  std::uint8_t h = 0;
  if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) h |= Component::kFixed;
  if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) h |= Component::kFrame;
  if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(Collider&)>)
    h |= Component::kTrigger | Component::kTriggerEnter;
  if constexpr (!std::is_same_v<decltype(&T::onTriggerStay), void (Component::*)(Collider&)>)
    h |= Component::kTrigger | Component::kTriggerStay;
  if constexpr (!std::is_same_v<decltype(&T::onTriggerExit), void (Component::*)(Collider&)>)
    h |= Component::kTrigger | Component::kTriggerExit;
  if constexpr (!std::is_same_v<decltype(&T::onPointerDown), void (Component::*)()>) h |= Component::kPointer;
  return h;
}
}  // namespace detail

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *c;
  attach(std::move(c), detail::hooksOf<T>(), detail::kindOf<T>());
  return ref;
}

template <class T>
T* GameObject::getComponent() const {
  // The picture is asked for more than anything else (by what looks at the field and what draws
  // it): it is kept at hand. Components are only ever added, so the first picture stays the first.
  if constexpr (std::is_same_v<T, Sprite>) {
    return sprite_;
  } else {
    // The answer to the last questions asked of this object, kept until a component is added.
    const std::uint32_t q = detail::queryOf<T>();
    LookupCache& known = lookups_[q % kLookups];
    if (known.query == q) {
      if (known.slot == LookupCache::kNone) return nullptr;
      return detail::componentAs<T>(components_[known.slot].get(), kinds_[known.slot]);
    }
    known.query = q;
    known.slot = LookupCache::kNone;
    for (std::size_t i = 0; i < kinds_.size(); ++i)
      if (auto* p = detail::componentAs<T>(components_[i].get(), kinds_[i])) {
        known.slot = static_cast<std::uint32_t>(i);
        return p;
      }
    return nullptr;
  }
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
  std::vector<T*> out;
  for (std::size_t i = 0; i < kinds_.size(); ++i)
    if (auto* p = detail::componentAs<T>(components_[i].get(), kinds_[i])) out.push_back(p);
  return out;
}

template <class T, class F>
bool GameObject::visit(bool includeInactive, F&& f) const {
  if (!includeInactive && !active_) return true;
  for (std::size_t i = 0; i < kinds_.size(); ++i)
    if (auto* p = detail::componentAs<T>(components_[i].get(), kinds_[i])) {
      if (!f(p)) return false;
    }
  for (const auto& child : children_)
    if (GameObject* o = child.get(); o && !o->visit<T>(includeInactive, f)) return false;
  return true;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  // The first one met ends the walk.
  T* found = nullptr;
  visit<T>(includeInactive, [&](T* p) {
    found = p;
    return false;
  });
  return found;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  visit<T>(includeInactive, [&](T* p) {
    out.push_back(p);
    return true;
  });
  return out;
}

template <class T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}

template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
  return owner_->getComponentInChildren<T>(includeInactive);
}

}  // namespace engine
