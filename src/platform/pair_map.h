#pragma once
// Internal: a small hash map keyed by a pair of 64-bit numbers, for the pairs the physics keeps
// (contacts by their two proxies, touch counts by their two colliders). Open addressing with
// linear probing, so finding, adding and removing a pair neither allocates nor follows pointers
// once the table has grown to the battle's size. Nothing iterates it: its order never matters.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::detail {

template <class V>
class PairMap {
 public:
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

  V* find(std::uint64_t a, std::uint64_t b) {
    if (count_ == 0) return nullptr;
    for (std::size_t i = home(a, b);; i = (i + 1) & mask_) {
      Entry& e = table_[i];
      if (!e.used) return nullptr;
      if (e.a == a && e.b == b) return &e.value;
    }
  }
  bool contains(std::uint64_t a, std::uint64_t b) { return find(a, b) != nullptr; }

  // The value of the pair, made as V{} when the pair is new.
  V& get(std::uint64_t a, std::uint64_t b) {
    if ((count_ + 1) * 4 > table_.size() * 3) grow();
    for (std::size_t i = home(a, b);; i = (i + 1) & mask_) {
      Entry& e = table_[i];
      if (!e.used) {
        e = Entry{a, b, V{}, true};
        ++count_;
        return e.value;
      }
      if (e.a == a && e.b == b) return e.value;
    }
  }

  // Removes the pair; whether it was there.
  bool erase(std::uint64_t a, std::uint64_t b) {
    if (count_ == 0) return false;
    std::size_t i = home(a, b);
    for (;; i = (i + 1) & mask_) {
      const Entry& e = table_[i];
      if (!e.used) return false;
      if (e.a == a && e.b == b) break;
    }
    // Later entries of the same run move back into the hole, so no search stops short of them.
    for (std::size_t j = (i + 1) & mask_;; j = (j + 1) & mask_) {
      Entry& next = table_[j];
      if (!next.used) break;
      const std::size_t want = home(next.a, next.b);
      // `next` may fill the hole at i unless its home lies cyclically within (i, j].
      const bool stays = i <= j ? (want > i && want <= j) : (want > i || want <= j);
      if (stays) continue;
      table_[i] = next;
      i = j;
    }
    table_[i].used = false;
    --count_;
    return true;
  }

 private:
  struct Entry {
    std::uint64_t a = 0, b = 0;
    V value{};
    bool used = false;
  };
  std::size_t home(std::uint64_t a, std::uint64_t b) const {
    // splitmix64's finalizer over both halves.
    std::uint64_t z = a * 0x9e3779b97f4a7c15ull ^ (b + 0x632be59bd9b4e019ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<std::size_t>(z ^ (z >> 31)) & mask_;
  }
  void grow() {
    std::vector<Entry> old;
    old.swap(table_);
    table_.assign(old.empty() ? 64 : old.size() * 2, Entry{});
    mask_ = table_.size() - 1;
    count_ = 0;
    for (const Entry& e : old)
      if (e.used) get(e.a, e.b) = e.value;
  }

  std::vector<Entry> table_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
};

}  // namespace engine::detail
