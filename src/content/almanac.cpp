/*
 * Measures cards and monsters once, keeps the results in two static tables, and turns their rows
 * into text. A card's numbers come from joining the catalogue, the cool-down rate and the tuning
 * rows by name, and from trying its templates in throwaway worlds; a monster's come straight from
 * its tuning row. Lookups by name return pointers into these tables. For a card's recharge, hit
 * points and damage, and for a monster's first level, 0 means there is nothing to tell, and the
 * line is left out.
 */
#include "content/almanac.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "battle/delay.h"
#include "battle/field.h"
#include "battle/health.h"
#include "battle/spawn.h"
#include "content/economy_units.h"
#include "content/monsters.h"
#include "content/units.h"
#include "data/card_catalogue.h"
#include "data/content.h"
#include "data/screen_text.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace content {

namespace {

// The hit points a template's object starts with, or 0 when it carries none.
int startingHealth(engine::World& scratch, const engine::TemplateRef& t) {
  if (!t) return 0;
  engine::GameObject& o = scratch.instantiate(t, {0, 0});
  const Health* h = o.getComponent<Health>();
  const int hp = h ? h->health : 0;
  scratch.destroy(o);
  return hp;
}

// What one shot of `shot` takes off a monster standing where it starts: the shot is let loose over a
// sturdy stand-in (of the tag it aims at) for one step of the scratch world.
int shotDamage(std::string_view shot) {
  // Each tag gets a fresh world, so the two trials cannot touch each other, and the better result
  // counts: a shot that hits only flyers scores 0 on "Enemy" and its real damage on "FlyEnemy". A
  // target left with 980 of its 1000 hit points gives 20.
  const engine::TemplateRef t = projectileTemplate(shot);
  if (!t) return 0;
  int best = 0;
  for (const char* tag : {"Enemy", "FlyEnemy"}) {
    engine::World scratch;
    engine::GameObject& target = scratch.createObject("Target", nullptr, {0, 0});
    target.setTag(tag);
    target.setLayer("Monster");
    constexpr int kSturdy = 1000;
    target.addComponent<Health>().health = kSturdy;
    target.addComponent<engine::RigidBody>();
    target.addComponent<engine::BoxCollider>(engine::Vec2{1, 1}, true);
    scratch.instantiate(t, {0, 0});
    scratch.step();
    if (const Health* h = target.getComponent<Health>()) best = std::max(best, kSturdy - h->health);
  }
  return best;
}

std::vector<CardFacts> buildCards() {
  std::vector<CardFacts> out;
  engine::World scratch;
  const auto shooters = unitTuning();
  for (const Card& c : CardCatalogue::getListCards()) {
    CardFacts f;
    f.name = c.name;
    f.position = c.number - 1;
    f.gold = c.gold;
    f.delay = c.delay;
    // The rate is what one fixed step regains of the cool-down, so the step divided by it gives
    // seconds: a step of 0.02 s and a rate of 0.004 give 5 s. The check also keeps a rate of 0 out
    // of the division.
    if (const float rate = Delay::rateOf(c.delay); rate > 0)
      f.rechargeSeconds = engine::World::kFixedDelta / rate;
    engine::TemplateRef unit = economyUnitTemplate(c.name);
    if (!unit) unit = unitTemplate(c.name);
    f.hitPoints = startingHealth(scratch, unit);
    for (const UnitTuning& row : shooters)
      if (row.card == c.name) f.damage = shotDamage(row.shot);
    f.price = c.price;
    // A card with a price is bought, not opened by a level. The others open one per level:
    // position 0 at level 1, position 7 at level 8.
    f.unlockLevel = c.price > 0 ? 0 : f.position + 1;
    out.push_back(std::move(f));
  }
  return out;
}

std::vector<MonsterFacts> buildMonsters() {
  std::vector<MonsterFacts> out;
  for (const MonsterTuning& row : monsterTuning()) {
    MonsterFacts f;
    f.name = std::string(row.name);
    f.hitPoints = row.health;
    // Dividing by the cell size turns distance per second into cells per second.
    f.speed = row.fast / field::kCellSize;
    f.firstLevel = Spawn::firstLevelOf(row.name);
    out.push_back(std::move(f));
  }
  return out;
}

// Whole values print without decimals, others with one: 5 gives "5" and 6.67 gives "6.7". The test
// is on the unrounded value, so 4.97 gives "5.0".
std::string number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, value == std::round(value) ? "%.0f" : "%.1f", static_cast<double>(value));
  return text;
}

