#include "app/bot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "app/bot_tuning.h"
#include "battle/button_tap.h"
#include "battle/field.h"
#include "battle/night_check.h"
#include "data/card_catalogue.h"
#include "data/level_facts.h"

namespace app {

using namespace botrules;

std::optional<BotPace> BotPace::named(std::string_view name) {
  if (name == "quick") return quick();
  if (name == "casual") return casual();
  return std::nullopt;
}

// The units on a cell that stand in a lane's fight: everything but rafts, marks, puddles, the dead.
bool Bot::isUnit(const std::string& picture) {
  return !(picture == "Raft" || picture == "Pedestal" || picture == "dead" || picture == "Blaze_mug" ||
           picture == "puddle");
}

Bot::Role Bot::roleOf(const std::string& name) {
  struct Entry {
    const char* card;
    Role role;
  };
  static const Entry kRoles[] = {
      {"Hamster", Role::Producer}, {"Mouse", Role::Producer}, {"Raft", Role::Raft},
      {"Pedestal", Role::Skip},    {"Bucket", Role::Bucket},  {"Stone", Role::Blocker},
      {"Stone2", Role::Blocker},   {"Wall", Role::Blocker},   {"Wizard", Role::Bomb},
      {"Blaze", Role::Bomb},       {"Flame", Role::Flame},    {"Freeze", Role::Freeze},
      {"Bear", Role::Contact},     {"Little", Role::Contact}, {"Otter", Role::Contact},
      {"Peel", Role::Contact},     {"Owl", Role::Contact},    {"Snake", Role::Contact},
      {"Trap", Role::Blocker},     {"Yeti", Role::Contact},   {"Shrew", Role::Mine},
      {"Mole", Role::Mine},        {"Dove", Role::Flock},     {"Bell", Role::Bell},
      {"Firefly", Role::Firefly},  {"Fire", Role::Skip},
  };
  // Asked for every unit on the field at every look: a table by name rather than a walk through it.
  static const std::unordered_map<std::string_view, Role> kByName = [] {
    std::unordered_map<std::string_view, Role> byName;
    for (const Entry& e : kRoles) byName.emplace(e.card, e.role);  // the first entry of a name holds
    return byName;
  }();
  const auto it = kByName.find(name);
  return it == kByName.end() ? Role::Shooter : it->second;
}

Bot::Bot(engine::World& world, int level, BotPace pace)
    : world_(world), pace_(pace), view_(world), level_(level) {
  pace_.pressesPerSecond = std::max(1, pace_.pressesPerSecond);
  pace_.reaction = std::max(0.0, pace_.reaction);
  night_ = NightCheck::isNight(level_);
  water_ = levels::nearest(level_).water;
}

// The deck is what the bar shows: each button's card picture and the cost printed on it.
void Bot::readDeck(const Sight& s) {
  deckRead_ = true;
  for (std::size_t k = 0; k < s.cards.size(); ++k) {
    const SeenCard& seen = s.cards[k];
    if (!seen.shown || seen.name.empty()) continue;
    Card& c = deck_.emplace_back();
    c.name = seen.name;
    c.picture = view_.intern(c.name);
    c.cost = seen.cost;
    c.button = static_cast<int>(k);
    c.slot = static_cast<int>(deck_.size()) - 1;
    c.role = roleOf(c.name);
    // What the deck screen tells of each card.
    const CardTraits& traits = CardCatalogue::traitsOf(c.name);
    c.sleeps = traits.sleeps;
    c.floats = traits.placement == Placement::Floater;
    c.wall = traits.placement == Placement::Wall;
    c.pedestal = traits.placement == Placement::Pedestal;
    c.notOnRafts = !traits.ridesRafts;
    hasBell_ |= c.role == Role::Bell;
    deckGiraffe_ |= c.name == "Giraffe";
  }
  // placeFirst tries a role's cards dearest first, the deck's order among equals.
  for (const Card& c : deck_) byRole_[static_cast<std::size_t>(c.role)].push_back(&c);
  for (auto& cards : byRole_)
    std::stable_sort(cards.begin(), cards.end(),
                     [](const Card* a, const Card* b) { return a->cost > b->cost; });
  snapshot_.ready.assign(deck_.size(), -1);
  snapshot_.shown.assign(deck_.size(), -1);
}

std::span<const Bot::Kid> Bot::kidsOf(int cell) const { return kidsOf(snapshot(), cell); }

std::span<const Bot::Kid> Bot::kidsOf(const Snapshot& s, int cell) {
  if (cell < 0 || cell >= field::kCells) return {};
  const CellView& v = s.cells[static_cast<std::size_t>(cell)];
  return {s.kids.data() + v.first, v.count};
}

const Bot::NameFacts& Bot::factsOf(const Picture& picture) const {
  const std::size_t id = picture.id;
  if (id < known_.size() && known_[id]) return names_[id];
  if (id >= known_.size()) {
    known_.resize(id + 1, false);
    names_.resize(id + 1);
  }
  const std::string name(picture.name);
  NameFacts& f = names_[id];
  known_[id] = true;
  f.role = roleOf(name);
  f.firepower = firepower(name);
  f.flyers = hitsFlyers(name);
  f.giraffe = name == "Giraffe";
  f.frog = name == "Frog";
  f.duck = name == "Duck";
  f.stopper = name == "Snake" || name == "Owl";
  f.firefly = name == "Firefly";
  f.unit = isUnit(name);
  f.puddle = name == "puddle";
  f.dead = name == "dead";
  f.raftLayer = name == "Raft" || name == "Pedestal";
  f.wallLayer = name == "Wall";
  return f;
}

void Bot::addKid(Snapshot& s, const Picture& picture, bool asleep, bool full) const {
  Kid& k = s.kids.emplace_back();
  k.present = true;
  k.name = factsOf(picture);
  k.unit = k.name.unit;
  k.asleep = asleep;
  k.full = full;
  k.puddle = k.name.puddle;
  k.dead = k.name.dead;
  k.player = k.unit;
  k.raftLayer = k.name.raftLayer;
  k.wallLayer = k.name.wallLayer;
}

// Whether the cells' part of the snapshot stands as it was built: the look decided on shows the
// cells as the one before did, and the hand has done the same since. Keeps what it compared.
bool Bot::sameCells() const {
  CellsFrom& from = cellsFrom_;
  const Sight* sight = sight_;
  auto sameCell = [](const SeenCell& a, const SeenCell& b) {
    return a.exists == b.exists && a.water == b.water && a.first == b.first && a.count == b.count;
  };
  auto sameUnit = [](const SeenUnit& a, const SeenUnit& b) {
    return a.picture == b.picture && a.asleep == b.asleep && a.full == b.full;
  };
  auto sameDone = [](const Done& a, const Done& b) {
    return a.t == b.t && a.cell == b.cell && a.slot == b.slot;
  };
  bool same = from.known && from.sight == (sight != nullptr);
  from.known = true;
  from.sight = sight != nullptr;
  std::size_t done = 0;
  if (sight) {
    for (std::size_t c = 0; c < field::kCells; ++c)
      if (!sameCell(from.cells[c], sight->cells[c])) {
        same = false;
        from.cells[c] = sight->cells[c];
      }
    same = same && std::equal(from.units.begin(), from.units.end(), sight->units.begin(), sight->units.end(),
                              sameUnit);
    if (!same) from.units = sight->units;
    for (const Done& d : done_) {
      if (d.t <= sight->t) continue;
      same = same && done < from.done.size() && sameDone(from.done[done], d);
      if (done < from.done.size()) {
        from.done[done] = d;
      } else {
        from.done.push_back(d);
      }
      ++done;
    }
  }
  same = same && done == from.done.size();
  from.done.resize(done);
  return same;
}

// The cells as the look saw them, with what the bot's own hand has done to them since, and the
// lanes' counts made of them.
void Bot::buildCells(Snapshot& s) const {
  s.kids.clear();
  const Sight* sight = sight_;
  for (int cell = 0; cell < field::kCells; ++cell) {
    const auto at = static_cast<std::size_t>(cell);
    CellView& v = s.cells[at];
    v = CellView{};
    v.first = static_cast<std::uint32_t>(s.kids.size());
    if (!sight) continue;
    const SeenCell& seen = sight->cells[at];
    v.exists = seen.exists;
    v.water = seen.water;
    double emptiedAt = -1;
    for (const Done& d : done_)
      if (d.cell == cell && d.t > sight->t &&
          (d.slot < 0 || deck_[static_cast<std::size_t>(d.slot)].role == Role::Bucket))
        emptiedAt = d.t;
    if (emptiedAt < 0)
      for (std::uint32_t i = 0; i < seen.count; ++i) {
        const SeenUnit& u = sight->units[seen.first + i];
        addKid(s, u.picture, u.asleep, u.full);
      }
    for (const Done& d : done_)
      if (d.cell == cell && d.slot >= 0 && d.t > std::max(sight->t, emptiedAt) &&
          deck_[static_cast<std::size_t>(d.slot)].role != Role::Bucket)
        addKid(s, deck_[static_cast<std::size_t>(d.slot)].picture, false);
    v.count = static_cast<std::uint32_t>(s.kids.size()) - v.first;
  }
  s.standingProducers = 0;
  s.front.fill(-1);
  s.awakeShooters.fill(0);
  s.producers.fill(0);
  s.puddle.fill(field::kColumns);
  s.blockerAhead.fill(false);
  s.giraffeIn.fill(false);
  s.antiAirIn.fill(false);
  float power = 0;
  // The cells lane by lane, each from the back: the lanes' counts are made on the way.
  for (int cell = 0; cell < field::kCells; ++cell) {
    const auto l = static_cast<std::size_t>(laneOf(cell));
    const int col = field::columnOfCell(cell);
    // What the lane's awake units take a second, added up from the back as lanePower adds it.
    if (col == 0) power = 0;
    s.powerBefore[l][static_cast<std::size_t>(col)] = power;
    for (const Kid& k : kidsOf(s, cell)) {
      if (k.puddle && s.puddle[l] == field::kColumns) s.puddle[l] = col;
      if (!k.unit) continue;
      if (!k.asleep) power += k.name.firepower;
      s.giraffeIn[l] |= k.name.giraffe;
      s.antiAirIn[l] |= k.name.flyers;
      s.front[l] = col;
      s.awakeShooters[l] += k.name.role == Role::Shooter && !k.asleep;
      s.producers[l] += k.name.role == Role::Producer;
      s.standingProducers += k.name.role == Role::Producer;
    }
    s.powerBefore[l][static_cast<std::size_t>(col) + 1] = power;
  }
  for (int lane = 0; lane < field::kLanes; ++lane) {
    const auto l = static_cast<std::size_t>(lane);
    if (s.front[l] < 0) continue;
    for (const Kid& k : kidsOf(s, cellOf(lane, s.front[l])))
      s.blockerAhead[l] |=
          k.present && k.unit && k.name.role != Role::Shooter && k.name.role != Role::Producer;
  }
}

void Bot::build(Snapshot& s) const {
  if (!sameCells()) buildCells(s);
  // The lanes' monsters, as this look saw them.
  s.nearest.fill(std::numeric_limits<float>::max());
  s.farthest.fill(-1);
  s.health.fill(0);
  s.healthAll.fill(0);
  for (auto& in : s.foesIn) in.clear();
  for (std::size_t i = 0; i < foes_.size(); ++i) {
    const Foe& f = foes_[i];
    if (f.lane < 0 || f.lane >= field::kLanes) continue;
    const auto l = static_cast<std::size_t>(f.lane);
    s.foesIn[l].push_back(static_cast<std::uint32_t>(i));
    s.healthAll[l] += f.health;
    if (f.flies) continue;
    s.health[l] += f.health;
    if (f.swims) continue;  // a catfish under the water passes every unit
    s.nearest[l] = std::min(s.nearest[l], f.x);
    s.farthest[l] = std::max(s.farthest[l], f.x);
  }
  for (float& x : s.farthest)
    if (x < 0) x = std::numeric_limits<float>::max();
  std::fill(s.ready.begin(), s.ready.end(), std::int8_t{-1});
  std::fill(s.shown.begin(), s.shown.end(), std::int8_t{-1});
  s.built = true;
}

// The monsters and the gold of the look decided on; how fast each monster moves, from the look
// decided on before.
void Bot::look() {
  snapshot_.built = false;
  foes_.clear();
  const Sight* sight = sight_;
  if (!sight) return;
  const double dt = sight->t - lookedAt_;
  for (const SeenMonster& m : sight->monsters) {
    Foe f{m.self, m.x, m.lane, m.health, m.flies, m.kind == "witch", m.kind, -kWalk};
    f.swims = m.swims;
    f.hitAt = m.hitAt;
    f.dropped = m.dropped;
    for (const Foe& before : seen_) {
      if (before.self != f.self) continue;
      if (dt > 0) f.vx = static_cast<float>((f.x - before.x) / dt);
      // Each flash seen is a shot or so taken.
      f.hits = before.dropped == f.dropped ? before.hits + (f.hitAt > before.hitAt ? 1 : 0) : 0;
    }
    f.health = std::max(1, f.health - f.hits * kHitPoints);
    f.seenAt = sight->t;
    foes_.push_back(f);
    seenFlyer_ |= f.flies;
    seenCatfish_ |= f.swims;
  }
  keepHidden(*sight);
  seen_ = foes_;
  lookedAt_ = sight->t;
  // The counter as it was then, less what the bot has paid since.
  int spent = 0;
  for (const Done& d : done_)
    if (d.t > sight->t && d.slot >= 0) spent += d.cost;
  gold_ = static_cast<float>(std::max(0, sight->gold - spent));
}

// A monster that walked into a cloud is still there: a person expects it where its pace would have
// brought it, and no further than the cloud's edge until they see it come out.
void Bot::keepHidden(const Sight& sight) {
  const std::size_t seenNow = foes_.size();
  for (const Foe& before : seen_) {
    if (sight.t - before.seenAt > kHiddenMemory) continue;
    bool still = false;
    for (std::size_t i = 0; i < seenNow && !still; ++i) still = foes_[i].self == before.self;
    if (still) continue;
    const float walked = std::min(0.0f, before.vx) * static_cast<float>(sight.t - lookedAt_);
    Foe f = before;
    f.x += walked;
    const SeenCloud* cloud = nullptr;
    for (const SeenCloud& c : sight.clouds)
      if (c.opaque && (c.covers({f.x, field::laneY(f.lane)}) || c.covers({before.x, field::laneY(f.lane)})))
        cloud = &c;
    if (!cloud) continue;  // out in the open and not seen: gone
    f.x = std::max(f.x, cloud->left);
    foes_.push_back(f);
  }
}

bool Bot::decide() {
  if (water_) return decideWater();
  return emergency() || witchBomb() || crowdBomb() || flock() || ringBells() || raft() || producer() ||
         guardPuddles() || blocker() || bucket() || shooter() || upgrade() || mine();
}

// --- the cards

bool Bot::usable(const Card& card) const {
  // By day a sleeper is worth its price only with a bell to wake it.
  return !card.sleeps || night_ || hasBell_;
}

// Both asked many times a look: each card's answers are kept in the snapshot until the next look.
bool Bot::shown(const Card& card) const {
  snapshot();
  std::int8_t& known = snapshot_.shown[static_cast<std::size_t>(card.slot)];
  if (known < 0) {
    const auto k = static_cast<std::size_t>(card.button);
    known = sight_ && k < sight_->cards.size() && sight_->cards[k].shown ? 1 : 0;
  }
  return known == 1;
}

// Bright on the bar when the bot looked, not played since, and the gold left after what was.
bool Bot::ready(const Card& card) const {
  snapshot();
  std::int8_t& known = snapshot_.ready[static_cast<std::size_t>(card.slot)];
  if (known < 0) {
    known = 0;
    const auto k = static_cast<std::size_t>(card.button);
    if (!sight_ || k >= sight_->cards.size() || !sight_->cards[k].shown || !sight_->cards[k].ready)
      return false;
    for (const Done& d : done_)
      if (d.slot == card.slot && d.t > sight_->t) return false;
    known = usable(card) && static_cast<float>(card.cost) <= gold_ ? 1 : 0;
  }
  return known == 1;
}

const Bot::Card* Bot::readyCard(Role role) const {
  // The dearest ready card of the role: the strongest one gold allows.
  const Card* best = nullptr;
  for (const Card& c : deck_)
    if (c.role == role && ready(c) && (!best || c.cost > best->cost)) best = &c;
  return best;
}

// Plans the card's press and then the cell's: the hand makes them at its pace (bot_pace.cpp).
bool Bot::placeCard(const Card& card, int cell) {
  if (!bar_ || !ready(card) || !fits(card, cell)) return false;
  plan_.push_back({Step::Kind::Card, card.button, {}});
  plan_.push_back({Step::Kind::Cell, cell, {}});
  planSlot_ = card.slot;
  probing_ = false;
  return true;
}

// The card on a cell that a cloud hides: the press shows whether it took.
bool Bot::probeCard(const Card& card, int cell) {
  if (!bar_ || !ready(card) || cell < 0 || cell >= field::kCells) return false;
  plan_.push_back({Step::Kind::Card, card.button, {}});
  plan_.push_back({Step::Kind::Cell, cell, {}});
  planSlot_ = card.slot;
  probing_ = true;
  return true;
}

bool Bot::refusedLately(int cell) const {
  return std::any_of(refused_.begin(), refused_.end(), [&](const Done& d) { return d.cell == cell; });
}

// The ready cards of a role, dearest first, until one goes on the cell.
bool Bot::placeFirst(Role role, int cell) {
  const auto& cards = byRole_[static_cast<std::size_t>(role)];
  if (cards.empty()) return false;
  if (cards.size() == 1) return ready(*cards[0]) && placeCard(*cards[0], cell);
  // Which are ready is decided before the first try, as a person picks the cards and then the cell.
  choice_.clear();
  for (const Card* c : cards)
    if (ready(*c)) choice_.push_back(c);
  for (std::size_t i = 0; i < choice_.size(); ++i)
    if (placeCard(*choice_[i], cell)) return true;
  return false;
}

}  // namespace app
