#include "app/bot_view.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>
#include <vector>

#include "battle/button_tap.h"
#include "battle/gold.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace app {

namespace {
// The monsters' pictures and what a player learns each takes: about ten shots for the plain ones,
// the armour of the armoured kinds on top of what is left once it drops.
struct Kind {
  std::string_view picture;
  int health;
  int dropped;  // without its armour (the same for the kinds that wear none)
};
constexpr Kind kKinds[] = {
    {"monster", 10, 10}, {"monster2", 24, 10}, {"horse", 14, 14},   {"monster3", 40, 10},
    {"fast", 26, 15},    {"witch", 30, 30},    {"aqua", 10, 10},    {"aqua2", 24, 10},
    {"aqua3", 40, 10},   {"tank", 70, 10},     {"fly", 8, 8},       {"catfish", 16, 16},
    {"runner", 22, 15},  {"dolphin", 18, 18},  {"octopus", 50, 10}, {"bom", 6, 6},
};

const engine::AnimParam kUpPose("up");
const engine::AnimParam kDropPose("drop");
const engine::AnimParam kFullPose("hit");
constexpr std::string_view kCloudPicture = "weather_cloud";
constexpr std::string_view kPickups[] = {"gold", "mini_gold", "coin"};
// A cloud hides what is under it until it has faded to half.
constexpr float kCloudSeeThrough = 0.5f;

// What a picture tells the eye: a cloud, a pickup, a monster of a kind, or nothing it looks for.
struct Meaning {
  enum What { Nothing, Cloud, Pickup, Monster } what = Nothing;
  const Kind* kind = nullptr;
};

// The pictures the eye knows, by the length of their names: most pictures on the field (the
// ground, the units) are told apart by their length and first and last letters alone.
struct Known {
  std::string_view name;
  Meaning meaning;
};
constexpr std::size_t kKnownCount = 1 + std::size(kPickups) + std::size(kKinds);
constexpr std::size_t kLongest = 16;  // longer names are none of them
struct KnownTable {
  std::array<Known, kKnownCount> known{};
  std::array<std::size_t, kLongest + 1> from{};  // known[from[n], from[n + 1]) are n letters long
};
constexpr KnownTable kKnown = [] {
  KnownTable t;
  std::size_t n = 0;
  t.known[n++] = {kCloudPicture, {Meaning::Cloud, nullptr}};
  for (std::string_view p : kPickups) t.known[n++] = {p, {Meaning::Pickup, nullptr}};
  for (const Kind& k : kKinds) t.known[n++] = {k.picture, {Meaning::Monster, &k}};
  std::sort(t.known.begin(), t.known.end(),
            [](const Known& a, const Known& b) { return a.name.size() < b.name.size(); });
  for (std::size_t length = 0, k = 0; length <= kLongest; ++length) {
    while (k < n && t.known[k].name.size() < length) ++k;
    t.from[length] = k;
  }
  return t;
}();
static_assert(kKnown.known.back().name.size() < kLongest);

Meaning meaningOf(std::string_view picture) {
  if (picture.empty() || picture.size() >= kLongest) return {};
  for (std::size_t k = kKnown.from[picture.size()]; k < kKnown.from[picture.size() + 1]; ++k) {
    const Known& known = kKnown.known[k];
    if (known.name[0] == picture[0] && known.name.back() == picture.back() && known.name == picture)
      return known.meaning;
  }
  return {};
}

const Kind* kindOf(std::string_view picture) {
  const Meaning m = meaningOf(picture);
  return m.what == Meaning::Monster ? m.kind : nullptr;
}

int laneAt(float y) {
  return std::clamp(static_cast<int>(std::lround(field::laneY(0) - y)), 0, field::kLanes - 1);
}

int number(const std::string& text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}
}  // namespace

int monsterToughness(std::string_view kind, bool dropped) {
  const Kind* k = kindOf(kind);
  return k ? (dropped ? k->dropped : k->health) : 0;
}

BotView::BotView(engine::World& world) : world_(world) {
  snake_ = intern("Snake");
  firefly_ = intern("Firefly");
}

Picture BotView::intern(std::string_view name) {
  if (name.empty()) return {};
  if (const auto known = ids_.find(name); known != ids_.end())
    return {known->second, names_[known->second - 1]};
  const std::string_view kept = names_.emplace_back(name);
  const auto id = static_cast<std::uint32_t>(names_.size());
  ids_.emplace(kept, id);
  return {id, kept};
}

