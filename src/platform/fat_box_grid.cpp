#include "platform/fat_box_grid.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {
// Squares far out are folded onto the edge of this range: still right (a candidate is always
// tested), only slower, and never an overflow.
constexpr float kFarthest = 1 << 20;

int squareOf(float v) { return static_cast<int>(std::floor(std::clamp(v, -kFarthest, kFarthest))); }
}  // namespace

FatBoxGrid::FatBoxGrid() {
  for (auto& kind : buckets_) kind.resize(kBuckets);
}

FatBoxGrid::Range FatBoxGrid::rangeOf(const FatBox& box) {
  Range r;
  // A box with a NaN in it is never missed: it goes to the wide list.
  if (!(box.lowX <= box.highX) || !(box.lowY <= box.highY)) {
    r.wide = true;
    return r;
  }
  r.x0 = squareOf(box.lowX);
  r.x1 = squareOf(box.highX);
  r.y0 = squareOf(box.lowY);
  r.y1 = squareOf(box.highY);
  const long long squares =
      (static_cast<long long>(r.x1) - r.x0 + 1) * (static_cast<long long>(r.y1) - r.y0 + 1);
  r.wide = squares > kWideCells;
  return r;
}

void FatBoxGrid::drop(std::vector<Listing>& list, std::uint32_t slot) {
  const Listing last = list.back();
  list[slot] = last;
  slots_[index(last.proxy())][last.square()] = slot;
  list.pop_back();
}

void FatBoxGrid::insert(std::int32_t proxy, const FatBox& fat, bool trigger) {
  if (index(proxy) >= entries_.size()) {
    entries_.resize(index(proxy) + 1);
    slots_.resize(entries_.size());
  }
  Entry& e = entries_[index(proxy)];
  e.fat = fat;
  e.range = rangeOf(fat);
  e.listed = true;
  e.trigger = trigger;
  ++listed_;
  const int kind = kindOf(trigger);
  if (e.range.wide) {
    e.wideSlot = static_cast<std::uint32_t>(wide_[kind].size());
    wide_[kind].push_back(proxy);
    return;
  }
  // A box over two squares of one bucket is listed there twice, and taken out twice.
  std::uint32_t square = 0;
  for (int y = e.range.y0; y <= e.range.y1; ++y)
    for (int x = e.range.x0; x <= e.range.x1; ++x, ++square) {
      auto& list = buckets_[kind][bucketOf(x, y)];
      slots_[index(proxy)][square] = static_cast<std::uint32_t>(list.size());
      list.emplace_back(proxy, square);
    }
}

void FatBoxGrid::remove(std::int32_t proxy) {
  if (!contains(proxy)) return;
  Entry& e = entries_[index(proxy)];
  e.listed = false;
  --listed_;
  const int kind = kindOf(e.trigger);
  if (e.range.wide) {
    auto& wide = wide_[kind];
    const std::int32_t last = wide.back();
    wide[e.wideSlot] = last;
    entries_[index(last)].wideSlot = e.wideSlot;
    wide.pop_back();
    return;
  }
  std::uint32_t square = 0;
  for (int y = e.range.y0; y <= e.range.y1; ++y)
    for (int x = e.range.x0; x <= e.range.x1; ++x, ++square)
      drop(buckets_[kind][bucketOf(x, y)], slots_[index(proxy)][square]);
}

}  // namespace engine::detail