std::string line(std::string_view key, std::string_view fallback, const std::string& value) {
  return ScreenText::fill(ScreenText::getOr(key, fallback), value);
}

}  // namespace

// Built once: the catalogue and the templates are fixed for the whole run.
const std::vector<CardFacts>& allCardFacts() {
  static const std::vector<CardFacts> facts = buildCards();
  return facts;
}

const std::vector<MonsterFacts>& allMonsterFacts() {
  static const std::vector<MonsterFacts> facts = buildMonsters();
  return facts;
}

// The result points into the static table, which does not change once built, so it may be kept; an
// unknown name gives null.
const CardFacts* cardFacts(std::string_view name) {
  for (const CardFacts& f : allCardFacts())
    if (f.name == name) return &f;
  return nullptr;
}

const MonsterFacts* monsterFacts(std::string_view name) {
  for (const MonsterFacts& f : allMonsterFacts())
    if (f.name == name) return &f;
  return nullptr;
}

std::string monsterTitle(std::string_view name) {
  return ScreenText::getOr(std::string(ScreenText::MonsterPrefix) + std::string(name), name);
}

std::string monsterDoes(std::string_view name) {
  return ScreenText::getOr(std::string(ScreenText::MonsterPrefix) + std::string(name) + "_does", "");
}

std::vector<std::string> cardLines(const CardFacts& f) {
  std::vector<std::string> out;
  out.push_back(line(ScreenText::KeyCost, "Cost: {0} gold", std::to_string(f.gold)));
  if (f.rechargeSeconds > 0)
    out.push_back(line(ScreenText::KeyRecharge, "Recharge: {0} s", number(f.rechargeSeconds)));
  if (f.hitPoints > 0)
    out.push_back(line(ScreenText::KeyHitPoints, "Hit points: {0}", std::to_string(f.hitPoints)));
  if (f.damage > 0) out.push_back(line(ScreenText::KeyDamage, "Damage: {0}", std::to_string(f.damage)));
  return out;
}

// The order matters: AlmanacPage::showMonster takes a third line, when there is one, to be the
// first level and shows it apart. A line added here must be matched there.
std::vector<std::string> monsterLines(const MonsterFacts& f) {
  std::vector<std::string> out;
  out.push_back(line(ScreenText::KeyHitPoints, "Hit points: {0}", std::to_string(f.hitPoints)));
  out.push_back(line(ScreenText::KeySpeed, "Speed: {0} cells/s", number(f.speed)));
  if (f.firstLevel > 0)
    out.push_back(line(ScreenText::KeyFirstLevel, "First comes in level {0}", std::to_string(f.firstLevel)));
  return out;
}

std::string describe(std::string_view picture) {
  std::vector<std::string> lines;
  if (const CardFacts* f = cardFacts(picture)) {
    const std::size_t p = static_cast<std::size_t>(f->position);
    std::string title = f->name, text;
    if (p < Content::DescriptionKeys.size()) {
      // Both strings are set only once the Content is complete, so a failed load leaves the
      // catalogue name as the title and no text, and the numbers still follow.
      try {
        const Content c(Content::DescriptionKeys[p]);
        title = c.title;
        text = c.content;
      } catch (const std::exception& e) {
        engine::log(e.what());
      }
    }
    lines.push_back(title);
    if (!text.empty()) lines.push_back(text);
    for (std::string& l : cardLines(*f)) lines.push_back(std::move(l));
  } else if (const MonsterFacts* m = monsterFacts(picture)) {
    lines.push_back(monsterTitle(m->name));
    if (std::string does = monsterDoes(m->name); !does.empty()) lines.push_back(std::move(does));
    for (std::string& l : monsterLines(*m)) lines.push_back(std::move(l));
  }
  std::string out;
  for (const std::string& l : lines) out += (out.empty() ? "" : "\n") + l;
  return out;
}

}  // namespace content
