#include "battle/spawn.h"

#include <exception>
#include <string>
#include <string_view>

#include "battle/battle_events.h"
#include "battle/field.h"
#include "battle/monster_fields.h"
#include "data/counters.h"
#include "data/game_localize.h"
#include "data/sqlite.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "services/play_services.h"

namespace {
// Tags compared in per-step code, interned once.
const engine::Tag kFlyEnemyTag("FlyEnemy");
}  // namespace

namespace {

// The slider creeps towards the number of started rounds by this much per fixed step.
constexpr float kSliderCreep = 0.01f;

// The tags of the monsters still to be beaten.
const engine::Tag kAttackerTags[] = {engine::Tag("Enemy"), engine::Tag("FlyEnemy"), engine::Tag("SubEnemy"),
                                     engine::Tag("Catfish")};

// The sprite that carries a monster's lane: its own, else the first one below it.
engine::Sprite* laneSprite(engine::GameObject& o) {
  if (auto* s = o.getComponent<engine::Sprite>()) return s;
  return o.getComponentInChildren<engine::Sprite>(true);
}

}  // namespace

void Spawn::onCreate() {
  if (engine::GameObject* eventSystem = world().find("EventSystem"))
    total = eventSystem->getComponent<TotalPlayer>();
  // Without the templates no monster can come, and an empty field would soon read as a win (and a
  // level-up) for a battle that never ran: the director stays idle.
  if (!total) {
    engine::log("Spawn: no TotalPlayer on \"EventSystem\"");
    setEnabled(false);
    return;
  }
  getSpawns();

  // Without the record there is no level to play: the set-up stops there, and the director stays
  // idle rather than declaring a win (and a level-up) for a battle that never ran.
  try {
    const auto players = SQLite::getPlayer();
    if (players.empty()) throw SQLiteError("the Player table is empty");
    player = players.front();
  } catch (const std::exception& e) {
    engine::log(std::string("Spawn: ") + e.what());
    setEnabled(false);
    return;
  }
  engine::log("Current Level: " + std::to_string(player.currentLevel));
  chooseComposition(player.currentLevel);

  if (player.currentLevel == 1) {
    // The first level is played on a few big buttons instead of the cells.
    for (const auto& block : blocks)
      if (block) block->interactable = false;
    for (const auto& base : bases) {
      if (!base) continue;
      if (auto* button = base->getComponent<engine::Button>()) button->setEnabled(true);
    }
  }

  nextRound = now() + pace_.firstRound;

  if (engine::GameObject* board = winBoard.get()) {
    if (auto* text = board->getComponentInChildren<engine::Text>(true)) {
      try {
        text->text = GameLocalize::getGame(GameLocalize::KeyWin);
      } catch (const std::exception& e) {
        engine::log(std::string("Spawn: ") + e.what());
      }
    }
  }
}

void Spawn::getSpawns() {
  const TotalPlayer* t = total.get();
  if (!t) return;
  for (const MonsterField& f : kMonsterFields) this->*f.spawn = t->*f.total;
  roster_ = t->monsters;
}

void Spawn::fixedUpdate() {
  if (composition_) (this->*composition_)(entries_);

  if (engine::Slider* slider = rounder.get()) {
    slider->maxValue = static_cast<float>(maxRound);
    if (slider->value() < static_cast<float>(round)) slider->setValue(slider->value() + kSliderCreep);
  }

  if (attackerCount() > 0) return;
  if (round == maxRound) {
    win();
  } else if (round != 0) {
    skipRound = true;
  }
}

int Spawn::attackerCount() const {
  // Tags change while monsters live (a catfish surfaces, a monster turns), so attackers are told
  // apart by their tag at this moment: the world's lists follow every change of tag.
  int n = 0;
  for (const engine::Tag& tag : kAttackerTags) n += world().countWithTag(tag);
  return n;
}

bool Spawn::startRound() {
  const bool due = now() > nextRound && round < maxRound;
  const bool cleared = skipRound && round != 0;
  if (!due && !cleared) return false;
  round += 1;
  BattleEvents::emit(now(), "round", {{"round", round}});
  return true;
}

void Spawn::endRound() {
  nextRound = now() + RoundRate();
  skipRound = false;
}

engine::GameObject* Spawn::create(const engine::TemplateRef& enemy) {
  if (!enemy) return nullptr;
  // Made at the origin with no parent first: the lane may depend on the tag the template gives it.
  return &world().instantiate(enemy, {0, 0});
}

void Spawn::settle(engine::GameObject& m, int lane) {
  spawnPosition = lane;
  spawnZone = spawnZones[static_cast<std::size_t>(lane)];
  // Under the zone, keeping the template's own local placement: it starts at the zone.
  if (engine::GameObject* zone = spawnZone.get()) m.setParent(zone, false);
  if (engine::Sprite* s = laneSprite(m)) s->sortingOrder = field::monsterOrder(lane);
}

void Spawn::report(engine::GameObject& m, float x) {
  m.translate({x, 0});
  if (!BattleEvents::listening()) return;
  const engine::TemplateRef& t = m.sourceTemplate();
  BattleEvents::emit(now(), "spawn",
                     {{"source", "wave"},
                      {"round", round},
                      {"template", t ? t->name : m.name()},
                      {"lane", spawnPosition},
                      {"x", m.position().x}});
}

engine::GameObject* Spawn::SpawnGround(const engine::TemplateRef& enemy) {
  engine::GameObject* m = create(enemy);
  if (m) settle(*m, SpawnPosition());
  return m;
}

void Spawn::SpawnGround(const engine::TemplateRef& enemy, float x) {
  if (engine::GameObject* m = SpawnGround(enemy)) report(*m, x);
}

engine::GameObject* Spawn::SpawnWater(const engine::TemplateRef& enemy, bool water) {
  engine::GameObject* m = create(enemy);
  if (!m) return nullptr;
  // Flyers cross water and land alike.
  if (m->compareTag(kFlyEnemyTag)) {
    settle(*m, SpawnPosition());
  } else {
    settle(*m, water ? SpawnPositionWater() : SpawnPositionGround());
  }
  return m;
}

void Spawn::SpawnWater(const engine::TemplateRef& enemy, bool water, float x) {
  if (engine::GameObject* m = SpawnWater(enemy, water)) report(*m, x);
}

int Spawn::SpawnPosition() { return random().range(0, 5); }
int Spawn::SpawnPositionGround() { return random().range(0, 3); }
int Spawn::SpawnPositionWater() { return random().range(3, 5); }
float Spawn::RoundRate() { return random().range(pace_.pauseMin, pace_.pauseMax); }

void Spawn::win() {
  const bool first = !isWin;
  engine::log("Winner");
  if (first) BattleEvents::emit(now(), "win");

  if (engine::GameObject* board = winBoard.get()) board->setActive(true);
  if (engine::Button* p = pause.get()) p->interactable = false;
  world().setTimeScale(0);

  if (first) {
    if (engine::AudioSource* source = audioSource.get()) source->playOneShot(clip);
  }

  // The record read at creation: the level that was played and what was unlocked before it.
  const Player played = player;
  PlayServices::checkAchievements([played] {
    if (played.level < MaxLevel && played.currentLevel == played.level) {
      SQLite::upLevel(counters::add(played.level, 1), counters::add(played.card, 1));
    }
  });
  isWin = true;
  PlayServices::requestScore();
}
