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
#include <cstdint>
#include <string_view>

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
  // Game time of the current fixed step, in seconds.
  float now() const;
  Random& random() const;

  template <class T>
  T* getComponent() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;

  std::uint32_t slot() const { return slot_; }
  bool created() const { return created_; }
  bool hasHook(std::uint8_t hook) const { return hooks_ & hook; }

  // Which hooks a component type overrides, worked out at compile time by addComponent.
  enum Hook : std::uint8_t { kFixed = 1, kFrame = 2, kTrigger = 4, kPointer = 8 };

 private:
  friend class GameObject;
  friend class World;
  friend class Physics;
  GameObject* owner_ = nullptr;  // the owner outlives its components
  std::uint32_t slot_ = 0;
  std::uint8_t hooks_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool queued_ = false;
};

}  // namespace engine
