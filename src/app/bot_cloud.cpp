// The reference player against the monsters that get past a lane's shooters without eating through
// them: the catfish, which swims under every unit and surfaces behind them at the player's end, the
// runner whose armour has dropped, and the galloping horse. On the night river levels they break the
// lanes that frogs hold: nothing but what stands in their way stops them in time.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/bot.h"
#include "battle/field.h"
#include "data/level_facts.h"

namespace app {

namespace {
int cellOf(int lane, int column) { return lane * field::kColumns + column; }
// A catfish comes up at the edge of the bird zone, right against a unit in this column, and works its
// way back along the lane from there.
constexpr int kSurfaceColumn = 2;
// Faster than this towards the player's end is a rush: a runner without its armour, a horse in its
// gallop.
constexpr float kRush = 0.6f;
// A unit put in a rushing monster's way goes at least this far in front of it: it is in place before
// the monster gets there.
constexpr float kAheadOfRush = 0.8f;

bool named(const engine::ObjectRef& o, std::string_view name) {
  const engine::GameObject* g = o.get();
  return g && g->name() == name;
}
}  // namespace

bool Bot::longNight() const {
  const LevelFacts& facts = levels::nearest(level_);
  return night_ && facts.group == LevelGroup::Cloud && (facts.difficulty == Difficulty::Hard || facts.boss());
}

// Whether the lane's surfacing cell holds what takes a catfish as it comes up: a snake (it swallows
// it) or an owl (it turns it).
bool Bot::catfishGuarded(int lane) const {
  for (const Kid& k : kidsOf(cellOf(lane, kSurfaceColumn)))
    if (k.present && !k.destroyed && k.unit && k.name.stopper) return true;
  return false;
}

// Whether a snake or an owl already stands in the monster's way.
bool Bot::stopperAhead(const Foe& f) const {
  for (int col = 0; col < field::kColumns && static_cast<float>(col) < f.x; ++col)
    for (const Kid& k : kidsOf(cellOf(f.lane, col)))
      if (k.present && !k.destroyed && k.unit && k.name.stopper) return true;
  return false;
}

// A catfish swimming in a lane: the snake (else the owl) waits for it where it will surface. Once
// catfish have come, every land lane gets its guard, the lanes with one swimming first; a free frog
// on the cell gives way to it.
bool Bot::catfishGuard() {
  std::vector<int> lanes;
  for (const Foe& f : foes_)
    if (f.swims && std::find(lanes.begin(), lanes.end(), f.lane) == lanes.end()) lanes.push_back(f.lane);
  if (seenCatfish_)
    for (int lane = 0; lane < field::kLanes; ++lane)
      if (!isWater(cellOf(lane, kSurfaceColumn)) &&
          std::find(lanes.begin(), lanes.end(), lane) == lanes.end())
        lanes.push_back(lane);
  for (int lane : lanes) {
    if (!laneOpen(lane) || catfishGuarded(lane)) continue;
    const int cell = cellOf(lane, kSurfaceColumn);
    bool ready = false;
    for (const char* card : {"Snake", "Owl"})
      for (const Card& c : deck_) {
        if (c.name != card || !this->ready(c)) continue;
        ready = true;
        if (placeCard(c, cell)) return true;
      }
    if (ready && makeRoom(lane, kSurfaceColumn, kSurfaceColumn)) return true;
  }
  return false;
}

// A rushing runner or horse, then a witch (turned, it turns what it summons) or a tank: the owl (else
// the snake) in the first free cell in its way, far enough ahead that it stands there when the
// monster comes.
bool Bot::stopRush() {
  auto rushing = [](const Foe& f) {
    return -f.vx >= kRush && (named(f.self, "runner") || named(f.self, "fast") || named(f.self, "horse"));
  };
  auto big = [](const Foe& f) { return named(f.self, "witch") || named(f.self, "tank"); };
  std::vector<const Foe*> order;
  for (const Foe& f : foes_)
    if (!f.flies && rushing(f)) order.push_back(&f);
  for (const Foe& f : foes_)
    if (!f.flies && !rushing(f) && big(f) && f.x < field::kColumns - 1) order.push_back(&f);
  for (const Foe* p : order) {
    const Foe& f = *p;
    if (stopperAhead(f)) continue;
    const int from = static_cast<int>(std::floor(f.x - kAheadOfRush));
    for (int col = std::min(from, field::kColumns - 1); col >= 0; --col)
      for (const char* card : {"Owl", "Snake"})
        for (const Card& c : deck_)
          if (c.name == card && placeCard(c, cellOf(f.lane, col))) return true;
  }
  return false;
}

}  // namespace app
