#include "app/bot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "battle/button_tap.h"
#include "battle/counting.h"
#include "battle/field.h"
#include "battle/gold.h"
#include "battle/health.h"
#include "battle/night_check.h"
#include "data/card_catalogue.h"
#include "data/level_facts.h"
#include "data/sqlite.h"
#include "defenders/sleep.h"
#include "economy/coin.h"
#include "economy/gold_drops.h"
#include "platform/layers.h"

namespace app {

namespace {
// The bar's button at `index`, if it has one.
const engine::Button* buttonAt(const Button_tap& bar, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= bar.buttons.size()) return nullptr;
  return bar.buttons[static_cast<std::size_t>(index)].get();
}

// How often the bot looks at the field, in frames: a quick but human pace.
constexpr int kThinkEvery = 5;
// Hit points of monsters one more shooter in a lane is worth.
constexpr int kHitPointsPerShooter = 12;
// A lane gives way when its nearest monster is this close to the player's end (x of column 0 is 0).
constexpr float kDangerX = 1.6f;
// A monster that nobody in its lane can shoot at is trouble this far up the lane already.
constexpr float kUncoveredX = 4.5f;
// A flyer with nothing to aim at it in its lane is trouble from here on.
constexpr float kFlyerX = 6.5f;
// A blocker goes in front of the shooters when a monster is this near the frontmost unit.
constexpr float kBlockAt = 3.0f;
// On land the stone waits until a monster has come through the shooters' fire to the front unit:
// the stone comes round only every 20 s, and most monsters die before they get there.
constexpr float kLandBlockAt = 0.9f;
// How far the bombs reach (the blasts' templates), and how much they must find to be worth it.
constexpr float kBurstReach = 1.3f;
constexpr int kBurstWorth = 45;  // hit points the wizard would take (25 a monster, at most five)
constexpr int kBlazeWorth = 60;  // the blaze takes everything it finds
constexpr int kFlameWorth = 45;  // 25 a monster along the whole lane
// On land the bombs wait for a crowd worth most of what they can take (the wizard's five bursts, a
// good part of the blaze's ten strikes): a lane that breaks later wants them more than a thin crowd
// now. The blaze comes round only every 40 s or so, and the last rounds' crowds are worth two or
// three of the middle rounds'.
constexpr int kLandBurstWorth = 80;
constexpr int kLandBlazeWorth = 115;
// A witch is bombed once she is on the field and the blast would take her and at least a summons
// or two with her.
constexpr float kWitchBombX = 8.0f;
constexpr int kWitchBombWorth = 45;
// Monsters walk about this far while a bomb's fuse burns.
constexpr float kFuseWalk = 0.4f;
// A bomb goes off 1 to 1.5 s after it is placed; a monster just seen walks at about this pace.
constexpr float kFuse = 1.3f;
constexpr float kWalk = 0.3f;
// How far from its cell's centre a blast (a circle of 1.4 around the cell) reaches a monster's
// middle, in its own lane and in the lanes beside it.
constexpr float kBlastSameLane = 1.5f;
constexpr float kBlastNextLane = 1.2f;
// Gold beyond what a bomb needs from which the dearer shooters are worth their cell.
constexpr float kRichGold = 350;
// By night on land the dearer shooter is the mushroom, a third of the double's price: a frog's cell
// is worth swapping for one much sooner.
constexpr float kRichNightGold = 150;
// Gold makers stand in the first columns, a few to a lane so that every lane keeps room for its
// shooters; a lane whose back is kept for puddle guards has them further up.
constexpr int kProducerColumns = 5;
constexpr int kProducersPerLane = 2;
// Shooters kept behind a lane's nearest puddle for the monster it lets out.
constexpr int kGuards = 2;
// A gold maker goes no nearer than this to a lane's nearest monster on land: it would be eaten
// before it paid for itself, and the next one put in its cell with it.
constexpr float kProducerSafe = 5.0f;
// How many rounds before the last the guards go up.
constexpr float kGuardRounds = 3;

const int kRaftLayer = engine::layers::index("Raft");
const int kWallLayer = engine::layers::index("Wall");
// Every pickup a person taps (the gold, the small gold, the coin) lies on this layer.
const int kPickupLayer = engine::layers::index("Pickup");
const engine::Tag kDeadTag("Dead"), kMugTag("Mug"), kPuddleTag("Puddle"), kRaftTag("Raft"),
    kPlayerTag("Player"), kGroundTag("Ground");
const engine::Tag kEnemyTag("Enemy"), kFlyEnemyTag("FlyEnemy"), kSubEnemyTag("SubEnemy"),
    kCatfishTag("Catfish");

Button_tap* findBar(engine::World& w) {
  Button_tap* bar = nullptr;
  w.forEachObject([&](engine::GameObject& o) {
    if (!bar)
      if (auto* b = o.getComponent<Button_tap>()) bar = b;
  });
  return bar;
}

bool sleeperCard(const std::string& name) {
  static const char* const kSleepers[] = {"Frog",  "Mushroom", "Duck",   "Mouse", "Owl",
                                          "Bunny", "Elephant", "Freeze", "Blaze"};
  for (const char* s : kSleepers)
    if (name == s) return true;
  return false;
}

int laneOf(int cell) { return field::laneOfCell(cell); }
int cellOf(int lane, int column) { return lane * field::kColumns + column; }
}  // namespace

