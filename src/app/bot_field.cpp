// What the reference player makes of the field it sees: which cells a card fits, what stands in
// each lane, where a bomb would do the most.
#include "app/bot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "app/bot_tuning.h"
#include "battle/field.h"

namespace app {

using namespace botrules;

// --- the field

bool Bot::isWater(int cell) const {
  if (cell < 0 || cell >= field::kCells) return false;
  return snapshot().cells[static_cast<std::size_t>(cell)].water;
}

bool Bot::emptyCell(int cell) const {
  if (cell < 0 || cell >= field::kCells) return false;
  const CellView& v = snapshot().cells[static_cast<std::size_t>(cell)];
  return v.exists && v.count == 0;
}

bool Bot::fits(const Card& card, int cell) const {
  if (cell < 0 || cell >= field::kCells || !snapshot().cells[static_cast<std::size_t>(cell)].exists ||
      !laneOpen(laneOf(cell)))
    return false;
  // What stands there and stays: the first two of them, and how many.
  const Kid* first = nullptr;
  const Kid* second = nullptr;
  std::size_t kids = 0;
  bool sleeper = false;
  for (const Kid& k : kidsOf(cell)) {
    if (!k.present || k.destroyed) continue;
    if (kids == 0) {
      first = &k;
    } else if (kids == 1) {
      second = &k;
    }
    ++kids;
    sleeper |= k.asleep;
  }
  if (card.role == Role::Bell) return sleeper;
  if (card.role == Role::Bucket) return !isWater(cell) && kids == 1 && first->puddle;
  if (card.pedestal) return kids == 0;
  if (!isWater(cell)) {
    if (kids == 0) return !card.floats;
    if (card.wall && kids == 1 && first->unit) return true;
    return kids == 1 && (first->dead || first->wallLayer);
  }
  if (card.wall && kids == 2 && second->unit) return true;
  if (kids == 0) return card.floats;
  if (kids == 1 && first->raftLayer) return !card.notOnRafts;
  return false;
}

// The first level is fought in the middle lane only.
bool Bot::laneOpen(int lane) const { return level_ != 1 || lane == 2; }

int Bot::shootersIn(int lane) const { return laneValue(snapshot().awakeShooters, lane, 0); }

int Bot::frontColumn(int lane) const { return laneValue(snapshot().front, lane, -1); }

bool Bot::blockerAhead(int lane) const { return laneValue(snapshot().blockerAhead, lane, false); }

int Bot::laneHealth(int lane, bool flyers) const {
  return laneValue(flyers ? snapshot().healthAll : snapshot().health, lane, 0);
}

// Whether a unit that aims at flyers stands in the lane behind `x`.
bool Bot::antiAir(int lane, float x) const {
  for (int col = 0; col < field::kColumns && static_cast<float>(col) < x; ++col)
    for (const Kid& k : kidsOf(cellOf(lane, col)))
      if (k.present && k.unit && k.name.flyers) return true;
  return false;
}

// Whether a shooter of the lane stands behind its nearest monster, where it can hit it.
bool Bot::covered(int lane) const {
  const float x = nearest(lane);
  for (int col = 0; col < field::kColumns; ++col) {
    if (static_cast<float>(col) + 0.5f > x) break;
    for (const Kid& k : kidsOf(cellOf(lane, col)))
      if (k.present && k.unit && k.name.role == Role::Shooter) return true;
  }
  return false;
}

float Bot::fuseX(const Foe& f) { return f.x + std::min(0.0f, f.vx) * kFuse; }

bool Bot::inBlast(int cell, int lane, float x) {
  const int across = std::abs(laneOf(cell) - lane);
  const float reach = across == 0 ? kBlastSameLane : across == 1 ? kBlastNextLane : -1;
  return std::abs(x - field::cellCenter(cell).x) < reach;
}

int Bot::bombCell(const Card& card, const Foe* target, int* worth) const {
  // The wizard takes 25 from each of five; the blaze 50 a strike, ten strikes in all.
  const bool blaze = card.name == "Blaze";
  const int perMonster = blaze ? 50 : 25, most = blaze ? 10 : 5;
  int best = -1, bestWorth = 0;
  std::vector<int>& taken = taken_;
  const auto& foesIn = snapshot().foesIn;  // nothing below presses
  for (int cell = 0; cell < field::kCells; ++cell) {
    if (!laneOpen(laneOf(cell)) || (target && !inBlast(cell, target->lane, fuseX(*target)))) continue;
    taken.clear();
    // A blast reaches the lanes beside its own, no further; what it takes does not hang on the order.
    const int lane = laneOf(cell);
    for (int near = std::max(0, lane - 1); near <= std::min(field::kLanes - 1, lane + 1); ++near)
      for (const std::uint32_t i : foesIn[static_cast<std::size_t>(near)])
        if (const Foe& f = foes_[i]; !f.flies && inBlast(cell, f.lane, fuseX(f)))
          taken.push_back(std::min(f.health, perMonster));
    if (taken.size() > static_cast<std::size_t>(most)) {
      std::sort(taken.begin(), taken.end(), std::greater<>());
      taken.resize(static_cast<std::size_t>(most));
    }
    int sum = 0;
    for (int t : taken) sum += t;
    if (sum > bestWorth && fits(card, cell)) best = cell, bestWorth = sum;
  }
  if (worth) *worth = bestWorth;
  return best;
}

// A bomb that takes `target` with it, and as much else as it can: the blaze when the wizard's burst
// would leave the target standing.
bool Bot::bombOn(const Foe& target) {
  const Card* chosen = nullptr;
  int chosenCell = -1, chosenWorth = 0;
  bool chosenKills = false;
  for (const Card& c : deck_) {
    if (c.role != Role::Bomb || !ready(c)) continue;
    int worth = 0;
    const int cell = bombCell(c, &target, &worth);
    if (cell < 0) continue;
    const bool kills = target.health <= (c.name == "Blaze" ? 50 : 25);
    if (!chosen || (kills && !chosenKills) ||
        (kills == chosenKills && (kills ? c.cost < chosen->cost : worth > chosenWorth))) {
      chosen = &c, chosenCell = cell, chosenWorth = worth, chosenKills = kills;
    }
  }
  return chosen && placeCard(*chosen, chosenCell);
}

// The largest x of a lane's walking monsters on the field (1e9 for none): a shooter behind it still
// has work even when another has walked past.
float Bot::farthest(int lane) const {
  return laneValue(snapshot().farthest, lane, std::numeric_limits<float>::max());
}

float Bot::nearest(int lane) const {
  return laneValue(snapshot().nearest, lane, std::numeric_limits<float>::max());
}

}  // namespace app
