// The reference player on the water levels (17 to 40): the river, the clouds and the sea. The two
// lower lanes are water, where a unit stands only on a raft (or floats by itself), and from the
// clouds on flyers come, which pass every unit but those that aim up.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "app/bot.h"
#include "battle/field.h"
#include "platform/layers.h"

namespace app {

namespace {
int cellOf(int lane, int column) { return lane * field::kColumns + column; }
// Units stand from the back up to here; the last columns are where the monsters come in.
constexpr int kLastColumn = field::kColumns - 3;
// Lanes 0 to 2 are land, 3 and 4 water.
constexpr int kLandLanes = 3;
// An anti-air unit stands at most here: a flyer passes a unit further up before it is shot down.
constexpr int kAirColumn = 3;
// How long a lane's front unit holds a monster that has reached it, in seconds: a few bites.
constexpr float kHoldSeconds = 4.0f;
// Gold enough that the bot buys the strongest shooter rather than the cheapest.
constexpr float kRichGold = 300;
// A flyer this far in is over the field.
constexpr float kFlyerIn = field::kColumns - 1;
// How many gold makers stand before the lanes without a flyer get their anti-air.
constexpr int kAirAfterProducers = 2 * field::kLanes;
// A lane's nearest monster further up than this leaves time for a free shooter to cool down.
constexpr float kWaitFreeX = 5.0f;
}  // namespace

bool Bot::decideWater() {
  return behindTheLine() || stopRush() || stopFlyers() || emergency() || iceBlock() || fireflies() ||
         catfishGuard() || lastStand() || crowdBomb() || spareBomb() || waterFlock() || airDefence() ||
         ringBells() || raft() || waterProducer() || blocker() || bucket() || waterShooter() || shooter() ||
         mine();
}

// What the shooters are worth on the water levels, best first: the free ones, then by what a shot
// does for its gold (the lobber also reaches divers and flyers).
int Bot::waterRank(const std::string& name) {
  static constexpr std::string_view kRank[] = {
      "Frog", "Duck",   "Bunny",    "Golden",  "Monkey", "Double", "Snake3",    "Twins",
      "Ice",  "Silver", "Mushroom", "Giraffe", "Foot",   "Banana", "FourHands", "Hedgehog"};
  for (std::size_t k = 0; k < std::size(kRank); ++k)
    if (name == kRank[k]) return static_cast<int>(k);
  return static_cast<int>(std::size(kRank));
}

int Bot::standingProducers() const { return snapshot().standingProducers; }

// Gold makers fill the back columns, the land lanes first, the cheapest card first (at night the
// mouse costs half the hamster and soon makes as much); gold is kept for them until they stand.
bool Bot::waterProducer() {
  // On the long night levels of the clouds no gold falls for five minutes and more: the water lanes,
  // where only walkers and flyers come, take one more column of them. The land lanes keep theirs
  // to two, ahead of which a catfish comes up.
  const int landColumns = 2, waterColumns = longNight() ? 3 : 2;
  const int lanes = field::kLanes - kLandLanes;
  const int standing = standingProducers();
  if (standing >= landColumns * kLandLanes + waterColumns * lanes) return false;
  // A lane that cannot hold its monsters comes first.
  for (int lane = 0; lane < field::kLanes; ++lane)
    if (laneOpen(lane) && shortfall(lane) > 0) return false;
  const Card* card = nullptr;
  bool owned = false;
  for (const Card& c : deck_) {
    if (c.role != Role::Producer || !usable(c) || !shown(c)) continue;
    owned = true;
    if (ready(c) && (!card || c.cost < card->cost)) card = &c;
  }
  // The extra column leaves gold for a unit that aims up until every lane has one, even before the
  // first flyer: they come early on these levels, and the back of the water is where it stands.
  const bool extra = standing >= 2 * field::kLanes;
  if (extra && !(seenFlyer_ && airReserve() == 0)) {
    if (!card || gold_ - static_cast<float>(card->cost) < static_cast<float>(antiAirCost())) return false;
  }
  if (!card) return owned;
  if (gold_ - static_cast<float>(card->cost) < static_cast<float>(airReserve())) return false;
  static constexpr int kLaneOrder[] = {2, 1, 0, 3, 4};
  for (int col = 0; col < landColumns; ++col)
    for (int lane : kLaneOrder)
      if (!isWater(cellOf(lane, col)) && placeCard(*card, cellOf(lane, col))) return true;
  // Then on rafts at the back of the water lanes.
  for (int col = 0; col < waterColumns; ++col)
    for (int lane : kLaneOrder) {
      const int cell = cellOf(lane, col);
      if (!laneOpen(lane) || !isWater(cell)) continue;
      if (placeCard(*card, cell)) return true;
      if (emptyCell(cell) && placeFirst(Role::Raft, cell)) return true;
    }
  return false;
}

// Hit points a second that a unit's shots take, about (a shot's damage over the time between shots).
float Bot::firepower(const std::string& name) {
  struct Rate {
    std::string_view card;
    float perSecond;
  };
  static const Rate kRates[] = {
      {"Frog", 0.5f},   {"Duck", 0.5f},   {"Mushroom", 0.6f},  {"Monkey", 0.6f},
      {"Ice", 0.9f},    {"Bunny", 0.6f},  {"Giraffe", 0.6f},   {"Double", 1.0f},
      {"Golden", 0.7f}, {"Silver", 0.5f}, {"Foot", 1.0f},      {"Snake3", 0.6f},
      {"Twins", 1.2f},  {"Banana", 1.0f}, {"FourHands", 2.0f}, {"Hedgehog", 0.6f},
  };
  for (const Rate& r : kRates)
    if (name == r.card) return r.perSecond;
  return 0;
}

// The hit points of a lane's walking monsters that its shooters will not have taken by the time the
// nearest reaches the lane's front unit (monsters walk about 0.3 a second); 0 when the lane holds.
int Bot::shortfall(int lane) const {
  const float x = nearest(lane);
  if (x > field::kColumns * 2.0f) return 0;
  const float power = lanePower(lane);
  constexpr float kWalk = 0.3f;
  const float reach = std::max(0.0f, x - static_cast<float>(std::max(frontColumn(lane), 0)) - 0.5f);
  const float taken = power * (reach / kWalk + kHoldSeconds);
  return std::max(0, laneHealth(lane) - static_cast<int>(taken));
}

// What the awake shooters of a lane behind its nearest monster take a second.
float Bot::lanePower(int lane) const {
  if (lane < 0 || lane >= field::kLanes) return 0;
  const float x = nearest(lane);
  // The snapshot has the sums of the first columns: those behind the monster count.
  std::size_t behind = 0;
  while (behind < field::kColumns && static_cast<float>(behind) < x) ++behind;
  return snapshot().powerBefore[static_cast<std::size_t>(lane)][behind];
}

// Shooters where a lane falls shortest of holding its monsters, from the back of the lane (on a raft
// on the water, laid first); the best card gold allows, by what a shot does for its gold.
bool Bot::waterShooter() {
  const bool rich = gold_ >= kRichGold;
  int bestLane = -1, most = 0;
  for (int lane = 0; lane < field::kLanes; ++lane)
    if (laneOpen(lane) && shortfall(lane) > most) bestLane = lane, most = shortfall(lane);
  // Every lane holds: gold to spare goes to the lane with the least fire for the monsters in it.
  if (bestLane < 0 && rich) {
    float least = std::numeric_limits<float>::max();
    for (int lane = 0; lane < field::kLanes; ++lane) {
      if (!laneOpen(lane) || laneHealth(lane) == 0) continue;
      const float power = lanePower(lane) / static_cast<float>(laneHealth(lane));
      if (power < least) least = power, bestLane = lane;
    }
  }
  if (bestLane < 0) return false;
  // With gold to spare, the strongest; else the best for its gold.
  auto better = [&](const Card& a, const Card& b) {
    if (rich && firepower(a.name) != firepower(b.name)) return firepower(a.name) > firepower(b.name);
    return waterRank(a.name) < waterRank(b.name);
  };
  const Card* card = nullptr;
  const int reserve = std::max(airReserve(), stopperReserve());
  // By night no gold falls: while the lane's monsters are still far up it, a free shooter that is
  // cooling down is waited for rather than a dear one bought.
  bool waitFree = false;
  if (night_ && !rich && nearest(bestLane) > kWaitFreeX)
    for (const Card& c : deck_) waitFree |= c.role == Role::Shooter && c.cost == 0 && usable(c) && shown(c);
  for (const Card& c : deck_) {
    if (c.role != Role::Shooter || !ready(c)) continue;
    if (waitFree && c.cost > 0) continue;
    // The gold kept back is for what costs gold: a free shooter takes none of it.
    if (c.cost > 0 && gold_ - static_cast<float>(c.cost) < static_cast<float>(reserve)) continue;
    if (!card || better(c, *card)) card = &c;
  }
  if (!card) return false;
  if (const int cell = backCell(*card, bestLane); cell >= 0) return placeCard(*card, cell);
  const float x = nearest(bestLane);
  for (int col = 0; col <= kLastColumn && static_cast<float>(col) + 0.8f <= x; ++col) {
    const int cell = cellOf(bestLane, col);
    if (isWater(cell) && emptyCell(cell)) return placeFirst(Role::Raft, cell);
  }
  return false;
}

// With gold to spare the bombs need no crowd: the burst goes on the monsters that have reached a
// lane's units, wherever it finds the most of them (it reaches the cells around its own).
bool Bot::spareBomb() {
  if (gold_ < kRichGold) return false;
  const Card* bomb = readyCard(Role::Bomb);
  if (!bomb) return false;
  constexpr float kReach = 1.3f, kFuse = 0.4f;
  constexpr int kWorth = 20;
  int bestCell = -1, best = 0;
  for (int cell = 0; cell < field::kCells; ++cell) {
    if (!fits(*bomb, cell)) continue;
    const engine::Vec2 at = field::cellCenter(cell);
    int worth = 0, n = 0;
    for (const Foe& f : foes_) {
      if (f.flies || f.x > static_cast<float>(frontColumn(f.lane)) + 1.5f) continue;
      const float dx = f.x - kFuse - at.x, dy = field::laneY(f.lane) - at.y;
      if (dx * dx + dy * dy > kReach * kReach || n++ >= 5) continue;
      worth += std::min(f.health, 25);
    }
    if (worth > best) best = worth, bestCell = cell;
  }
  return best >= kWorth && placeCard(*bomb, bestCell);
}

// A monster that has come up behind the front of its lane (a catfish surfacing at the back, a
// witch's summons) is out of reach of every shooter ahead of it, and those behind it are few: a
// bomb on it, else the flame down the lane.
bool Bot::behindTheLine() {
  constexpr float kBack = 3.5f;  // the back of the lane, where the gold makers stand
  constexpr float kRush = 0.6f;  // faster than this is a rush
  for (int lane = 0; lane < field::kLanes; ++lane) {
    if (!laneOpen(lane)) continue;
    float x = nearest(lane);
    const int front = frontColumn(lane);
    // A runner whose armour is off, or a horse in its gallop, is at the back within seconds.
    float rushing = std::numeric_limits<float>::max();
    for (const Foe& f : foes_)
      if (f.lane == lane && !f.flies && !f.swims && -f.vx > kRush && f.x < kBack + 1)
        rushing = std::min(rushing, f.x);
    const bool behind = x <= kBack && front >= 0 && x <= static_cast<float>(front) - 0.5f;
    if (!behind && rushing > kBack + 1) continue;
    if (!behind) x = rushing - 1;  // where it will be when the fuse has burnt
    const int at = std::clamp(static_cast<int>(std::lround(x)), 0, field::kColumns - 1);
    for (int col : {at, at + 1, at - 1})
      if (col >= 0 && col < field::kColumns && placeFirst(Role::Bomb, cellOf(lane, col))) return true;
    for (int col = 0; col < field::kColumns; ++col)
      if (placeFirst(Role::Flame, cellOf(lane, col))) return true;
    // No room for the bomb: a free unit gives way to it.
    if (readyCard(Role::Bomb) && makeRoom(lane, std::max(0, at - 1), std::min(at + 1, kLastColumn)))
      return true;
  }
  return false;
}

// The flock once flyers are over two lanes that have nothing to aim at them: one that is alone is
// left to the lane's anti-air (or to the emergency), and the flock kept for the next crowd.
bool Bot::waterFlock() {
  int lanes = 0;
  for (int lane = 0; lane < field::kLanes; ++lane) {
    bool flyer = false;
    for (const Foe& f : foes_) flyer |= f.flies && f.lane == lane && f.x < kFlyerIn;
    lanes += flyer && !antiAir(lane, static_cast<float>(field::kColumns));
  }
  if (lanes < 2) return false;
  for (int cell = 0; cell < field::kCells; ++cell)
    if (placeFirst(Role::Flock, cell)) return true;
  return false;
}

// Once flyers come, every lane gets one unit that aims up, the lanes with a flyer in them first, at
// the back where it has the whole lane to shoot along. On the water it needs a raft under it; in a
// full lane the removal tool makes room (a free unit goes).
bool Bot::airDefence() {
  if (!seenFlyer_) return false;
  int order[field::kLanes];
  for (int lane = 0; lane < field::kLanes; ++lane) order[lane] = lane;
  auto flyerAt = [&](int lane) {
    float x = field::kColumns * 2.0f;
    for (const Foe& f : foes_)
      if (f.flies && f.lane == lane) x = std::min(x, f.x);
    return x;
  };
  stableSort(std::begin(order), std::end(order), [&](int a, int b) { return flyerAt(a) < flyerAt(b); });
  const Card* card = nullptr;    // the anti-air card that is ready now
  const Card* wanted = nullptr;  // the one the lanes want, ready or not
  // The giraffe when the deck has one: it aims at flyers before anything else, where the lobbers
  // aim at whatever is nearest.
  bool giraffe = false;
  for (const Card& c : deck_) giraffe |= c.name == "Giraffe" && usable(c) && shown(c);
  for (const Card& c : deck_) {
    if (c.role != Role::Shooter || !hitsFlyers(c.name) || !usable(c) || !shown(c)) continue;
    if (giraffe && c.name != "Giraffe") continue;
    if (!wanted || c.cost < wanted->cost) wanted = &c;
    if (ready(c) && (!card || c.cost < card->cost)) card = &c;
  }
  if (!wanted) return false;
  // What stops a galloping horse or a surfacing catfish comes first.
  if (card && gold_ - static_cast<float>(card->cost) < static_cast<float>(stopperReserve())) card = nullptr;
  for (int lane : order) {
    if (!laneOpen(lane) || aimsUp(lane, wanted->name)) continue;
    const bool threatened = flyerAt(lane) < field::kColumns * 2.0f;
    // Until the gold makers stand, only a lane with a flyer in it gets one (on a long night every lane
    // has one early: the flyers come before the gold makers have paid).
    if (!threatened && !longNight() && standingProducers() < kAirAfterProducers) continue;
    // Not right in front of a walking monster, which would bite it before it shot twice.
    const int last =
        static_cast<int>(std::min(static_cast<float>(kAirColumn), std::floor(nearest(lane) - 1.2f)));
    if (card)
      for (int col = 0; col <= last; ++col)
        if (placeCard(*card, cellOf(lane, col))) return true;
    // No cell for it at the back: a raft on the water (while the card cools down, too), else room
    // made on land.
    bool room = false;
    for (int col = 0; col <= last; ++col) room |= fits(*wanted, cellOf(lane, col));
    if (!room) {
      for (int col = 0; col <= last; ++col)
        if (isWater(cellOf(lane, col)) && emptyCell(cellOf(lane, col)) &&
            placeFirst(Role::Raft, cellOf(lane, col)))
          return true;
      // (Only with the card ready: a cell made while it cools down goes to the next frog.)
      if (card && last >= 0 && makeRoom(lane, 0, last)) return true;
    }
    // Gold is kept for it while a flyer is in a lane with nothing to shoot it.
    if (threatened) return true;
  }
  return false;
}

// Once flyers come, the gold a lane's anti-air costs is kept back while some lane has none, so
// that it can go in as soon as a flyer shows there.
int Bot::airReserve() const {
  if (!seenFlyer_ || !night_) return 0;
  const int cost = antiAirCost();
  if (cost == 0) return 0;
  for (int lane = 0; lane < field::kLanes; ++lane)
    if (laneOpen(lane) && !aimsUp(lane, std::string())) return cost;
  return 0;
}

// What the lanes' anti-air costs: the giraffe when the deck has one, else the cheapest unit that
// aims up; 0 for none.
int Bot::antiAirCost() const {
  bool giraffe = false;
  for (const Card& c : deck_) giraffe |= c.name == "Giraffe" && usable(c) && shown(c);
  int cost = 0;
  for (const Card& c : deck_)
    if (c.role == Role::Shooter && hitsFlyers(c.name) && usable(c) && shown(c) &&
        (!giraffe || c.name == "Giraffe"))
      cost = cost == 0 ? c.cost : std::min(cost, c.cost);
  return cost;
}

// Whether the lane has a unit that aims up: a giraffe when the deck has one, else any that hits
// flyers.
bool Bot::aimsUp(int lane, const std::string&) const {
  if (lane < 0 || lane >= field::kLanes) return false;
  const auto l = static_cast<std::size_t>(lane);
  return deckGiraffe_ ? snapshot().giraffeIn[l] : snapshot().antiAirIn[l];
}

// The removal tool on a free unit (a frog, a duck) between columns `from` and `to` of the lane, the
// one nearest the back, so that a better one can stand there.
bool Bot::makeRoom(int lane, int from, int to) {
  if (!sight_ || !sight_->toolUsable) return false;
  for (int col = from; col <= to; ++col) {
    bool free = false;
    for (const Kid& k : kidsOf(cellOf(lane, col)))
      if (k.present && !k.destroyed && k.player) free |= k.name.frog || k.name.duck;
    if (!free) continue;
    return removeAt(cellOf(lane, col));
  }
  return false;
}

}  // namespace app
