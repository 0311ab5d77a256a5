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
// How fast a runner without its armour rushes, about.
constexpr float kRushSpeed = 0.75f;
// Lanes 0 to 2 are land, 3 and 4 water.
constexpr int kLandLanes = 3;
// Gold beyond a shooter's price from which a mouse gives way to it in the last round.
constexpr float kStandGold = 150;
// Gold from which the mice give way already in the rounds before the last.
constexpr float kStandEarlyGold = 400;
// Fireflies go under the clouds that begin this near the player's end: one further up the lanes is
// eaten by the first monster that walks there, and what it hides comes out in time to be seen.
constexpr float kFireflyReach = 3.0f;
// A firefly under a cloud further up goes behind the monsters that have walked past its cell, with
// none this near coming after them.
constexpr float kBehindClear = 4.0f;
// A cloud that covers again this soon after it was lit: the monsters ate its firefly.
constexpr double kJustEaten = 5.0;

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

// Whether `o` walks into what stands in `f`'s way before `f` does: it walks the same lane ahead of
// it towards the player's end. One that walks the other way (a catfish that came up behind the
// shooters eats its way back up the lane) never meets it.
bool Bot::comesFirst(const Foe& o, const Foe& f) {
  return o.lane == f.lane && !o.flies && !o.swims && o.x < f.x && o.vx <= 0;
}

