#pragma once
// The thin base of every behaviour. It holds lifecycle only: hit points, lanes and tags live in the
// components that need them.
//
// Hooks, all optional (only components that override a hook are scheduled for it):
//  - onCreate: once, after the code that instantiated the object has returned and before the
//    object's first fixed step or frame, so fields set right after instantiation are seen. In a scene
//    being opened, every object is built first and then creations run in build order.
//  - fixedUpdate: every fixed step (0.02 s of game time) while enabled and the object is active.
//    Objects created during a step are first ticked in the next one.
//  - update: every rendered frame while enabled and active.
//  - onTriggerEnter / Stay / Exit: overlap reports with the other collider, delivered after the
//    physics of a step; they reach disabled components too (sleeping units rely on that).
//  - onPointerDown: a press on one of this object's colliders (topmost under the pointer).
#include <atomic>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "platform/layers.h"
#include "platform/ref.h"

namespace engine {

class GameObject;
class World;
class Collider;
class Random;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual void onCreate() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerStay(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onPointerDown() {}

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled and on an active object.
  bool isActiveAndEnabled() const;

  GameObject& gameObject() const { return *owner_; }
  World& world() const;
  // Asked on nearly every step of every script: defined inline in world.h.
  // Game time of the current fixed step, in seconds.
  inline float now() const;
  inline Random& random() const;

  template <class T>
  T* getComponent() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;

  // This component's onTriggerStay has nothing to do with colliders on any other layer than
  // `layer`: the physics then leaves those reports out. Only a saving; the handler must still
  // ignore other layers itself, since a report may reach the object for its other components.
  void hearStaysOnlyFrom(int layer);
  bool hearsStaysFrom(int layer) const {
    return layer >= 0 && layer < layers::kMaxLayers && ((stayLayers_ >> layer) & 1u);
  }

  std::uint32_t slot() const { return slot_; }
  bool created() const { return created_; }
  bool hasHook(std::uint8_t hook) const { return hooks_ & hook; }
  // The concrete type this component was added as (see detail::kindOf).
  std::uint32_t kind() const { return kind_; }

  // Which hooks a component type overrides, worked out at compile time by addComponent. kTrigger is
  // set for any of the three reports; the three bits after it say which ones.
  enum Hook : std::uint8_t {
    kFixed = 1,
    kFrame = 2,
    kTrigger = 4,
    kPointer = 8,
    kTriggerEnter = 16,
    kTriggerStay = 32,
    kTriggerExit = 64
  };

 private:
  friend class GameObject;
  friend class World;
  friend class Physics;
  GameObject* owner_ = nullptr;  // the owner outlives its components
  std::uint32_t slot_ = 0;
  std::uint32_t kind_ = 0;
  std::uint8_t hooks_ = 0;
  std::uint32_t stayLayers_ = ~std::uint32_t{0};  // bit n: stay reports from layer n are heard
  bool enabled_ = true;
  bool created_ = false;
  bool queued_ = false;
};

// The per-type component index. Every concrete component type gets a small "kind" when it is first
// added; every type asked for by getComponent<T> gets a small "query" id. Whether a kind is a T is
// worked out once (by a dynamic_cast on the first component of that kind met) and kept in a table,
// so lookups cost a table read per component instead of a dynamic_cast. The table is shared by
// every world of the process; its entries only ever go from "not known" to a fixed answer.
namespace detail {

constexpr std::uint32_t kMaxKinds = 1024;
constexpr std::uint32_t kMaxQueries = 512;
enum : std::uint8_t { kUnknown = 0, kIsNot = 1, kIs = 2 };

std::uint32_t newKind();
std::uint32_t newQuery();
// Answers of kind k to query q, at [q * kMaxKinds + k]: one query's answers for every kind lie
// together, so a lookup over an object's components stays within a few cache lines.
extern std::atomic<std::uint8_t> kindIs[kMaxKinds * kMaxQueries];

template <class T>
std::uint32_t kindOf() {
  static const std::uint32_t k = newKind();
  return k;
}

template <class T>
std::uint32_t queryOf() {
  static const std::uint32_t q = newQuery();
  return q;
}

// The first meeting of a kind and a query: a dynamic_cast settles it for good.
template <class T>
[[gnu::noinline]] T* componentAsFirstTime(Component* c, std::atomic<std::uint8_t>& answer) {
  T* p = dynamic_cast<T*>(c);
  answer.store(p ? kIs : kIsNot, std::memory_order_relaxed);
  return p;
}

// The component (of that kind) as a T, or null.
template <class T>
T* componentAs(Component* c, std::uint32_t k) {
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else {
    const std::uint32_t q = queryOf<T>();
    if (k == 0 || k >= kMaxKinds || q >= kMaxQueries) [[unlikely]]
      return dynamic_cast<T*>(c);
    std::atomic<std::uint8_t>& answer = kindIs[q * kMaxKinds + k];
    const std::uint8_t a = answer.load(std::memory_order_relaxed);
    if (a == kIsNot) return nullptr;
    if (a == kUnknown) [[unlikely]]
      return componentAsFirstTime<T>(c, answer);
    // A component type reaches its own bases by a plain cast; a marker base beside Component (a
    // cross cast) still needs the dynamic one, paid only when the answer is yes.
    if constexpr (requires { static_cast<T*>(c); }) {
      return static_cast<T*>(c);
    } else {
      return dynamic_cast<T*>(c);
    }
  }
}

template <class T>
T* componentAs(Component* c) {
  return componentAs<T>(c, c->kind());
}

}  // namespace detail

}  // namespace engine
