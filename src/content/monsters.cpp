#include "content/monsters.h"

#include <iterator>
#include <string>

#include "battle/health.h"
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

// --- tuning -----------------------------------------------------------------------------------
// A plain monster takes about ten shots. The armoured kinds carry their armour on top of the 10
// (Monster2) or 15 (Fast) hit points at which it drops, so an armour breaker saves most of a kind's
// hit points. Sizes stay under one cell high so that neighbouring lanes never touch.
using K = MonsterKind;
constexpr engine::Vec2 kBody{0.6f, 0.6f};
constexpr engine::Vec2 kBig{0.7f, 0.7f};
constexpr MonsterTuning kTuning[] = {
    // name      kind        hp   fast   tag         size
    {"monster", K::Plain, 10, 0.30f, "Enemy", kBody},   {"monster2", K::Armoured, 24, 0.30f, "Enemy", kBody},
    {"horse", K::Horse, 14, 1.00f, "Enemy", kBody},     {"monster3", K::Armoured, 40, 0.30f, "Enemy", kBody},
    {"fast", K::Fast, 26, 0.30f, "Enemy", kBody},       {"witch", K::Witch, 30, 0.25f, "Enemy", kBody},
    {"aqua", K::Plain, 10, 0.30f, "Enemy", kBody},      {"aqua2", K::Armoured, 24, 0.30f, "Enemy", kBody},
    {"aqua3", K::Armoured, 40, 0.30f, "Enemy", kBody},  {"tank", K::Armoured, 70, 0.20f, "Enemy", kBig},
    {"fly", K::Fly, 8, 0.40f, "FlyEnemy", kBody},       {"catfish", K::Catfish, 16, 0.30f, "Catfish", kBody},
    {"runner", K::Fast, 22, 0.30f, "Enemy", kBody},     {"dolphin", K::Dolphin, 18, 0.30f, "SubEnemy", kBody},
    {"octopus", K::Armoured, 50, 0.25f, "Enemy", kBig}, {"bom", K::Bom, 6, 0.30f, "Enemy", kBody},
};
static_assert(std::size(kTuning) == kMonsterNames.size());
constexpr bool tableFollowsNames() {
  for (std::size_t i = 0; i < kMonsterNames.size(); ++i)
    if (kTuning[i].name != kMonsterNames[i]) return false;
  return true;
}
static_assert(tableFollowsNames(), "one tuning row per monster name, in the same order");

// The witch summons plain monsters, a cell and a half ahead of and behind itself and one lane up and
// down.
constexpr std::string_view kWitchSummons = "monster";
constexpr float kWitchAhead = 1.5f;
constexpr float kWitchAcross = 1.0f;  // one lane

constexpr float kDeadSize = 0.7f;
constexpr float kBomExpSize = 1.2f;
constexpr int kEffectOrder = 60;  // the explosion is drawn above every lane
constexpr float kCoinRadius = 0.3f;
constexpr int kCoinOrder = 70;
// ------------------------------------------------------------------------------------------------

template <class B>
B& addWalker(engine::GameObject& o, float fast) {
  auto& b = o.addComponent<B>();
  b.fast = fast;
  return b;
}

engine::TemplateRef makeMonster(const MonsterTuning& t, const engine::TemplateRef& dead,
                                const engine::TemplateRef& bomExp, const engine::TemplateRef& coin,
                                const engine::TemplateRef& summons) {
  return engine::makeTemplate(std::string(t.name), [t, dead, bomExp, coin, summons](engine::GameObject& o) {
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
    switch (t.kind) {
      case K::Plain: addWalker<Monster>(o, t.fast); break;
      case K::Armoured: addWalker<Monster2>(o, t.fast); break;
      case K::Fast: addWalker<Fast>(o, t.fast); break;
      case K::Horse: addWalker<Horse>(o, t.fast); break;
      case K::Catfish: addWalker<Catfish>(o, t.fast); break;
      case K::Dolphin: addWalker<Dolphin>(o, t.fast); break;
      case K::Fly: addWalker<Fly>(o, t.fast); break;
      case K::Bom: addWalker<Bom>(o, t.fast).bomExp = bomExp; break;
      case K::Witch: {
        auto& w = addWalker<Witch>(o, t.fast);
        w.spawn = summons;
        w.spawnAhead = kWitchAhead;
        w.spawnAcross = kWitchAcross;
        break;
      }
    }
  });
}

MonsterTemplates& processSet() {
  static MonsterTemplates set = makeMonsterTemplates(placeholderCoinTemplate());
  return set;
}

}  // namespace

std::span<const MonsterTuning> monsterTuning() { return kTuning; }

engine::TemplateRef MonsterTemplates::find(std::string_view name) const {
  for (std::size_t i = 0; i < kMonsterNames.size(); ++i)
    if (kMonsterNames[i] == name) return monsters[i];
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
  engine::TemplateRef summons;
  for (std::size_t i = 0; i < kMonsterNames.size(); ++i)
    if (kMonsterNames[i] == kWitchSummons)
      summons = set.monsters[i] = makeMonster(kTuning[i], set.dead, set.bomExp, set.coin, nullptr);
  for (std::size_t i = 0; i < kMonsterNames.size(); ++i)
    if (!set.monsters[i]) set.monsters[i] = makeMonster(kTuning[i], set.dead, set.bomExp, set.coin, summons);
  return set;
}

const MonsterTemplates& monsterTemplates() { return processSet(); }

void setMonsterCoin(engine::TemplateRef coin) { processSet() = makeMonsterTemplates(std::move(coin)); }

engine::TemplateRef monsterTemplate(std::string_view name) { return monsterTemplates().find(name); }