// Whether a snake or an owl already stands in the monster's way with nothing between: another
// monster that gets there first takes it, and a full snake takes nothing.
bool Bot::stopperAhead(const Foe& f) const {
  for (int col = static_cast<int>(std::min(std::ceil(f.x), float{field::kColumns})) - 1; col >= 0; --col) {
    for (const Kid& k : kidsOf(cellOf(f.lane, col)))
      if (k.present && !k.destroyed && k.unit && k.name.stopper && !k.full) return true;
    for (const Foe& o : foes_)
      if (&o != &f && comesFirst(o, f) && o.x > static_cast<float>(col)) return false;
  }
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

// On a long night, once catfish have come, the gold a snake (else an owl) costs is kept back from the
// shooters while a land lane has no guard where they surface: no gold falls, and a lane's shooters
// never stop one.
int Bot::stopperReserve() const {
  if (!longNight()) return 0;
  int cost = 0;
  for (const char* card : {"Snake", "Owl"})
    for (const Card& c : deck_)
      if (cost == 0 && c.name == card && usable(c) && shown(c)) cost = c.cost;
  if (cost == 0) return 0;
  // A horse that nothing stands in the way of gallops through any lane's shooters, and so does a
  // runner once its armour is shot off.
  for (const Foe& f : foes_)
    if (f.rusher() && !f.flies && !stopperAhead(f)) return cost;
  if (!seenCatfish_) return 0;
  for (int lane = 0; lane < kLandLanes; ++lane)
    if (laneOpen(lane) && !isWater(cellOf(lane, kSurfaceColumn)) && !catfishGuarded(lane)) return cost;
  return 0;
}

// A rushing runner or horse, then a witch (turned, it turns what it summons) or a tank: the owl (else
// the snake) in the first free cell in its way, far enough ahead that it stands there when the
// monster comes.
bool Bot::stopRush() {
  // A runner without its armour rushes as soon as nothing holds it: one eating a unit stands still.
  auto rushing = [](const Foe& f) {
    return f.rusher() && (-f.vx >= kRush || (f.kind != "horse" && f.dropped));
  };
  std::vector<const Foe*> order;
  for (const Foe& f : foes_)
    if (!f.flies && rushing(f)) order.push_back(&f);
  for (const char* big : {"witch", "tank"})
    for (const Foe& f : foes_)
      if (!f.flies && !rushing(f) && f.kind == big && f.x < field::kColumns - 1) order.push_back(&f);
  for (const Foe* p : order) {
    const Foe& f = *p;
    if (stopperAhead(f)) continue;
    const int from = static_cast<int>(std::floor(f.x - kAheadOfRush));
    for (int col = std::min(from, field::kColumns - 1); col >= 0; --col) {
      // Another monster between the cell and this one would take the owl first (a witch walks
      // behind the summons she keeps ahead of her).
      bool between = false;
      for (const Foe& o : foes_)
        between |= &o != &f && comesFirst(o, f) && o.x > static_cast<float>(col) - kAheadOfRush;
      if (between) break;
      for (const char* card : {"Owl", "Snake"})
        for (const Card& c : deck_)
          if (c.name == card && placeCard(c, cellOf(f.lane, col))) return true;
    }
    if (rushing(f) && makeWay(f)) return true;
  }
  return false;
}

// A witch on the field, seen or last seen walking into a cloud, else a rushing runner or horse that
// nothing stands in the way of (the snake and the owl are spent or cooling down): the ice block at
// the back of its lane, where nothing bites it before it goes off. Its ring of shots freezes the
// whole lane for 20 s, and a frozen witch summons nothing.
bool Bot::iceBlock() {
  const Card* ice = readyCard(Role::Freeze);
  if (!ice) return false;
  const Foe* target = nullptr;
  for (const Foe& f : foes_)
    if (f.witch && !f.flies && f.x < field::kColumns - 1 && (!target || f.x < target->x)) target = &f;
  if (!target)
    for (const Foe& f : foes_)
      if (f.rusher() && !f.flies && -f.vx >= kRush && !stopperAhead(f)) {
        target = &f;
        break;
      }
  if (!target) return false;
  for (int col = 0; col < field::kColumns && static_cast<float>(col) + 0.5f < target->x; ++col)
    if (placeCard(*ice, cellOf(target->lane, col))) return true;
  return false;
}

// No free cell in a rushing monster's way: the removal tool takes a free shooter or a gold maker
// there, far enough ahead of it that the owl or the snake stands in the cell before it arrives (the
// tool's two presses, a look, the card's two).
bool Bot::makeWay(const Foe& f) {
  bool stopper = false;
  for (const Card& c : deck_) stopper |= (c.name == "Owl" || c.name == "Snake") && ready(c);
  if (!stopper || !sight_ || !sight_->toolUsable) return false;
  const double hand = pace_.reaction + 4.0 / pace_.pressesPerSecond;
  const float speed = std::max(kRushSpeed, -f.vx);
  const int from = static_cast<int>(std::floor(f.x - kAheadOfRush - speed * static_cast<float>(hand)));
  for (int col = std::min(from, field::kColumns - 1); col >= 0; --col) {
    for (const Foe& o : foes_)
      if (&o != &f && comesFirst(o, f) && o.x > static_cast<float>(col) - kAheadOfRush) return false;
    if (freeUnitOn(cellOf(f.lane, col), true)) return removeAt(cellOf(f.lane, col));
  }
  return false;
}

// The last round of a long night: the gold the mice made has nowhere to go, and the lanes their
// cells would shoot along need it. In the land lane with the most monsters and no free cell
// behind them, the removal tool takes a mouse at the back, and the next look puts the strongest
// shooter the gold allows in its place.
bool Bot::lastStand() {
  // Before the last round too, once the gold piles up with the final waves near.
  if (!longNight() || !(lastRound() || (nearTheEnd() && gold_ >= kStandEarlyGold))) return false;
  auto strongest = [&]() -> const Card* {
    const Card* best = nullptr;
    for (const Card& c : deck_)
      if (c.role == Role::Shooter && ready(c) && (!best || firepower(c.name) > firepower(best->name)))
        best = &c;
    return best;
  };
  if (standCell_ >= 0) {
    const int cell = standCell_;
    bool empty = true;
    for (const Kid& k : kidsOf(cell)) empty &= !k.present || k.destroyed;
    if (!empty) {
      standCell_ = -1;
      return false;
    }
    const Card* best = strongest();
    if (!best) return true;  // the cell is kept for it while it cools down
    standCell_ = -1;
    return placeCard(*best, cell);
  }
  const Card* best = strongest();
  if (!best || gold_ < kStandGold + static_cast<float>(best->cost)) return false;
  if (!sight_ || !sight_->toolUsable) return false;
  int lane = -1;
  for (int l = 0; l < kLandLanes; ++l)
    if (laneOpen(l) && backCell(*best, l) < 0 && laneHealth(l) > 0 &&
        (lane < 0 || laneHealth(l) > laneHealth(lane)))
      lane = l;
  if (lane < 0) return false;
  for (int col = 0; col < field::kColumns && static_cast<float>(col) + 1 < nearest(lane); ++col) {
    const int cell = cellOf(lane, col);
    const auto kids = kidsOf(cell);
    if (kids.size() != 1 || !kids[0].present || kids[0].destroyed || kids[0].name.role != Role::Producer)
      continue;
    if (!removeAt(cell)) return false;
    standCell_ = cell;
    return true;
  }
  return false;
}

// The round bar is full: the last round has begun.
bool Bot::lastRound() const { return sight_ && sight_->maxRound > 0 && sight_->round >= sight_->maxRound; }

// Where the firefly under the cloud stood a moment ago (-1: none): the monsters at it have eaten it,
// and they eat the next one put there. `lit`: the cell of the firefly standing there now.
int Bot::justEaten(const SeenCloud& cloud, int lit) {
  auto it = std::find_if(litAt_.begin(), litAt_.end(), [&](const Lit& c) { return c.left == cloud.left; });
  if (lit >= 0) {
    if (it == litAt_.end()) it = litAt_.insert(litAt_.end(), Lit{cloud.left});
    it->t = sight_->t;
    it->cell = lit;
    return -1;
  }
  return it != litAt_.end() && sight_->t - it->t < kJustEaten ? it->cell : -1;
}

// A cloud hides what walks under it until a firefly stands there: one under each opaque cloud near
// the player's end (the middle one hides the lanes' fronts), in the cell under it furthest up the
// lane, which the shooters behind it guard and no catfish comes up against; on the water on a raft.
// A cloud a bird has cleared is left until it returns. What stood under the cloud when it covered
// may be gone by now: a cell that looks taken is tried all the same, and one that refused the card
// is left alone for a while.
bool Bot::fireflies() {
  if (!sight_ || sight_->clouds.empty() || byRole_[static_cast<std::size_t>(Role::Firefly)].empty())
    return false;
  const Card* firefly = readyCard(Role::Firefly);
  std::vector<const SeenCloud*>& order = cloudOrder_;
  order.clear();
  for (const SeenCloud& c : sight_->clouds) order.push_back(&c);
  stableSort(order.begin(), order.end(), [](auto* a, auto* b) { return a->left < b->left; });
  bool nearLit = true;  // every cloud near the player's end has its firefly (or is clear)
  for (const SeenCloud* cloud : order) {
    if (cloud->left > kFireflyReach) {
      if (nearLit && behindTheMonsters(*cloud, firefly)) return true;
      continue;
    }
    int lit = -1;
    std::vector<int>& under = underCloud_;
    under.clear();
    for (int cell = 0; cell < field::kCells; ++cell) {
      if (!cloud->covers(field::cellCenter(cell)) || !laneOpen(field::laneOfCell(cell))) continue;
      under.push_back(cell);
      for (const Kid& k : kidsOf(cell))
        if (k.name.firefly) lit = cell;
    }
    const int eaten = justEaten(*cloud, lit);
    nearLit &= lit >= 0 || !cloud->opaque;
    if (lit >= 0 || !cloud->opaque || !firefly) continue;
    stableSort(under.begin(), under.end(),
               [](int a, int b) { return field::columnOfCell(a) > field::columnOfCell(b); });
    // The last one just eaten: the monsters that ate it stand there still, and the next goes to
    // another free cell if there is one.
    if (eaten >= 0) {
      for (int cell : under)
        if (cell != eaten && placeCard(*firefly, cell)) return true;
    }
    for (int cell : under)
      if (placeCard(*firefly, cell)) return true;
    for (int cell : under)
      if (isWater(cell) && emptyCell(cell) && placeFirst(Role::Raft, cell)) return true;
    // One probe a while per cloud: each costs the hand two presses.
    if (std::any_of(under.begin(), under.end(), [&](int cell) { return refusedLately(cell); })) continue;
    for (int cell : under)
      if (!isWater(cell) && probeCard(*firefly, cell)) return true;
  }
  return false;
}

// A cloud further up the lanes hides the monsters that walk in under it (on the long nights the
// witches and the tanks of the last round), and a firefly there is eaten by the first that comes to
// its cell. So it goes behind them: in the cell furthest up the lane that a monster the player saw
// go under has walked past, with none coming after it yet. Only while the clouds near the player's
// end are lit: they come first. A flyer under the cloud eats nothing, and is shot where it comes out.
bool Bot::behindTheMonsters(const SeenCloud& cloud, const Card* firefly) {
  if (!firefly || !cloud.opaque) return false;
  bool hidden = false;
  for (const Foe& f : foes_)
    hidden |= !f.flies && f.seenAt < sight_->t && cloud.covers({f.x, field::laneY(f.lane)});
  if (!hidden) return false;
  for (int col = field::kColumns - 1; col >= 0; --col)
    for (int lane = 0; lane < field::kLanes; ++lane) {
      const int cell = cellOf(lane, col);
      if (!cloud.covers(field::cellCenter(cell)) || !laneOpen(lane)) continue;
      bool passed = false, coming = false;
      for (const Foe& f : foes_) {
        if (f.lane != lane || f.flies || f.swims) continue;
        if (f.x < static_cast<float>(col) - 0.5f) {
          passed = true;
        } else if (f.x < static_cast<float>(col) + kBehindClear) {
          coming = true;
        }
      }
      if (passed && !coming && placeCard(*firefly, cell)) return true;
    }
  return false;
}

}  // namespace app
