#include "app/bot.h"

#include <algorithm>

#include "battle/button_tap.h"
#include "battle/counting.h"
#include "battle/field.h"
#include "battle/gold.h"
#include "battle/health.h"
#include "data/card_catalogue.h"
#include "data/sqlite.h"
#include "economy/coin.h"
#include "economy/gold_drops.h"
#include "platform/layers.h"

namespace app {

namespace {
// How often the bot looks at the field, in frames: a quick but human pace.
constexpr int kThinkEvery = 5;
// Hit points of monsters one more shooter in a lane is worth.
constexpr int kHitPointsPerShooter = 12;
// Hit points walking down a lane that are worth a guard in front of its shooters.
constexpr int kGuardThreat = 20;
// Puddles in these first columns are emptied with the bucket.
constexpr int kBucketColumns = 4;

const int kRaftLayer = engine::layers::index("Raft");

Button_tap* findBar(engine::World& w) {
  Button_tap* bar = nullptr;
  w.forEachObject([&](engine::GameObject& o) {
    if (!bar)
      if (auto* b = o.getComponent<Button_tap>()) bar = b;
  });
  return bar;
}
}  // namespace

Bot::Bot(engine::World& world) : world_(world) {
  const auto rows = SQLite::getCard();
  const auto player = SQLite::getPlayer();
  level_ = player.empty() ? 1 : player[0].currentLevel;
  const auto catalogue = CardCatalogue::getListCards();
  for (std::size_t k = 0; k < rows.size(); ++k) {
    Card c;
    c.name = rows[k].name;
    c.button = static_cast<int>(k);
    for (const auto& entry : catalogue)
      if (entry.name == c.name) c.cost = entry.gold;
    deck_.push_back(c);
  }
}

Bot::Role Bot::roleOf(const std::string& name) {
  if (name == "Hamster" || name == "Mouse") return Role::Producer;
  if (name == "Raft" || name == "Pedestal") return Role::Raft;
  if (name == "Duck") return Role::Swimmer;
  if (name == "Bucket") return Role::Bucket;
  static const char* const kGuards[] = {"Stone", "Stone2", "Wall", "Trap", "Snake",
                                        "Peel",  "Owl",    "Yeti", "Fire"};
  for (const char* g : kGuards)
    if (name == g) return Role::Guard;
  // Cards that need a particular cell or moment to be worth anything are left to people.
  static const char* const kSkip[] = {"Bell", "Otter", "Shrew", "Little", "Firefly"};
  for (const char* s : kSkip)
    if (name == s) return Role::Skip;
  return Role::Shooter;
}

void Bot::act() {
  if (++calls_ % kThinkEvery != 0 || world_.timeScale() == 0) return;
  // Looked up once per scene: a new scene (a retry) has a new bar and a new registry.
  if (!bar_) bar_ = findBar(world_);
  if (!counting_)
    if (engine::GameObject* spawns = world_.find("Spawns")) counting_ = spawns->getComponent<Counting>();
  collectPickups();
  tryPlace();
}

void Bot::collectPickups() {
  std::vector<engine::Vec2> where;
  world_.forEachObject([&](engine::GameObject& o) {
    if (!o.activeInHierarchy()) return;
    if (auto* g = o.getComponent<DropGold>(); g && !g->isClick) where.push_back(o.position());
    if (auto* m = o.getComponent<DropMiniGold>(); m && !m->isClick) where.push_back(o.position());
    if (auto* c = o.getComponent<DropCoin>(); c && !c->isClick) where.push_back(o.position());
  });
  for (auto p : where) world_.pointerDown(p);
}

engine::GameObject* Bot::cellAt(int cell) const {
  const Button_tap* bar = bar_.get();
  if (!bar || cell < 0 || cell >= static_cast<int>(bar->blocks.size())) return nullptr;
  return bar->blocks[static_cast<std::size_t>(cell)].get();
}

bool Bot::isWater(int cell) const {
  const engine::GameObject* c = cellAt(cell);
  return c && !c->compareTag("Ground");
}

bool Bot::cellFree(int cell) const {
  const engine::GameObject* c = cellAt(cell);
  return c && c->children().empty();
}

bool Bot::cellHasRaftOnly(int cell) const {
  const engine::GameObject* c = cellAt(cell);
  if (!c || c->children().size() != 1) return false;
  const engine::GameObject* child = c->children()[0].get();
  return child && child->layer() == kRaftLayer;
}

int Bot::unitsInLane(int lane) const {
  int n = 0;
  for (int col = 0; col < field::kColumns; ++col) {
    const engine::GameObject* c = cellAt(lane * field::kColumns + col);
    if (!c) continue;
    for (const auto& kid : c->children())
      if (kid && kid->compareTag("Player") && kid->layer() != kRaftLayer &&
          (roleOf(kid->name()) == Role::Shooter || roleOf(kid->name()) == Role::Swimmer))
        ++n;
  }
  return n;
}

int Bot::threatInLane(int lane) const {
  const Counting* counting = counting_.get();
  if (!counting) return 0;
  const Counting::List* lists[] = {&counting->ground0, &counting->ground1, &counting->ground2,
                                   &counting->ground3, &counting->ground4};
  // Hit points still walking down the lane: a tank is worth more shooters than a plain monster.
  int hp = 0;
  for (const auto& m : *lists[lane])
    if (const engine::GameObject* o = m.get())
      if (const auto* h = o->getComponent<Health>()) hp += std::max(0, h->health);
  return hp;
}

// The first level is fought in the middle lane only.
bool Bot::laneOpen(int lane) const { return level_ != 1 || lane == 2; }

int Bot::cellFor(Role role, const Card& card) const {
  static constexpr int kLaneOrder[] = {2, 1, 3, 0, 4};
  if (role == Role::Producer) {
    for (int col = 0; col < 2; ++col)
      for (int lane : kLaneOrder) {
        const int cell = lane * field::kColumns + col;
        if (laneOpen(lane) && !isWater(cell) && cellFree(cell)) return cell;
      }
    return -1;
  }
  if (role == Role::Raft) {
    for (int lane : kLaneOrder) {
      if (!laneOpen(lane)) continue;
      for (int col = 1; col < field::kColumns - 2; ++col) {
        const int cell = lane * field::kColumns + col;
        if (isWater(cell) && cellFree(cell)) return cell;
      }
    }
    return -1;
  }
  if (role == Role::Guard) return guardCell(card);
  if (role == Role::Bucket) {
    // A puddle lets a monster out among the units once the final wave comes; those just in front of
    // the back rows are worth emptying, the far ones are left for the shooters.
    for (int col = 0; col < kBucketColumns; ++col)
      for (int lane : kLaneOrder) {
        const engine::GameObject* c = cellAt(lane * field::kColumns + col);
        if (c && c->compareTag("Ground") && c->children().size() == 1 && c->children()[0] &&
            c->children()[0]->compareTag("Puddle"))
          return lane * field::kColumns + col;
      }
    return -1;
  }
  // Shooters go to the lane whose monsters outweigh its defence the most, then fill from the back
  // (swimmers only on open water).
  int bestLane = -1, bestScore = -1000000;
  for (int lane : kLaneOrder) {
    if (!laneOpen(lane) || !roomInLane(lane)) continue;
    const int score = threatInLane(lane) - kHitPointsPerShooter * unitsInLane(lane);
    if (score > bestScore) {
      bestScore = score;
      bestLane = lane;
    }
  }
  if (bestLane < 0) return -1;
  // The first column is kept for the producers while the second has room.
  for (int k = 0; k < field::kColumns - 2; ++k) {
    const int col = k == 0 ? 1 : k == 1 ? 0 : k;
    const int cell = bestLane * field::kColumns + col;
    if (role == Role::Swimmer) {
      if (isWater(cell) && cellFree(cell)) return cell;
    } else if (isWater(cell) ? cellHasRaftOnly(cell) : cellFree(cell)) {
      return cell;
    }
  }
  return -1;
}

bool Bot::roomInLane(int lane) const {
  for (int col = 0; col < field::kColumns - 2; ++col) {
    const int cell = lane * field::kColumns + col;
    if (isWater(cell) ? cellHasRaftOnly(cell) : cellFree(cell)) return true;
  }
  return false;
}

// A lane whose monsters have nobody to shoot them comes before anything else.
bool Bot::laneUndefended() const {
  for (int lane = 0; lane < field::kLanes; ++lane)
    if (laneOpen(lane) && threatInLane(lane) > 0 && unitsInLane(lane) == 0 && roomInLane(lane)) return true;
  return false;
}

int Bot::frontShooter(int lane) const {
  int front = -1;
  for (int col = 0; col < field::kColumns; ++col) {
    const engine::GameObject* c = cellAt(lane * field::kColumns + col);
    if (!c) continue;
    for (const auto& kid : c->children())
      if (kid && kid->compareTag("Player") &&
          (roleOf(kid->name()) == Role::Shooter || roleOf(kid->name()) == Role::Swimmer))
        front = col;
  }
  return front;
}

bool Bot::guarded(int lane) const {
  const int front = frontShooter(lane);
  for (int col = front + 1; col < field::kColumns; ++col) {
    const engine::GameObject* c = cellAt(lane * field::kColumns + col);
    if (!c) continue;
    for (const auto& kid : c->children())
      if (kid && roleOf(kid->name()) == Role::Guard) return true;
  }
  // A wall on the front shooter's own cell guards it as well.
  if (front >= 0)
    if (const engine::GameObject* c = cellAt(lane * field::kColumns + front))
      for (const auto& kid : c->children())
        if (kid && kid->name() == "Wall") return true;
  return false;
}

bool Bot::takes(int cell, const Card& card) const {
  const engine::GameObject* c = cellAt(cell);
  if (!c) return false;
  const std::size_t n = c->children().size();
  if (card.name == "Wall") {
    // A wall goes onto a unit: on land on its own, on the water on its raft.
    return n == (isWater(cell) ? 2u : 1u) && !cellHasRaftOnly(cell);
  }
  return isWater(cell) ? cellHasRaftOnly(cell) : cellFree(cell);
}

int Bot::guardCell(const Card& card) const {
  // The lane whose monsters weigh most among those with shooters and nobody in front of them.
  int bestLane = -1, bestThreat = kGuardThreat - 1;
  for (int lane = 0; lane < field::kLanes; ++lane) {
    if (!laneOpen(lane) || frontShooter(lane) < 0 || guarded(lane)) continue;
    const int threat = threatInLane(lane);
    if (threat > bestThreat) {
      bestThreat = threat;
      bestLane = lane;
    }
  }
  if (bestLane < 0) return -1;
  const int front = frontShooter(bestLane);
  if (card.name == "Wall") {
    const int cell = bestLane * field::kColumns + front;
    return takes(cell, card) ? cell : -1;
  }
  // Right in front of the shooters, a cell or two further if that one is taken.
  for (int col = front + 1; col <= std::min(front + 3, field::kColumns - 2); ++col) {
    const int cell = bestLane * field::kColumns + col;
    if (takes(cell, card)) return cell;
  }
  return -1;
}

bool Bot::placeCard(const Card& card, int cell) {
  Button_tap* bar = bar_.get();
  if (!bar) return false;
  auto& button = bar->buttons[static_cast<std::size_t>(card.button)];
  if (!button || !button->interactable || !button->gameObject().activeInHierarchy()) return false;
  const engine::GameObject* target = cellAt(cell);
  if (!target) return false;
  const auto before = target->children().size();
  if (!button->press()) return false;
  // The card is selected now; a press on the cell places it, as a tap on the field would.
  world_.pointerDown(field::cellCenter(cell));
  // A press nothing took leaves the card selected: take it back, as a person would.
  if (bar->currentBlack) button->press();
  return target->children().size() > before;
}

bool Bot::tryPlace() {
  Button_tap* bar = bar_.get();
  if (!bar) return false;
  // Producers first (a few more on later levels), unless a lane is under attack with nobody in it;
  // rafts where water needs them; then shooters, dearer (stronger) ones first.
  const int maxProducers = 8 + std::min(level_ / 3, 5);
  const bool emergency = laneUndefended();
  std::vector<const Card*> order;
  auto add = [&](Role role) {
    std::vector<const Card*> cards;
    for (const auto& c : deck_)
      if (roleOf(c.name) == role) cards.push_back(&c);
    std::stable_sort(cards.begin(), cards.end(),
                     [](const Card* a, const Card* b) { return a->cost > b->cost; });
    order.insert(order.end(), cards.begin(), cards.end());
  };
  const bool wantProducer = producers_ < maxProducers;
  // Under attack, the gold is kept for a shooter.
  add(Role::Raft);
  if (emergency) {
    add(Role::Shooter);
    add(Role::Swimmer);
  } else {
    add(Role::Guard);
    add(Role::Bucket);
    if (wantProducer) add(Role::Producer);
    add(Role::Shooter);
    add(Role::Swimmer);
  }

  for (const Card* c : order) {
    if (c->button >= static_cast<int>(bar->buttons.size())) continue;
    const auto& button = bar->buttons[static_cast<std::size_t>(c->button)];
    if (!button || !button->interactable || !button->gameObject().activeInHierarchy()) continue;
    if (auto& filler = bar->fillers[static_cast<std::size_t>(c->button)]; filler && filler->enabled())
      continue;
    const Role role = roleOf(c->name);
    if (role == Role::Raft) {
      // Only worth it when no raft is waiting for a unit.
      bool waiting = false;
      for (int lane = 0; lane < field::kLanes && !waiting; ++lane)
        for (int col = 0; col < field::kColumns - 2 && !waiting; ++col) {
          const int cell = lane * field::kColumns + col;
          waiting = laneOpen(lane) && isWater(cell) && cellHasRaftOnly(cell);
        }
      if (waiting) continue;
    }
    const int cell = cellFor(role, *c);
    if (cell < 0) continue;
    if (placeCard(*c, cell)) {
      if (role == Role::Producer) ++producers_;
      return true;
    }
    // While a producer is wanted, gold goes to it rather than to the next card down.
    if (role == Role::Producer && !emergency) return false;
  }
  return false;
}

}  // namespace app
