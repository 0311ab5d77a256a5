// The physics' own indexes must answer exactly as a plain search would, however entries come, move
// and go: the grid of fat boxes against a scan of every box, the pair map against std::map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "platform/fat_box_grid.h"
#include "platform/pair_map.h"
#include "platform/random.h"

using engine::detail::FatBox;
using engine::detail::FatBoxGrid;
using engine::detail::PairMap;

namespace {

// Boxes like a battle's: small ones over the field, a few lane-long or huge ones, some far out.
FatBox randomBox(engine::Random& r) {
  const float x = r.range(-3.0f, 14.0f), y = r.range(-2.0f, 7.0f);
  float w = r.range(0.05f, 1.4f), h = r.range(0.05f, 1.4f);
  switch (r.range(0, 12)) {
    case 0: w = r.range(8.0f, 14.0f); break;                          // a lane
    case 1: h = r.range(4.0f, 9.0f); break;                           // a column
    case 2: return {x * 1e6f, y * 1e6f, x * 1e6f + w, y * 1e6f + h};  // far out
    case 3: return {x, y, x, y};                                      // a point
    default: break;
  }
  return {x, y, x + w, y + h};
}

std::vector<std::int32_t> asked(FatBoxGrid& grid, const FatBox& box, bool triggersOnly = false) {
  std::vector<std::int32_t> out;
  grid.query(box, triggersOnly, [&](std::int32_t p) { out.push_back(p); });
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::int32_t> scanned(const std::map<std::int32_t, FatBox>& boxes, const FatBox& box) {
  std::vector<std::int32_t> out;
  for (const auto& [p, b] : boxes)
    if (meets(b, box)) out.push_back(p);
  return out;
}

// A proxy is a trigger when its id is odd, in the random rounds below.
bool triggerId(std::int32_t p) { return p % 2 != 0; }

TEST(FatBoxGrid, AnswersLikeAScanWhileBoxesComeMoveAndGo) {
  engine::Random r(5);
  FatBoxGrid grid;
  std::map<std::int32_t, FatBox> boxes;
  for (int round = 0; round < 3000; ++round) {
    const auto proxy = static_cast<std::int32_t>(r.range(0, 160));
    const bool listed = boxes.count(proxy) > 0;
    const int what = r.range(0, 3);
    if (!listed) {
      boxes[proxy] = randomBox(r);
      grid.insert(proxy, boxes[proxy], triggerId(proxy));
    } else if (what == 0) {
      boxes.erase(proxy);
      grid.remove(proxy);
    } else {
      // A small step (the same squares, or the next ones) or a jump anywhere.
      FatBox b = what == 1 ? boxes[proxy] : randomBox(r);
      const float dx = what == 1 ? r.range(-0.3f, 0.3f) : 0.0f;
      b.lowX += dx;
      b.highX += dx;
      boxes[proxy] = b;
      grid.move(proxy, b);
    }
    ASSERT_EQ(grid.size(), boxes.size());
    ASSERT_EQ(grid.contains(proxy), boxes.count(proxy) > 0);
    const FatBox q = randomBox(r);
    ASSERT_EQ(asked(grid, q), scanned(boxes, q)) << "round " << round;
    auto triggers = scanned(boxes, q);
    std::erase_if(triggers, [](std::int32_t p) { return !triggerId(p); });
    ASSERT_EQ(asked(grid, q, true), triggers) << "triggers only, round " << round;
    if (!boxes.empty()) {
      const auto& [p, b] = *boxes.begin();
      const auto mine = asked(grid, b);
      ASSERT_TRUE(std::binary_search(mine.begin(), mine.end(), p)) << "a box meets itself";
    }
  }
}

TEST(FatBoxGrid, TouchingEdgesMeetAndAGapOfOneStepDoesNot) {
  FatBoxGrid grid;
  grid.insert(3, {1, 1, 2, 2}, true);
  EXPECT_EQ(asked(grid, {2, 1.5f, 3, 1.6f}), std::vector<std::int32_t>{3}) << "edge to edge";
  EXPECT_EQ(asked(grid, {2, 2, 3, 3}), std::vector<std::int32_t>{3}) << "corner to corner";
  const float past = std::nextafter(2.0f, 3.0f);
  EXPECT_TRUE(asked(grid, {past, 1, 3, 2}).empty()) << "one float step apart";
  // A box with a NaN is kept (and asked about) without being lost or crashing.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  grid.insert(4, {nan, 0, 1, 1}, false);
  EXPECT_EQ(grid.size(), 2u);
  EXPECT_EQ(asked(grid, {nan, nan, nan, nan}),
            scanned({{3, {1, 1, 2, 2}}, {4, {nan, 0, 1, 1}}}, {nan, nan, nan, nan}));
  grid.remove(4);
  grid.remove(4);  // twice changes nothing
  EXPECT_EQ(grid.size(), 1u);
}

TEST(PairMap, AgreesWithAStdMapThroughGrowthAndRemovals) {
  engine::Random r(9);
  PairMap<int> map;
  std::map<std::pair<std::uint64_t, std::uint64_t>, int> model;
  for (int round = 0; round < 20000; ++round) {
    // Few distinct keys, so that runs of neighbours form and removals shift them.
    const auto a = static_cast<std::uint64_t>(r.range(0, 40)), b = static_cast<std::uint64_t>(r.range(0, 40));
    switch (r.range(0, 3)) {
      case 0: {
        const int add = r.range(1, 4);
        map.get(a, b) += add;
        model[{a, b}] += add;
        break;
      }
      case 1: ASSERT_EQ(map.erase(a, b), model.erase({a, b}) > 0); break;
      default: {
        const int* v = map.find(a, b);
        auto it = model.find({a, b});
        ASSERT_EQ(v != nullptr, it != model.end()) << a << "," << b;
        if (v) {
          ASSERT_EQ(*v, it->second);
        }
      }
    }
    ASSERT_EQ(map.size(), model.size());
  }
  for (const auto& [key, value] : model) {
    ASSERT_TRUE(map.contains(key.first, key.second));
    EXPECT_EQ(*map.find(key.first, key.second), value);
  }
}

}  // namespace
