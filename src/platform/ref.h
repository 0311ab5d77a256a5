#pragma once
// Generation-checked handles. A Ref names an object (or one component of it) by slot index and
// generation; once the object is gone the slot's generation moves on and the Ref reads as none.
// Objects marked for destruction still resolve until the flush at the end of the step or frame.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;
class Component;

namespace detail {
// What handles read, kept by the world as objects come and go and components join them: per slot
// the object, its components and the slot's generation. Reading it needs no call into the world,
// so a handle's check costs a few loads.
struct HandleSlot {
  GameObject* object = nullptr;
  const std::unique_ptr<Component>* components = nullptr;
  std::uint32_t componentCount = 0;
  std::uint32_t generation = 1;
};
using HandleTable = std::vector<HandleSlot>;

void describe(const GameObject& object, const HandleTable*& table, std::uint32_t& index,
              std::uint32_t& generation);
void describe(const Component& component, const HandleTable*& table, std::uint32_t& index,
              std::uint32_t& generation, std::uint32_t& slot);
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
      detail::describe(*p, table_, index_, generation_);
    } else {
      detail::describe(*static_cast<const Component*>(p), table_, index_, generation_, slot_);
    }
  }

  T* get() const {
    if (!table_ || index_ >= table_->size()) return nullptr;
    const detail::HandleSlot& s = (*table_)[index_];
    if (s.generation != generation_) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
      return s.object;
    } else {
      if (slot_ >= s.componentCount) return nullptr;
      return static_cast<T*>(s.components[slot_].get());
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
    return table_ == o.table_ && index_ == o.index_ && generation_ == o.generation_ && slot_ == o.slot_;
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
  const detail::HandleTable* table_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
  std::uint32_t slot_ = kNoSlot;
};

using ObjectRef = Ref<GameObject>;

}  // namespace engine
