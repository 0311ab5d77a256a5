// The reference player against the flyers of the cloud and sea levels: a flyer bites nothing and
// flies past every unit but those that aim up, so what stops it is how long those behind it have to
// shoot before it has passed them, or the dove's flock.
#include <algorithm>
#include <vector>

#include "app/bot.h"
#include "app/bot_tuning.h"
#include "battle/field.h"

namespace app {

using namespace botrules;

namespace {
// A unit that aims up shoots its first shot 1.5 to 2 s after it stands, and winds up 0.4 s before.
constexpr double kFirstShot = 2.4;
// A flyer this far in is over the field.
constexpr float kFlyerOver = field::kColumns - 1;
}  // namespace

// What the lane's units that aim up take of the flyer before it has flown past the last of them.
float Bot::airDamage(const Foe& f) const {
  const float speed = std::max(kFlyerSpeed, -f.vx);
  float taken = 0;
  for (int col = 0; col < field::kColumns && static_cast<float>(col) + 0.5f < f.x; ++col)
    for (const Kid& k : kidsOf(cellOf(f.lane, col)))
      if (k.present && k.unit && k.name.flyers && !k.asleep)
        taken += k.name.firepower * (f.x - static_cast<float>(col) - 0.5f) / speed;
  return taken;
}

bool Bot::flyerStopped(const Foe& f) const { return airDamage(f) >= static_cast<float>(f.health); }

// What a unit of `card` put in `column` of the flyer's lane takes of it, when it stands there
// `delay` seconds from the look.
float Bot::newAirDamage(const Card& card, const Foe& f, int column, double delay) const {
  const float speed = std::max(kFlyerSpeed, -f.vx);
  const float shooting =
      (f.x - static_cast<float>(column) - 0.5f) / speed - static_cast<float>(delay + kFirstShot);
  return firepower(card.name) * std::max(0.0f, shooting);
}

// The unit the lanes want against flyers: the giraffe when the deck has one (it aims at flyers
// before anything else), else the cheapest that hits them.
const Bot::Card* Bot::airCard() const {
  const Card* wanted = nullptr;
  for (const Card& c : deck_) {
    if (c.role != Role::Shooter || !hitsFlyers(c.name) || !usable(c) || !shown(c)) continue;
    if (deckGiraffe_ && c.name != "Giraffe") continue;
    if (!wanted || c.cost < wanted->cost) wanted = &c;
  }
  return wanted;
}

// A unit that may make room: a free shooter, or (`mice`) a gold maker.
bool Bot::freeUnitOn(int cell, bool mice) const {
  const auto kids = kidsOf(cell);
  for (const Kid& k : kids)
    if (k.present && !k.destroyed && k.player)
      return k.name.frog || k.name.duck || (mice && k.name.role == Role::Producer);
  return false;
}

// Each flyer that the units aiming up in its lane would not shoot down in time, the nearest first:
// one more of them in the cell furthest back where it makes up the difference (on the water a raft
// first); else the flock, which takes every flyer on the field; else the removal tool makes that
// cell at the back, where a frog, a duck or a mouse stands.
bool Bot::stopFlyers() {
  if (!seenFlyer_) return false;
  std::vector<const Foe*> loose;
  for (const Foe& f : foes_)
    if (f.flies && laneOpen(f.lane) && f.x < kFlyerOver && !flyerStopped(f)) loose.push_back(&f);
  if (loose.empty()) return false;
  stableSort(loose.begin(), loose.end(), [](const Foe* a, const Foe* b) { return a->x < b->x; });
  const Card* air = airCard();
  const double press = 1.0 / pace_.pressesPerSecond;
  for (const Foe* f : loose) {
    const float missing = static_cast<float>(f->health) - airDamage(*f);
    auto helps = [&](int col, double delay) { return air && newAirDamage(*air, *f, col, delay) >= missing; };
    if (air && ready(*air))
      for (int col = 0; col < field::kColumns && helps(col, 2 * press); ++col)
        if (placeCard(*air, cellOf(f->lane, col))) return true;
    if (f->x <= kFlyerX || loose.size() >= 2)
      for (int cell = 0; cell < field::kCells; ++cell)
        if (placeFirst(Role::Flock, cell)) return true;
    if (!air || !ready(*air)) continue;
    // A raft first, then the unit on it: two more presses.
    for (int col = 0; col < field::kColumns && helps(col, 4 * press + pace_.reaction); ++col) {
      const int cell = cellOf(f->lane, col);
      if (isWater(cell) && emptyCell(cell) && placeFirst(Role::Raft, cell)) return true;
    }
    for (int col = 0; col < field::kColumns && helps(col, 4 * press + pace_.reaction); ++col) {
      const int cell = cellOf(f->lane, col);
      if (freeUnitOn(cell, true) && removeAt(cell)) return true;
    }
  }
  return false;
}

}  // namespace app
