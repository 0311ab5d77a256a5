// The reference player on the water levels (17 to 40): the river, the clouds and the sea. The two
// lower lanes are water, where a unit stands only on a raft (or floats by itself), and from the
// clouds on flyers come, which pass every unit but those that aim up.
#include <algorithm>

#include "app/bot.h"
#include "battle/field.h"
#include "platform/layers.h"

namespace app {

namespace {
int cellOf(int lane, int column) { return lane * field::kColumns + column; }
// Units stand from the back up to here; the last columns are where the monsters come in.
constexpr int kLastColumn = field::kColumns - 3;
// A flyer this far in is over the field.
constexpr float kFlyerIn = field::kColumns - 1;
}  // namespace

bool Bot::decideWater() {
  return emergency() || crowdBomb() || waterFlock() || airDefence() || ringBells() || raft() ||
         waterProducer() || blocker() || bucket() || shooter() || mine();
}

// What the shooters are worth on the water levels, best first: the free ones, then by what a shot
// does for its gold (the lobber also reaches divers and flyers).
int Bot::waterRank(const std::string& name) {
  static const char* const kRank[] = {"Frog",    "Duck",  "Golden", "Monkey",    "Double",
                                      "Snake3",  "Twins", "Ice",    "Silver",    "Mushroom",
                                      "Giraffe", "Foot",  "Banana", "FourHands", "Hedgehog"};
  for (std::size_t k = 0; k < std::size(kRank); ++k)
    if (name == kRank[k]) return static_cast<int>(k);
  return static_cast<int>(std::size(kRank));
}

// Gold makers fill the two back columns of the land lanes, the cheapest card first (at night the
// mouse costs half the hamster and soon makes as much); gold is kept for them until they stand.
bool Bot::waterProducer() {
  constexpr int kWanted = 2 * (field::kLanes - 2);
  int standing = 0;
  for (int cell = 0; cell < field::kCells; ++cell)
    if (const engine::GameObject* c = cellAt(cell))
      for (const auto& kid : c->children())
        if (const engine::GameObject* o = kid.get(); o && !o->isDestroyed() && isUnit(*o))
          standing += roleOf(o->name()) == Role::Producer;
  if (standing >= kWanted) return false;
  // A lane whose monsters have nobody to shoot them comes first.
  for (int lane = 0; lane < field::kLanes; ++lane)
    if (laneOpen(lane) && laneHealth(lane) > 0 && shootersIn(lane) == 0) return false;
  const Card* card = nullptr;
  bool owned = false;
  for (const Card& c : deck_) {
    if (c.role != Role::Producer || !usable(c) || !shown(c)) continue;
    owned = true;
    if (ready(c) && (!card || c.cost < card->cost)) card = &c;
  }
  if (!card) return owned;
  static constexpr int kLaneOrder[] = {2, 1, 0, 3, 4};
  for (int col = 0; col < 2; ++col)
    for (int lane : kLaneOrder)
      if (!isWater(cellOf(lane, col)) && placeCard(*card, cellOf(lane, col))) return true;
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
  std::stable_sort(std::begin(order), std::end(order), [&](int a, int b) { return flyerAt(a) < flyerAt(b); });
  const Card* card = nullptr;
  bool wanted = false;  // some anti-air card is in the deck and can be afforded in time
  for (const Card& c : deck_) {
    if (c.role != Role::Shooter || !hitsFlyers(c.name) || !usable(c) || !shown(c)) continue;
    wanted = true;
    if (ready(c) && (!card || c.cost < card->cost)) card = &c;
  }
  if (!wanted) return false;
  for (int lane : order) {
    if (!laneOpen(lane) || antiAir(lane, static_cast<float>(field::kColumns))) continue;
    const bool threatened = flyerAt(lane) < field::kColumns * 2.0f;
    // Gold is kept for it while a flyer is in a lane with nothing to shoot it.
    if (!card) return threatened;
    for (int col = 0; col <= kLastColumn; ++col)
      if (placeCard(*card, cellOf(lane, col))) return true;
    for (int col = 0; col <= kLastColumn; ++col) {
      const engine::GameObject* c = cellAt(cellOf(lane, col));
      if (c && isWater(cellOf(lane, col)) && c->children().empty() &&
          placeFirst(Role::Raft, cellOf(lane, col)))
        return true;
    }
    if (makeRoom(lane)) return true;
    if (threatened) return true;
  }
  return false;
}

// The removal tool on the lane's free unit nearest the back (a frog, a duck), so that a better one
// can stand there.
bool Bot::makeRoom(int lane) {
  Button_tap* bar = bar_.get();
  if (!bar || !bar->trumpetButton) return false;
  for (int col = 0; col <= kLastColumn; ++col) {
    const engine::GameObject* c = cellAt(cellOf(lane, col));
    if (!c) continue;
    bool free = false;
    for (const auto& kid : c->children())
      if (const engine::GameObject* o = kid.get(); o && !o->isDestroyed() && o->compareTag("Player"))
        free |= o->name() == "Frog" || o->name() == "Duck";
    if (!free) continue;
    if (!bar->trumpetButton->press()) return false;
    world_.pointerDown(field::cellCenter(cellOf(lane, col)));
    if (bar->trumpet) bar->trumpetButton->press();  // nothing taken: disarmed again
    return true;
  }
  return false;
}

}  // namespace app
