// The reference player's decisions, and those of the land levels (1 to 16): a lane about to give
// way, the crowds, the gold makers, the shooters, the rain's puddles, a full field.
#include "app/bot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "app/bot_tuning.h"
#include "battle/field.h"

namespace app {

using namespace botrules;

// --- the decisions

// A lane about to give way: a bomb on its nearest monster, a flame down the lane, a one-shot unit
// or a blocker in front of it, or at least a shooter behind the monster's path.
bool Bot::emergency() {
  // A flyer passes every unit but those that aim up: the flock, or one of those behind it.
  // (On the water levels stopFlyers answers them first.)
  for (const Foe& f : foes_) {
    if (water_ || !f.flies || f.x > kFlyerX || !laneOpen(f.lane) || antiAir(f.lane, f.x)) continue;
    for (int cell = 0; cell < field::kCells; ++cell)
      if (placeFirst(Role::Flock, cell)) return true;
    for (const Card& c : deck_) {
      if (c.role != Role::Shooter || !hitsFlyers(c.name) || !ready(c)) continue;
      for (int col = 0; col < field::kColumns && static_cast<float>(col) + 1.0f < f.x; ++col)
        if (placeCard(c, cellOf(f.lane, col))) return true;
    }
  }
  for (int lane = 0; lane < field::kLanes; ++lane) {
    if (!laneOpen(lane)) continue;
    const float x = nearest(lane);
    // Close to the end, or past every shooter of the lane.
    if (x > kDangerX && (x > kUncoveredX || covered(lane))) continue;
    for (const Foe& f : foes_)
      if (f.lane == lane && !f.flies && f.x == x && bombOn(f)) return true;
    for (int col = 0; col < field::kColumns; ++col)
      if (placeFirst(Role::Flame, cellOf(lane, col))) return true;
    const int before = static_cast<int>(std::floor(x - 0.5f));
    if (before >= 0) {
      if (placeFirst(Role::Contact, cellOf(lane, before))) return true;
      if (placeFirst(Role::Freeze, cellOf(lane, before))) return true;
      if (placeFirst(Role::Blocker, cellOf(lane, before))) return true;
    }
    // At the player's end, with the cell ahead of it taken (or none left), a snake, an owl or the
    // ice block goes on the free cell the monster stands on: it takes the monster where it is.
    const int on = static_cast<int>(std::lround(x));
    if (x <= kDangerX && on != before && on >= 0 && on < field::kColumns) {
      if (placeFirst(Role::Contact, cellOf(lane, on))) return true;
      if (placeFirst(Role::Freeze, cellOf(lane, on))) return true;
    }
    for (int col = 0; col < field::kColumns && static_cast<float>(col) + 0.8f < x; ++col)
      if (placeFirst(Role::Shooter, cellOf(lane, col))) return true;
  }
  return false;
}

// Bombs where monsters crowd: the wizard where five or so stand together, the blaze on the most hit
// points, the flame down the lane with the most.
bool Bot::crowdBomb() {
  if (!water_) return landCrowdBomb();
  int bestCell = -1, bestBurst = 0, bestAll = 0;
  // Where the crowd is matters only with a bomb to throw at it.
  const bool bomb = readyCard(Role::Bomb) != nullptr;
  for (int cell = 0; bomb && cell < field::kCells; ++cell) {
    const engine::Vec2 at = field::cellCenter(cell);
    int burst = 0, all = 0, n = 0;
    for (const Foe& f : foes_) {
      const float dx = f.x - kFuseWalk - at.x, dy = field::laneY(f.lane) - at.y;
      if (dx * dx + dy * dy > kBurstReach * kBurstReach) continue;
      if (n++ < 5) burst += std::min(f.health, 25);
      all += f.health;
    }
    if (burst > bestBurst || (burst == bestBurst && all > bestAll)) {
      bestCell = cell, bestBurst = burst, bestAll = all;
    }
  }
  if (bestCell >= 0) {
    for (const Card& c : deck_) {
      if (c.role != Role::Bomb || !ready(c)) continue;
      const bool blaze = c.name == "Blaze";
      if ((blaze ? bestAll >= kBlazeWorth : bestBurst >= kBurstWorth) && placeCard(c, bestCell)) return true;
    }
  }
  int bestLane = -1, bestFlame = 0;
  for (int lane = 0; lane < field::kLanes; ++lane) {
    int flame = 0;
    for (const Foe& f : foes_)
      if (f.lane == lane && !f.flies) flame += std::min(f.health, 25);
    if (flame > bestFlame) bestLane = lane, bestFlame = flame;
  }
  if (bestLane >= 0 && bestFlame >= (longNight() && lastRound() ? kLastRoundFlameWorth : kFlameWorth))
    for (int col = 0; col < field::kColumns; ++col)
      if (placeFirst(Role::Flame, cellOf(bestLane, col))) return true;
  return false;
}

// The flock once a flyer is over the field: it kills every one it meets.
bool Bot::flock() {
  bool flyer = false;
  for (const Foe& f : foes_) flyer |= f.flies && f.x < field::kColumns - 1;
  if (!flyer) return false;
  for (int cell = 0; cell < field::kCells; ++cell)
    if (placeFirst(Role::Flock, cell)) return true;
  return false;
}

bool Bot::ringBells() {
  for (int cell = 0; cell < field::kCells; ++cell)
    if (placeFirst(Role::Bell, cell)) return true;
  return false;
}

// A raft where a water lane has monsters and no raft waits for a unit; the nearest to the back.
bool Bot::raft() {
  for (int lane = 0; lane < field::kLanes; ++lane) {
    if (!laneOpen(lane) || !isWater(cellOf(lane, 0))) continue;
    bool waiting = false;
    for (int col = 0; col < field::kColumns - 2 && !waiting; ++col) {
      const auto kids = kidsOf(cellOf(lane, col));
      waiting = kids.size() == 1 && kids[0].present && kids[0].raftLayer;
    }
    if (waiting || laneHealth(lane) == 0) continue;
    for (int col = 0; col < field::kColumns - 2; ++col)
      if (placeFirst(Role::Raft, cellOf(lane, col))) return true;
  }
  return false;
}

bool Bot::producer() {
  const int wanted = 8 + std::min(level_ / 3, 5);
  int standing = producers_;
  if (!water_) {
    standing = 0;
    for (int lane = 0; lane < field::kLanes; ++lane) standing += producersIn(lane);
  }
  if (standing >= wanted) return false;
  // A gold maker pays for itself in half a minute or so: not worth it in the last rounds.
  if (!water_ && nearTheEnd()) return false;
  // A lane whose monsters have nobody to shoot them comes first.
  for (int lane = 0; lane < field::kLanes; ++lane)
    if (laneOpen(lane) && laneHealth(lane) > 0 && shootersIn(lane) == 0) return false;
  static constexpr int kLaneOrder[] = {2, 1, 3, 0, 4};
  const Card* card = readyCard(Role::Producer);
  if (!card) {
    // Gold goes to the producer while one is wanted and none can be bought.
    for (const Card& c : deck_)
      if (c.role == Role::Producer && usable(c) && shown(c)) return true;
    return false;
  }
  for (int col = 0; col < kProducerColumns; ++col)
    for (int lane : kLaneOrder)
      if (!isWater(cellOf(lane, col)) && !guardCell(cellOf(lane, col)) &&
          (water_ || producersIn(lane) < kProducersPerLane) &&
          (water_ || nearest(lane) > static_cast<float>(col) + kProducerSafe) &&
          placeCard(*card, cellOf(lane, col)))
        return true;
  return false;
}

int Bot::producersIn(int lane) const { return laneValue(snapshot().producers, lane, 0); }

// A blocker in front of a lane's units when a monster comes near, so that the shooters behind it
// get their time.
bool Bot::blocker() {
  const float blockAt = water_ ? kBlockAt : kLandBlockAt;
  std::vector<std::pair<int, int>> lanes;  // (hit points in the lane, lane)
  for (int lane = 0; lane < field::kLanes; ++lane) {
    if (!laneOpen(lane)) continue;
    const int front = frontColumn(lane);
    if (front < 0 || front >= field::kColumns - 1 || blockerAhead(lane)) continue;
    if (nearest(lane) - static_cast<float>(front) > blockAt || shootersIn(lane) == 0) continue;
    // On the water a monster that has come up behind the front (a catfish surfacing at the back)
    // never meets a blocker there.
    if (water_ && nearest(lane) < static_cast<float>(front)) continue;
    lanes.emplace_back(water_ ? 0 : laneHealth(lane), lane);
  }
  // On land the lane with the most coming first: the next stone is 20 s away.
  stableSort(lanes.begin(), lanes.end(), [](auto a, auto b) { return a.first > b.first; });
  for (auto [hp, lane] : lanes) {
    const int front = frontColumn(lane);
    if (placeFirst(Role::Blocker, cellOf(lane, front + 1))) return true;
    // On a long night the snake and the owl are kept for what gets past the shooters.
    if (!longNight() && placeFirst(Role::Contact, cellOf(lane, front + 1))) return true;
  }
  return false;
}

// Shooters go to the lane whose monsters outweigh its shooters the most, and fill it from the back.
// The card is the best one that is ready, by how much it does for its gold (the free spitters
// first); once the lanes are manned, gold for a bomb is kept back for the crowds.
bool Bot::shooter() {
  static constexpr int kLaneOrder[] = {2, 1, 3, 0, 4};
  static constexpr std::string_view kRank[] = {"Frog",   "Duck",     "Snake3",   "FourHands", "Banana",
                                               "Double", "Mushroom", "Foot",     "Golden",    "Giraffe",
                                               "Twins",  "Ice",      "Hedgehog", "Silver",    "Monkey"};
  auto rank = [this](const std::string& name) {
    if (water_) return waterRank(name);
    for (std::size_t k = 0; k < std::size(kRank); ++k)
      if (name == kRank[k]) return static_cast<int>(k);
    return static_cast<int>(std::size(kRank));
  };
  int manned = 0;
  for (int lane = 0; lane < field::kLanes; ++lane) manned += shootersIn(lane);
  int reserve = 0;
  if (manned >= 6)
    for (const Card& c : deck_)
      if ((c.role == Role::Bomb || c.role == Role::Flame) && usable(c) && shown(c))
        reserve = std::max(reserve, c.cost);
  // On the water the gold kept for the anti-air and for what stops a rush is kept here too; a free
  // shooter takes none of it.
  if (water_) reserve = std::max({reserve, airReserve(), stopperReserve()});
  const Card* card = richShooter(reserve);
  if (!card)
    for (const Card& c : deck_) {
      if (c.role != Role::Shooter || !ready(c) ||
          ((!water_ || c.cost > 0) && gold_ - static_cast<float>(c.cost) < static_cast<float>(reserve)))
        continue;
      if (!card || rank(c.name) < rank(card->name)) card = &c;
    }
  if (!card) return false;
  int bestLane = -1, bestScore = std::numeric_limits<int>::min();
  for (int lane : kLaneOrder) {
    if (!laneOpen(lane)) continue;
    if (backCell(*card, lane) < 0) continue;
    const int score = laneHealth(lane, hitsFlyers(card->name)) - kHitPointsPerShooter * shootersIn(lane);
    if (score > bestScore) bestScore = score, bestLane = lane;
  }
  if (bestLane < 0) return false;
  const int cell = backCell(*card, bestLane);
  return cell >= 0 && placeCard(*card, cell);
}

float Bot::richGold() const { return night_ ? kRichNightGold : kRichGold; }

// With gold to spare on land, the cells are worth more than the gold: the shooter that does the most
// in one cell, whatever it costs.
const Bot::Card* Bot::richShooter(int reserve) const {
  if (water_ || gold_ < richGold() + static_cast<float>(reserve)) return nullptr;
  static constexpr std::string_view kByFirepower[] = {"Double", "Ice", "Mushroom", "Monkey", "Frog"};
  for (std::string_view name : kByFirepower)
    for (const Card& c : deck_)
      if (c.name == name && ready(c)) return &c;
  return nullptr;
}

// The first cell from the back of the lane where the card fits and can still hit the lane's
// nearest monster (a shooter ahead of it cannot); -1 for none.
int Bot::backCell(const Card& card, int lane) const {
  float x = nearest(lane);
  if (!water_) x = farthest(lane);
  for (int col = 0; col < field::kColumns - 2; ++col) {
    if (static_cast<float>(col) + 0.8f > x) return -1;
    if (fits(card, cellOf(lane, col))) return cellOf(lane, col);
  }
  return -1;
}

bool Bot::hitsFlyers(const std::string& card) {
  using namespace std::literals;
  return card == "Giraffe"sv || card == "Golden"sv || card == "Silver"sv || card == "Foot"sv;
}

// A puddle lets a monster out among the units once the final wave comes: emptied, unless it lies so
// far up the lane that its monster comes out in front of nearly everything anyway.
bool Bot::bucket() {
  constexpr int kBucketColumns = 7;
  for (int col = 0; col < kBucketColumns; ++col)
    for (int lane = 0; lane < field::kLanes; ++lane)
      if (placeFirst(Role::Bucket, cellOf(lane, col))) return true;
  return false;
}

// A mine well ahead in a lane that has monsters far off: it has armed by the time they come.
bool Bot::mine() {
  for (int lane = 0; lane < field::kLanes; ++lane) {
    if (!laneOpen(lane) || laneHealth(lane) == 0 || nearest(lane) < field::kColumns - 1) continue;
    if (placeFirst(Role::Mine, cellOf(lane, field::kColumns - 3))) return true;
  }
  return false;
}

// --- rain on land

// The round bar under the field: the puddles let their monsters out once it is full.
bool Bot::nearTheEnd() const {
  return sight_ && sight_->maxRound > 0 && sight_->round >= sight_->maxRound - kGuardRounds;
}

int Bot::puddleColumn(int lane) const { return laneValue(snapshot().puddle, lane, field::kColumns); }

// The two cells right behind a lane's nearest puddle: its monster comes out behind whatever stands in
// front of it, so shooters (and a stone, where there is one) wait there for it, not gold makers.
// With a bucket in the deck the puddles behind the line are emptied instead, and the cells are
// better spent on gold makers and shooters from the first rounds on.
bool Bot::guardCell(int cell) const {
  if (hasBucket()) return false;
  const int p = puddleColumn(laneOf(cell)), col = field::columnOfCell(cell);
  return col < p && col >= p - kGuards;
}

bool Bot::hasBucket() const {
  for (const Card& c : deck_)
    if (c.role == Role::Bucket) return true;
  return false;
}

bool Bot::guardPuddles() {
  if (!nearTheEnd() || hasBucket()) return false;
  for (int lane = 0; lane < field::kLanes; ++lane) {
    const int p = puddleColumn(lane);
    if (!laneOpen(lane) || p >= field::kColumns) continue;
    int shooters = 0;
    for (int col = 0; col < p; ++col)
      for (const Kid& k : kidsOf(cellOf(lane, col)))
        shooters += k.present && k.unit && k.name.role == Role::Shooter;
    if (shooters >= kGuards) continue;
    // The stone right behind the puddle once a shooter stands behind it; shooters from the back.
    if (shooters > 0 && p >= 2 && placeFirst(Role::Blocker, cellOf(lane, p - 1))) return true;
    for (int col = std::max(0, p - kGuards); col < p; ++col)
      if (placeFirst(Role::Shooter, cellOf(lane, col))) return true;
  }
  return false;
}

// --- crowds on land

// The bomb whose blast, from a free cell, takes the most: the wizard where its five bursts find
// enough, the blaze where it finds more than a burst would take.
bool Bot::landCrowdBomb() {
  const Card* chosen = nullptr;
  int chosenCell = -1, chosenWorth = 0;
  for (const Card& c : deck_) {
    if (c.role != Role::Bomb || !ready(c)) continue;
    int worth = 0;
    const int cell = bombCell(c, nullptr, &worth);
    if (cell < 0 || worth < (c.name == "Blaze" ? kLandBlazeWorth : kLandBurstWorth)) continue;
    if (!chosen || worth > chosenWorth) chosen = &c, chosenCell = cell, chosenWorth = worth;
  }
  return chosen && placeCard(*chosen, chosenCell);
}

// A witch keeps four monsters around herself for as long as she lives: a bomb on her takes her
// and what she has called at once, before the calling fills two or three lanes.
bool Bot::witchBomb() {
  const Card* chosen = nullptr;
  int chosenCell = -1, chosenWorth = 0;
  for (const Foe& f : foes_) {
    if (!f.witch || f.x > kWitchBombX) continue;
    for (const Card& c : deck_) {
      if (c.role != Role::Bomb || !ready(c)) continue;
      int worth = 0;
      const int cell = bombCell(c, &f, &worth);
      if (cell < 0 || worth < kWitchBombWorth) continue;
      if (!chosen || worth > chosenWorth) chosen = &c, chosenCell = cell, chosenWorth = worth;
    }
  }
  return chosen && placeCard(*chosen, chosenCell);
}

// --- a full field on land

// With gold to spare and no cell left, a free frog at the back makes room for the best shooter in
// the deck: the removal tool takes it, and the next look puts the shooter in its place.
bool Bot::upgrade() {
  if (water_) return false;
  if (upgradeCell_ >= 0) {
    const int cell = upgradeCell_;
    bool empty = cell >= 0 && cell < field::kCells && snapshot().cells[static_cast<std::size_t>(cell)].exists;
    for (const Kid& k : kidsOf(cell))
      if (k.present && !k.destroyed) empty = false;
    if (!empty) {
      upgradeCell_ = -1;
      return false;
    }
    const Card* best = richShooter(0);
    if (!best) return false;  // wait for it to come off its cool-down
    upgradeCell_ = -1;
    return placeCard(*best, cell);
  }
  const Card* best = richShooter(0);
  if (!best || best->name == "Frog" || gold_ < richGold() + static_cast<float>(best->cost)) return false;
  if (!sight_ || !sight_->toolUsable) return false;
  static constexpr int kLaneOrder[] = {2, 1, 3, 0, 4};
  for (int col = 0; col < field::kColumns - 2; ++col)
    for (int lane : kLaneOrder) {
      const int cell = cellOf(lane, col);
      const auto kids = kidsOf(cell);
      if (!snapshot().cells[static_cast<std::size_t>(cell)].exists || !laneOpen(lane) || kids.size() != 1)
        continue;
      const Kid& o = kids[0];
      if (!o.present || o.destroyed || !o.name.frog || nearest(lane) < static_cast<float>(col) + 2) continue;
      if (!removeAt(cell)) return false;
      upgradeCell_ = cell;
      return true;
    }
  return false;
}

}  // namespace app