// The units on a cell that stand in a lane's fight: everything but rafts, marks, puddles, the dead.
bool Bot::isUnit(const engine::GameObject& o) {
  if (o.layer() == kRaftLayer) return false;
  const engine::Tag tag = o.tagId();
  return !(tag == kDeadTag || tag == kMugTag || tag == kPuddleTag || tag == kRaftTag);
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
      {"Firefly", Role::Skip},     {"Fire", Role::Skip},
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

Bot::Bot(engine::World& world) : world_(world) {
  const auto rows = SQLite::getCard();
  const auto player = SQLite::getPlayer();
  level_ = player.empty() ? 1 : player[0].currentLevel;
  night_ = NightCheck::isNight(level_);
  water_ = levels::nearest(level_).water;
  const auto catalogue = CardCatalogue::getListCards();
  for (std::size_t k = 0; k < rows.size(); ++k) {
    Card c;
    c.name = rows[k].name;
    c.button = static_cast<int>(k);
    c.role = roleOf(c.name);
    c.sleeps = sleeperCard(c.name);
    for (const auto& entry : catalogue)
      if (entry.name == c.name) c.cost = entry.gold;
    deck_.push_back(c);
  }
  // The rows past the bar's shown buttons are no part of this battle's deck: nothing plays them,
  // and no rule may count on them (a bell that is not there wakes no sleeper).
  if (const Button_tap* bar = findBar(world_)) {
    auto hidden = [&](const Card& c) {
      const engine::Button* b = buttonAt(*bar, c.button);
      return !b || !b->gameObject().activeInHierarchy();
    };
    deck_.erase(std::remove_if(deck_.begin(), deck_.end(), hidden), deck_.end());
  }
  static const char* const kNotOnRafts[] = {"Shrew", "Bunny", "Raft", "Otter", "Duck", "Pedestal", "Mole"};
  for (std::size_t k = 0; k < deck_.size(); ++k) {
    Card& c = deck_[k];
    c.slot = static_cast<int>(k);
    c.floats = c.name == "Raft" || c.name == "Otter" || c.name == "Duck";
    c.wall = c.name == "Wall";
    c.pedestal = c.name == "Pedestal";
    for (const char* n : kNotOnRafts) c.notOnRafts |= c.name == n;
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

void Bot::act() {
  if (++calls_ % kThinkEvery != 0 || world_.timeScale() == 0) return;
  // Looked up once per scene: a new scene (a retry) has a new bar and a new registry.
  if (!bar_) bar_ = findBar(world_);
  if (!counting_)
    if (engine::GameObject* spawns = world_.find("Spawns")) counting_ = spawns->getComponent<Counting>();
  if (!rounder_)
    if (engine::GameObject* r = world_.find("Rounder")) rounder_ = r->getComponent<engine::Slider>();
  collectPickups();
  look();
  decide();
}

void Bot::collectPickups() {
  std::vector<engine::Vec2>& where = pickups_;
  where.clear();
  world_.forEachObject([&](engine::GameObject& o) {
    if (o.layer() != kPickupLayer || !o.activeInHierarchy()) return;
    if (auto* g = o.getComponent<DropGold>(); g && !g->isClick) where.push_back(o.position());
    if (auto* m = o.getComponent<DropMiniGold>(); m && !m->isClick) where.push_back(o.position());
    if (auto* c = o.getComponent<DropCoin>(); c && !c->isClick) where.push_back(o.position());
  });
  for (auto p : where) tap(p);
}

bool Bot::press(engine::Button& button) {
  snapshot_.built = false;
  return button.press();
}

bool Bot::tap(engine::Vec2 at) {
  snapshot_.built = false;
  return world_.pointerDown(at);
}

const Bot::Snapshot& Bot::snapshot() const {
  if (!snapshot_.built) build(snapshot_);
  return snapshot_;
}

std::span<const Bot::Kid> Bot::kidsOf(int cell) const { return kidsOf(snapshot(), cell); }

std::span<const Bot::Kid> Bot::kidsOf(const Snapshot& s, int cell) {
  if (cell < 0 || cell >= field::kCells) return {};
  const CellView& v = s.cells[static_cast<std::size_t>(cell)];
  return {s.kids.data() + v.first, v.count};
}

Bot::NameFacts Bot::factsOf(const engine::GameObject& o) const {
  const engine::Template* from = o.sourceTemplate().get();
  const std::string& name = o.name();
  for (const KnownName& known : names_)
    if (known.from == from && known.name == name) return known.facts;
  NameFacts f;
  f.role = roleOf(name);
  f.firepower = firepower(name);
  f.flyers = hitsFlyers(name);
  f.giraffe = name == "Giraffe";
  f.frog = name == "Frog";
  f.duck = name == "Duck";
  f.stopper = name == "Snake" || name == "Owl";
  names_.push_back({from, name, f});
  return f;
}

void Bot::build(Snapshot& s) const {
  s.kids.clear();
  s.standingProducers = 0;
  s.front.fill(-1);
  s.awakeShooters.fill(0);
  s.producers.fill(0);
  s.puddle.fill(field::kColumns);
  s.blockerAhead.fill(false);
  s.giraffeIn.fill(false);
  s.antiAirIn.fill(false);
  const Button_tap* bar = bar_.get();
  const std::size_t blocks = bar ? bar->blocks.size() : 0;
  float power = 0;
  // The cells lane by lane, each from the back: the lanes' counts are made on the way.
  for (int cell = 0; cell < field::kCells; ++cell) {
    const auto at = static_cast<std::size_t>(cell);
    const auto l = static_cast<std::size_t>(laneOf(cell));
    const int col = field::columnOfCell(cell);
    // What the lane's awake units take a second, added up from the back as lanePower adds it.
    if (col == 0) power = 0;
    s.powerBefore[l][static_cast<std::size_t>(col)] = power;
    CellView& v = s.cells[at];
    const engine::GameObject* c = at < blocks ? bar->blocks[at].get() : nullptr;
    v.exists = c != nullptr;
    v.water = c && !c->compareTag(kGroundTag);
    v.first = static_cast<std::uint32_t>(s.kids.size());
    v.count = 0;
    if (c) {
      for (const auto& ref : c->children()) {
        Kid& k = s.kids.emplace_back();
        ++v.count;
        const engine::GameObject* o = ref.get();
        if (!o) continue;
        k.present = true;
        k.destroyed = o->isDestroyed();
        k.unit = isUnit(*o);
        const Sleep* sleep = o->getComponent<Sleep>();
        k.asleep = sleep && sleep->enabled() && sleep->isSleep;
        k.name = factsOf(*o);
        k.puddle = o->compareTag(kPuddleTag);
        k.dead = o->compareTag(kDeadTag);
        k.player = o->compareTag(kPlayerTag);
        k.raftLayer = o->layer() == kRaftLayer;
        k.wallLayer = o->layer() == kWallLayer;
        if (k.puddle && !k.destroyed && s.puddle[l] == field::kColumns) s.puddle[l] = col;
        if (!k.unit) continue;
        if (!k.destroyed && !k.asleep) power += k.name.firepower;
        s.giraffeIn[l] |= !k.destroyed && k.name.giraffe;
        s.antiAirIn[l] |= !k.destroyed && k.name.flyers;
        s.front[l] = col;
        s.awakeShooters[l] += k.name.role == Role::Shooter && !k.asleep;
        s.producers[l] += k.name.role == Role::Producer;
        s.standingProducers += k.name.role == Role::Producer && !k.destroyed;
      }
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

void Bot::look() {
  snapshot_.built = false;
  foes_.clear();
  const float now = static_cast<float>(world_.timeExact());
  const float dt = now - lookedAt_;
  const Counting* counting = counting_.get();
  if (!counting) return;
  const Counting::List* lists[] = {&counting->ground0, &counting->ground1, &counting->ground2,
                                   &counting->ground3, &counting->ground4};
  for (int lane = 0; lane < field::kLanes; ++lane)
    for (const auto& m : *lists[lane]) {
      const engine::GameObject* o = m.get();
      if (!o || o->isDestroyed()) continue;
      const engine::Tag tag = o->tagId();
      const bool flies = tag == kFlyEnemyTag;
      if (!(flies || tag == kEnemyTag || tag == kSubEnemyTag || tag == kCatfishTag)) continue;
      if (o->position().x > field::kSpawnX + field::kSpawnHalfWidth) continue;  // not in yet
      const auto* h = o->getComponent<Health>();
      Foe f{m, o->position().x, lane, h ? std::max(0, h->health) : 0, flies, o->name() == "witch", -kWalk};
      f.swims = tag == kCatfishTag;
      for (const Foe& before : seen_)
        if (before.self == f.self && dt > 0) f.vx = (f.x - before.x) / dt;
      foes_.push_back(f);
      seenFlyer_ |= flies;
      seenCatfish_ |= f.swims;
    }
  seen_ = foes_;
  lookedAt_ = now;
  const Gold* gold = Gold::onBoard(world_).get();
  gold_ = gold ? static_cast<float>(gold->currentGold) : 0;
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

// Both asked many times a look: each card's answers are kept in the snapshot until the next press.
bool Bot::shown(const Card& card) const {
  snapshot();
  std::int8_t& known = snapshot_.shown[static_cast<std::size_t>(card.slot)];
  if (known < 0) {
    const Button_tap* bar = bar_.get();
    const engine::Button* button = bar ? buttonAt(*bar, card.button) : nullptr;
    known = button && button->gameObject().activeInHierarchy() ? 1 : 0;
  }
  return known == 1;
}

bool Bot::ready(const Card& card) const {
  snapshot();
  std::int8_t& known = snapshot_.ready[static_cast<std::size_t>(card.slot)];
  if (known < 0) {
    known = 0;
    const Button_tap* bar = bar_.get();
    const engine::Button* button = bar ? buttonAt(*bar, card.button) : nullptr;
    if (!button || !button->interactable || !button->gameObject().activeInHierarchy()) return false;
    const auto& filler = bar->fillers[static_cast<std::size_t>(card.button)];
    known = !(filler && filler->enabled()) && usable(card) ? 1 : 0;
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

bool Bot::placeCard(const Card& card, int cell) {
  Button_tap* bar = bar_.get();
  if (!bar || !ready(card) || !fits(card, cell)) return false;
  auto& button = bar->buttons[static_cast<std::size_t>(card.button)];
  const engine::GameObject* target = cellAt(cell);
  if (!target) return false;
  const auto before = target->children().size();
  if (!press(*button)) return false;
  // The card is selected now; a press on the cell places it, as a tap on the field would.
  tap(field::cellCenter(cell));
  // A press nothing took leaves the card selected: take it back, as a person would.
  if (bar->currentBlack) press(*button);
  // The bucket places nothing: it empties the puddle (the cell's only child goes).
  const bool placed = card.role == Role::Bucket
                          ? target->children().empty() || target->children()[0]->isDestroyed()
                          : target->children().size() > before;
  if (placed && card.role == Role::Producer) ++producers_;
  return placed;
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

// --- the field

engine::GameObject* Bot::cellAt(int cell) const {
  const Button_tap* bar = bar_.get();
  if (!bar || cell < 0 || cell >= static_cast<int>(bar->blocks.size())) return nullptr;
  return bar->blocks[static_cast<std::size_t>(cell)].get();
}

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

// A lane's units and monsters as the snapshot counted them (lanes outside the field have none).
namespace {
template <class T>
T laneValue(const std::array<T, field::kLanes>& values, int lane, T none) {
  return lane >= 0 && lane < field::kLanes ? values[static_cast<std::size_t>(lane)] : none;
}
}  // namespace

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

// --- the decisions

// A lane about to give way: a bomb on its nearest monster, a flame down the lane, a one-shot unit
// or a blocker in front of it, or at least a shooter behind the monster's path.
bool Bot::emergency() {
  // A flyer passes every unit but those that aim up: the flock, or one of those behind it.
  for (const Foe& f : foes_) {
    if (!f.flies || f.x > kFlyerX || !laneOpen(f.lane) || antiAir(f.lane, f.x)) continue;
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
  if (bestLane >= 0 && bestFlame >= kFlameWorth)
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
  std::stable_sort(lanes.begin(), lanes.end(), [](auto a, auto b) { return a.first > b.first; });
  for (auto [hp, lane] : lanes) {
    const int front = frontColumn(lane);
    if (placeFirst(Role::Blocker, cellOf(lane, front + 1))) return true;
    if (placeFirst(Role::Contact, cellOf(lane, front + 1))) return true;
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
  const Card* card = richShooter(reserve);
  if (!card)
    for (const Card& c : deck_) {
      if (c.role != Role::Shooter || !ready(c) ||
          gold_ - static_cast<float>(c.cost) < static_cast<float>(reserve))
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
  const engine::Slider* bar = rounder_.get();
  return bar && bar->maxValue > 0 && bar->value() >= bar->maxValue - kGuardRounds;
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
  Button_tap* bar = bar_.get();
  if (!bar) return false;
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
  engine::Button* tool = bar->trumpetButton.get();
  if (!tool || !tool->interactable) return false;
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