void BotView::findParts() {
  // The bar, the counter and the wave bar are found once per scene (a retry makes new ones).
  if (!bar_)
    world_.forEachObject([&](engine::GameObject& o) {
      if (!bar_)
        if (auto* b = o.getComponent<Button_tap>()) bar_ = b;
    });
  if (!gold_) gold_ = Gold::onBoard(world_);
  if (!rounder_)
    if (engine::GameObject* r = world_.find("Rounder")) rounder_ = r->getComponent<engine::Slider>();
}

void BotView::look(Sight& s) {
  findParts();
  s.t = world_.timeExact();
  lookAtDrawn(s);
  lookAtCells(s);
  lookAtBar(s);
  const Gold* gold = gold_.get();
  const engine::Text* label = gold ? gold->text.get() : nullptr;
  s.gold = label ? number(label->text) : 0;
  const engine::Slider* r = rounder_.get();
  s.round = r ? r->value() : 0;
  s.maxRound = r ? r->maxValue : 0;
}

// One walk over what is drawn: the clouds first kept aside, then the monsters and pickups that are
// not under one.
void BotView::lookAtDrawn(Sight& s) {
  s.monsters.clear();
  s.pickups.clear();
  std::vector<SeenCloud>& clouds = clouds_;
  clouds.clear();
  std::vector<SeenMonster>& seen = s.monsters;
  world_.forEachObject([&](engine::GameObject& o) {
    // Most of what is drawn is none of what the eye looks for: the picture's name is asked first.
    const engine::Sprite* sprite = o.getComponent<engine::Sprite>();
    if (!sprite) return;
    const Meaning meaning = meaningOf(sprite->picture);
    if (meaning.what == Meaning::Nothing || !sprite->enabled() || o.isDestroyed() || !o.activeInHierarchy())
      return;
    const engine::Vec2 at = o.position();
    if (meaning.what == Meaning::Cloud) {
      const engine::Vec2 half{sprite->size.x * std::abs(o.localScale().x) / 2,
                              sprite->size.y * std::abs(o.localScale().y) / 2};
      clouds.push_back(
          {at.x - half.x, at.x + half.x, at.y - half.y, at.y + half.y, sprite->color.a > kCloudSeeThrough});
      return;
    }
    if (meaning.what == Meaning::Pickup) {
      // The counters' own pictures stand left of the field.
      if (!sprite->flight.on && at.x >= field::kSpawnZoneMinX) s.pickups.push_back({o.ref(), at});
      return;
    }
    const Kind* kind = meaning.kind;
    // A turned monster faces the other way and fights on our side; one still in the spawn zone is
    // not on the field yet.
    if (!kind || o.localScale().x < 0 || at.x > field::kSpawnX + field::kSpawnHalfWidth) return;
    const engine::Animator* pose = o.getComponent<engine::Animator>();
    SeenMonster m;
    m.self = o.ref();
    m.kind = kind->picture;
    m.x = at.x;
    m.lane = laneAt(at.y);
    m.flies = kind->picture == "fly";
    m.swims = kind->picture == "catfish" && !(pose && pose->getBool(kUpPose));
    m.dropped = pose && pose->getBool(kDropPose);
    m.health = m.dropped ? kind->dropped : kind->health;
    m.hitAt = sprite->hitAt;
    seen.push_back(m);
  });
  s.clouds = clouds;
  if (clouds.empty()) return;
  std::erase_if(seen, [&](const SeenMonster& m) { return underCloud({m.x, field::laneY(m.lane)}); });
  std::erase_if(s.pickups, [&](const SeenPickup& p) { return underCloud(p.at); });
}

bool BotView::underCloud(engine::Vec2 at) const {
  for (const SeenCloud& c : clouds_)
    if (c.opaque && c.covers(at)) return true;
  return false;
}

