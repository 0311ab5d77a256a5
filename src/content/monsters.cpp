#include "content/monsters.h"

#include <iterator>
#include <string>

#include "battle/health.h"
#include "battle/monster_fields.h"
#include "battle/speed.h"
#include "enemies/bom.h"
#include "enemies/catfish.h"
#include "enemies/dead.h"
#include "enemies/dolphin.h"
#include "enemies/fast.h"
#include "enemies/fly.h"
#include "enemies/horse.h"
#include "enemies/monster.h"
#include "enemies/monster2.h"
#include "enemies/witch.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace {

// The behaviours a row may name: the component each adds, with what it needs besides the row.
template <class B>
B& addWalker(engine::GameObject& o, const MonsterTuning& t) {
  auto& b = o.addComponent<B>();
  b.fast = t.fast;
  if constexpr (requires { b.rhythm; }) b.rhythm = t.bite;
  return b;
}

template <class B>
void walker(engine::GameObject& o, const MonsterTuning& t, const MonsterLinks&) {
  addWalker<B>(o, t);
}

void bomb(engine::GameObject& o, const MonsterTuning& t, const MonsterLinks& links) {
  addWalker<Bom>(o, t).bomExp = links.bomExp;
}

// The witch summons plain monsters, a cell and a half ahead of and behind itself and one lane up and
// down.
constexpr std::string_view kWitchSummons = "monster";
constexpr float kWitchAhead = 1.5f;
constexpr float kWitchAcross = 1.0f;  // one lane

void witch(engine::GameObject& o, const MonsterTuning& t, const MonsterLinks& links) {
  auto& w = addWalker<Witch>(o, t);
  w.spawn = links.summons;
  w.spawnAhead = kWitchAhead;
  w.spawnAcross = kWitchAcross;
}

// --- tuning -----------------------------------------------------------------------------------
// A plain monster takes about ten shots. The armoured kinds carry their armour on top of the 10
// (Monster2) or 15 (Fast) hit points at which it drops, so an armour breaker saves most of a kind's
// hit points. Sizes stay under one cell high so that neighbouring lanes never touch.
constexpr engine::Vec2 kBody{0.6f, 0.6f};
constexpr engine::Vec2 kBig{0.7f, 0.7f};
// Bites: the first a second after it appears at the earliest, the first of a contact 0.3 s into it,
// then one a second. The dolphin takes longer to come up than the others take to bite.
constexpr bite::Rhythm kBite{1, 0.3f, 1};
constexpr bite::Rhythm kSurfacingBite{1, 1.3f, 1};
constexpr MonsterTuning kTuning[] = {
    // name, behaviour, hp, fast, tag, size, bite,
    //   picture
    {"monster", walker<Monster>, 10, 0.30f, "Enemy", kBody, kBite,
     R"({"emoji": "👾", "enemy": true, "motion": "bob", "puff": true, "sounds": {"hit": "bite"}})"},
    {"monster2", walker<Monster2>, 24, 0.30f, "Enemy", kBody, kBite,
     R"({"emoji": "👹", "enemy": true, "motion": "bob", "puff": true, "sounds": {"hit": "bite"}})"},
    {"horse", walker<Horse>, 14, 1.00f, "Enemy", kBody, kBite,
     R"({"emoji": "🐎", "mirror": true, "enemy": true, "motion": "bob", "puff": true, "sounds": {"hit": "bite"}})"},
    {"monster3", walker<Monster2>, 40, 0.30f, "Enemy", kBody, kBite,
     R"({"emoji": "👺", "enemy": true, "motion": "bob", "puff": true, "sounds": {"hit": "bite"}})"},
    {"fast", walker<Fast>, 26, 0.30f, "Enemy", kBody, kBite,
     R"({"emoji": "👻", "enemy": true, "motion": "bob", "puff": true, "sounds": {"hit": "bite"}})"},
    {"witch", witch, 30, 0.25f, "Enemy", kBody, kBite,
     R"({"emoji": "🧙‍♀️", "enemy": true, "motion": "bob", "puff": true, "sounds": {"hit": "bite"}})"},
    {"aqua", walker<Monster>, 10, 0.30f, "Enemy", kBody, kBite,
     R"({"emoji": "🐊", "enemy": true, "motion": "bob", "puff": true, "sounds": {"hit": "bite"}})"},
    {"aqua2", walker<Monster2>, 24, 0.30f, "Enemy", kBody, kBite,
     R"({"emoji": "🦈", "enemy": true, "motion": "bob", "puff": true, "sounds": {"hit": "bite"}})"},
    {"aqua3", walker<Monster2>, 40, 0.30f, "Enemy", kBody, kBite,
     R"({"emoji": "🐡", "enemy": true, "motion": "bob", "puff": true, "sounds": {"hit": "bite"}})"},
    {"tank", walker<Monster2>, 70, 0.20f, "Enemy", kBig, kBite,
     R"({"emoji": "🤖", "enemy": true, "motion": "bob", "puff": true, "sounds": {"hit": "bite"}})"},
    {"fly", walker<Fly>, 8, 0.40f, "FlyEnemy", kBody, kBite,
     R"({"emoji": "🦇", "enemy": true, "motion": "bob", "puff": true, "sounds": {"hit": "bite"}})"},
    {"catfish", walker<Catfish>, 16, 0.30f, "Catfish", kBody, kBite,
     R"({"emoji": "🐟", "mirror": true, "enemy": true, "motion": "bob", "puff": true, "sounds": {"hit": "bite", "up": "splash"}})"},
    {"runner", walker<Fast>, 22, 0.30f, "Enemy", kBody, kBite,
     R"({"emoji": "🦖", "enemy": true, "motion": "bob", "puff": true, "sounds": {"hit": "bite"}})"},
    {"dolphin", walker<Dolphin>, 18, 0.30f, "SubEnemy", kBody, kSurfacingBite,
     R"({"emoji": "🐬", "enemy": true, "motion": "bob", "puff": true, "sounds": {"hit": "bite"}})"},
    {"octopus", walker<Monster2>, 50, 0.25f, "Enemy", kBig, kBite,
     R"({"emoji": "🐙", "enemy": true, "motion": "bob", "puff": true, "sounds": {"hit": "bite"}})"},
    {"bom", bomb, 6, 0.30f, "Enemy", kBody, kBite,
     R"({"emoji": "💣", "enemy": true, "motion": "bob", "puff": true})"},
};
constexpr bool namedFieldsComeFirst() {
  if (std::size(kTuning) < kMonsterFields.size()) return false;
  for (std::size_t i = 0; i < kMonsterFields.size(); ++i)
    if (kTuning[i].name != kMonsterFields[i].name) return false;
  return true;
}
static_assert(namedFieldsComeFirst(), "the monsters with a field of their own first, in the fields' order");

