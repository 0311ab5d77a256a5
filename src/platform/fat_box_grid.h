#pragma once
// Internal: which fat boxes of the physics a box meets, found through a grid of unit squares. Each
// proxy's fat box is listed in the squares it covers (hashed into a fixed set of buckets), and a
// box that covers many squares (a lane-long trigger, a zone) is kept in a short list that every
// question looks through. Finding the boxes a small box meets then looks at a few dozen
// candidates instead of every proxy or a walk down a tree; fat boxes change far less often than
// they are asked about, so keeping the grid costs little. Answers are exact (Box2D's overlap test
// of two boxes) and each proxy is named once; their order is not defined.
//
// Each box is listed as a trigger or a solid, in separate lists. Two solids never make a pair, so
// a solid asks only about the triggers: in a crowd of solid movers the question no longer grows
// with how many movers stand around it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::detail {

// An upright box by its lowest and highest corners (what Box2D calls an AABB).
struct FatBox {
  float lowX = 0, lowY = 0, highX = 0, highY = 0;
  // Box2D's overlap test of two boxes, to the bit: touching edges meet.
  friend bool meets(const FatBox& a, const FatBox& b) {
    if (b.lowX - a.highX > 0 || b.lowY - a.highY > 0) return false;
    if (a.lowX - b.highX > 0 || a.lowY - b.highY > 0) return false;
    return true;
  }
};

class FatBoxGrid {
 public:
  FatBoxGrid();

  // Proxy ids are small non-negative numbers (Box2D's tree nodes), each listed at most once.
  void insert(std::int32_t proxy, const FatBox& fat, bool trigger);
  void remove(std::int32_t proxy);
  void move(std::int32_t proxy, const FatBox& fat) {
    const bool trigger = entries_[index(proxy)].trigger;
    remove(proxy);
    insert(proxy, fat, trigger);
  }
  // Lists the proxy again as a trigger or a solid (its box unchanged).
  void relist(std::int32_t proxy, bool trigger) {
    if (!contains(proxy) || entries_[index(proxy)].trigger == trigger) return;
    const FatBox fat = entries_[index(proxy)].fat;
    remove(proxy);
    insert(proxy, fat, trigger);
  }
  // Whether the proxy is listed as a trigger.
  bool trigger(std::int32_t proxy) const { return entries_[index(proxy)].trigger; }
  bool contains(std::int32_t proxy) const {
    return proxy >= 0 && static_cast<std::size_t>(proxy) < entries_.size() && entries_[index(proxy)].listed;
  }
  const FatBox& fat(std::int32_t proxy) const { return entries_[index(proxy)].fat; }
  std::size_t size() const { return listed_; }

  // Calls f(proxy) for every listed proxy whose fat box meets `box` (touching edges meet), once
  // each; only the triggers when `triggersOnly`.
  template <class F>
  void query(const FatBox& box, bool triggersOnly, F&& f) {
    const Range r = rangeOf(box);
    if (++stamp_ == 0) {
      // Once in four billion questions: no entry may keep a stamp that could pass for the new one.
      for (Entry& e : entries_) e.stamp = 0;
      stamp_ = 1;
    }
    if (r.wide) {
      for (std::size_t p = 0; p < entries_.size(); ++p)
        if (entries_[p].listed && (entries_[p].trigger || !triggersOnly) && meets(entries_[p].fat, box))
          f(static_cast<std::int32_t>(p));
      return;
    }
    auto offer = [&](std::int32_t p) {
      Entry& e = entries_[index(p)];
      if (e.stamp == stamp_) return;
      e.stamp = stamp_;
      if (meets(e.fat, box)) f(p);
    };
    const int kinds = triggersOnly ? 1 : 2;
    for (int y = r.y0; y <= r.y1; ++y)
      for (int x = r.x0; x <= r.x1; ++x) {
        const std::size_t b = bucketOf(x, y);
        for (int kind = 0; kind < kinds; ++kind)
          for (const Listing& l : buckets_[kind][b]) offer(l.proxy());
      }
    for (int kind = 0; kind < kinds; ++kind)
      for (const std::int32_t p : wide_[kind]) offer(p);
  }

 private:
  static constexpr int kBuckets = 1024;  // a power of two
  static constexpr int kWideCells = 12;  // a box over more squares than this goes to the wide list
  struct Range {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool wide = false;
  };
  struct Entry {
    FatBox fat{};
    Range range;
    std::uint32_t stamp = 0;
    std::uint32_t wideSlot = 0;
    bool listed = false;
    bool trigger = false;
  };
  // A box in one bucket: which proxy, and which of its squares put it there, in one word (the
  // square in the low four bits), so that a bucket is as small to walk as a list of proxies.
  struct Listing {
    std::uint32_t word;
    Listing(std::int32_t proxy, std::uint32_t square)
        : word(static_cast<std::uint32_t>(proxy) << 4 | square) {}
    std::int32_t proxy() const { return static_cast<std::int32_t>(word >> 4); }
    std::uint32_t square() const { return word & 15u; }
  };
  static_assert(kWideCells <= 16);
  // Lists by kind: 0 the triggers, 1 the solids.
  static int kindOf(bool trigger) { return trigger ? 0 : 1; }
  static std::size_t index(std::int32_t proxy) { return static_cast<std::size_t>(proxy); }
  static Range rangeOf(const FatBox& box);
  static std::size_t bucketOf(int x, int y) {
    const auto h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    return (h ^ (h >> 13)) & (kBuckets - 1);
  }
  void drop(std::vector<Listing>& list, std::uint32_t slot);

  std::vector<Entry> entries_;  // by proxy id
  // By proxy id: where the box stands in the bucket of each square it covers (row by row), so that
  // taking it out does not search a crowded bucket. Apart from the entries, which questions read.
  std::vector<std::array<std::uint32_t, kWideCells>> slots_;
  std::vector<std::vector<Listing>> buckets_[2];
  std::vector<std::int32_t> wide_[2];
  std::size_t listed_ = 0;
  std::uint32_t stamp_ = 0;
};

}  // namespace engine::detail