void BotView::lookAtCells(Sight& s) {
  s.units.clear();
  s.units.reserve(field::kCells);
  const Button_tap* bar = bar_.get();
  for (int cell = 0; cell < field::kCells; ++cell) {
    const auto at = static_cast<std::size_t>(cell);
    SeenCell& v = s.cells[at];
    const engine::GameObject* c = bar && at < bar->blocks.size() ? bar->blocks[at].get() : nullptr;
    v = SeenCell{};
    v.first = static_cast<std::uint32_t>(s.units.size());
    if (!c) continue;
    v.exists = true;
    const engine::Sprite* ground = c->getComponent<engine::Sprite>();
    v.water = ground && ground->picture == std::string_view("water");
    std::vector<SeenUnit>& memory = remembered_[at];
    v.hidden = underCloud(c->position());
    // A cloud that covers again says the firefly under it is gone.
    if (v.hidden) std::erase_if(memory, [&](const SeenUnit& u) { return u.picture == firefly_; });
    if (!v.hidden) {
      // Written over what was there before: the same units are seen look after look.
      std::size_t n = 0;
      for (const auto& ref : c->children()) {
        const engine::GameObject* o = ref.get();
        if (!o || o->isDestroyed() || !o->activeInHierarchy()) continue;
        const engine::Sprite* sprite = o->getComponent<engine::Sprite>();
        if (!sprite) continue;
        const engine::Animator* pose = o->getComponent<engine::Animator>();
        // A sleeper's picture stands still (and breathes out its Zs); a full snake shows its meal.
        const bool asleep = pose && !pose->enabled();
        if (n == memory.size()) memory.emplace_back();
        SeenUnit& u = memory[n++];
        // Mostly the same picture as at the last look: its name is looked up only when it changed.
        if (u.picture.name != sprite->picture) u.picture = intern(sprite->picture);
        u.asleep = asleep;
        u.full = u.picture == snake_ && pose && pose->getBool(kFullPose);
      }
      memory.resize(n);
    }
    s.units.insert(s.units.end(), memory.begin(), memory.end());
    v.count = static_cast<std::uint32_t>(memory.size());
  }
}

void BotView::lookAtBar(Sight& s) const {
  const Button_tap* bar = bar_.get();
  const std::size_t buttons = bar ? bar->buttons.size() : 0;
  s.cards.resize(buttons);
  for (std::size_t k = 0; k < buttons; ++k) {
    SeenCard& card = s.cards[k];
    card = SeenCard{};
    const engine::Button* b = bar->buttons[k].get();
    if (!b || !b->gameObject().activeInHierarchy()) continue;
    card.shown = true;
    if (const auto* image = b->gameObject().getComponent<engine::Image>()) card.name = image->picture;
    if (const auto* cost = b->gameObject().getComponentInChildren<engine::Text>())
      card.cost = number(cost->text);
    const engine::Image* filler = k < bar->fillers.size() ? bar->fillers[k].get() : nullptr;
    card.ready = b->interactable && !(filler && filler->enabled());
    const engine::GameObject* black = k < bar->blacks.size() ? bar->blacks[k].get() : nullptr;
    card.picked = black && black->activeSelf();
  }
  const engine::Button* tool = bar ? bar->trumpetButton.get() : nullptr;
  s.toolShown = tool && tool->gameObject().activeInHierarchy();
  s.toolUsable = s.toolShown && tool->interactable;
  const engine::GameObject* armed = bar ? bar->trumpetBlack.get() : nullptr;
  s.toolArmed = armed && armed->activeSelf();
}

void BotView::placed(int cell, std::string_view picture) {
  if (cell >= 0 && cell < field::kCells)
    remembered_[static_cast<std::size_t>(cell)].push_back({intern(picture), false, false});
}

void BotView::emptied(int cell) {
  if (cell >= 0 && cell < field::kCells) remembered_[static_cast<std::size_t>(cell)].clear();
}

bool BotView::cooling(int button) const {
  const Button_tap* bar = bar_.get();
  const auto k = static_cast<std::size_t>(button);
  const engine::Image* filler = bar && k < bar->fillers.size() ? bar->fillers[k].get() : nullptr;
  return filler && filler->enabled();
}

bool BotView::stillThere(const SeenPickup& p, engine::Vec2& at) {
  const engine::GameObject* o = p.self.get();
  if (!o || o->isDestroyed() || !o->activeInHierarchy()) return false;
  const engine::Sprite* sprite = o->getComponent<engine::Sprite>();
  if (!sprite || sprite->flight.on) return false;
  at = o->position();
  return true;
}

}  // namespace app