constexpr float kDeadSize = 0.7f;
constexpr float kBomExpSize = 1.2f;
constexpr int kEffectOrder = 60;  // the explosion is drawn above every lane
constexpr float kCoinRadius = 0.3f;
constexpr int kCoinOrder = 70;
// ------------------------------------------------------------------------------------------------

engine::TemplateRef makeMonster(const MonsterTuning& t, const engine::TemplateRef& dead,
                                const engine::TemplateRef& coin, const MonsterLinks& links) {
  return engine::makeTemplate(std::string(t.name), [t, dead, coin, links](engine::GameObject& o) {
    o.setTag(std::string(t.tag));
    o.setLayer("Monster");
    o.addComponent<engine::Sprite>(std::string(t.name), 0, t.size);
    o.addComponent<engine::Animator>();
    o.addComponent<engine::RigidBody>();
    // One collider only: the lane registry counts every collider that enters it.
    o.addComponent<engine::BoxCollider>(t.size, true);
    auto& health = o.addComponent<Health>();
    health.health = t.health;
    health.destroyObject = dead;
    health.coin = coin;
    auto& speed = o.addComponent<Speed>();
    engine::GameObject& stunned = o.world().createObject("Stun", &o, {0, t.size.y / 2});
    stunned.addComponent<engine::Sprite>("stun", kEffectOrder, engine::Vec2{0.4f, 0.3f});
    stunned.setActive(false);
    speed.stunObject = stunned.ref();
    t.behaviour(o, t, links);
  });
}

MonsterTemplates& processSet() {
  static MonsterTemplates set = makeMonsterTemplates(placeholderCoinTemplate());
  return set;
}

}  // namespace

std::span<const MonsterTuning> monsterTuning() { return kTuning; }

std::vector<std::string_view> monsterNames() {
  std::vector<std::string_view> names;
  for (const MonsterTuning& t : kTuning) names.push_back(t.name);
  return names;
}

engine::TemplateRef MonsterTemplates::find(std::string_view name) const {
  for (std::size_t i = 0; i < monsters.size(); ++i)
    if (kTuning[i].name == name) return monsters[i];
  return nullptr;
}

engine::TemplateRef placeholderCoinTemplate() {
  static const engine::TemplateRef coin = engine::makeTemplate("coin", [](engine::GameObject& o) {
    o.setTag("Coin");
    o.setLayer("Pickup");
    o.addComponent<engine::Sprite>("coin", kCoinOrder, engine::Vec2{2 * kCoinRadius, 2 * kCoinRadius});
    o.addComponent<engine::CircleCollider>(kCoinRadius, true);
  });
  return coin;
}

MonsterTemplates makeMonsterTemplates(engine::TemplateRef coin) {
  MonsterTemplates set;
  set.coin = std::move(coin);
  set.dead = engine::makeTemplate("dead", [](engine::GameObject& o) {
    o.setTag("Dead");
    o.addComponent<engine::Sprite>("dead", 0, engine::Vec2{kDeadSize, kDeadSize});
    o.addComponent<Dead>();
  });
  set.bomExp = engine::makeTemplate("bom_exp", [](engine::GameObject& o) {
    o.addComponent<engine::Sprite>("bom_exp", kEffectOrder, engine::Vec2{kBomExpSize, kBomExpSize});
    o.addComponent<Bom_exp>();
  });
  // What the witch summons is built first, so that the witch's template can name it.
  set.monsters.resize(std::size(kTuning));
  MonsterLinks links{set.bomExp, nullptr};
  for (std::size_t i = 0; i < std::size(kTuning); ++i)
    if (kTuning[i].name == kWitchSummons)
      links.summons = set.monsters[i] = makeMonster(kTuning[i], set.dead, set.coin, links);
  for (std::size_t i = 0; i < std::size(kTuning); ++i)
    if (!set.monsters[i]) set.monsters[i] = makeMonster(kTuning[i], set.dead, set.coin, links);
  return set;
}

const MonsterTemplates& monsterTemplates() { return processSet(); }

void setMonsterCoin(engine::TemplateRef coin) { processSet() = makeMonsterTemplates(std::move(coin)); }

engine::TemplateRef monsterTemplate(std::string_view name) { return monsterTemplates().find(name); }
