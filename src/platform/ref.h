#pragma once
// Generation-checked handles. A Ref names an object (or one component of it) by slot index and
// generation; once the object is gone the slot's generation moves on and the Ref reads as none.
// Objects marked for destruction still resolve until the flush at the end of the step or frame.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

class World;
class GameObject;
class Component;

namespace detail {
GameObject* resolveObject(const World* world, std::uint32_t index, std::uint32_t generation);
Component* resolveComponent(const World* world, std::uint32_t index, std::uint32_t generation,
                            std::uint32_t slot);
void describe(const GameObject& object, World*& world, std::uint32_t& index, std::uint32_t& generation);
void describe(const Component& component, World*& world, std::uint32_t& index, std::uint32_t& generation,
              std::uint32_t& slot);
}  // namespace detail

template <class T>
class Ref {
 public:
  static constexpr std::uint32_t kNoSlot = 0xffffffffu;

  Ref() = default;
  Ref(std::nullptr_t) {}
  // Implicit from a live object or component so that `Ref<Sprite> s = getComponent<Sprite>();` reads
  // naturally; a null pointer gives none.
  Ref(T* p) {
    if (!p) return;
    if constexpr (std::is_same_v<T, GameObject>) {
      detail::describe(*p, world_, index_, generation_);
    } else {
      detail::describe(*static_cast<const Component*>(p), world_, index_, generation_, slot_);
    }
  }

  T* get() const {
    if (!world_) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
      return detail::resolveObject(world_, index_, generation_);
    } else {
      return static_cast<T*>(detail::resolveComponent(world_, index_, generation_, slot_));
    }
  }
  T* operator->() const {
    T* p = get();
    assert(p && "dereferencing a Ref that reads as none");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const {
    return world_ == o.world_ && index_ == o.index_ && generation_ == o.generation_ && slot_ == o.slot_;
  }
  void reset() { *this = Ref(); }

  // A Ref of another component type on the same slot, checked: none when the component is not a U.
  template <class U>
  Ref<U> as() const {
    if constexpr (std::is_same_v<U, GameObject>) {
      return Ref<U>();
    } else {
      T* p = get();
      return Ref<U>(p ? dynamic_cast<U*>(p) : nullptr);
    }
  }

 private:
  World* world_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
  std::uint32_t slot_ = kNoSlot;
};

using ObjectRef = Ref<GameObject>;

}  // namespace engine
