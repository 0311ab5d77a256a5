/*
 * Scatters puddles over the ground cells and has each one release a monster in the last round.
 * Rain and Puddle do not call each other: both poll the wave director on "Bottom" and act once its
 * round equals maxRound. Rain reads the player's level once, at creation, and that level decides
 * how many attempts are made at the start and whether puddles are placed at all.
 */
#include "economy/rain.h"

#include <exception>
#include <string>

#include "battle/battle_events.h"
#include "data/level_facts.h"
#include "data/sqlite.h"
#include "economy/scatter.h"
#include "platform/log.h"
#include "platform/sprite.h"

namespace {
int puddleOrder(int lane) { return 10 + 10 * lane; }

engine::Ref<Spawn> director(engine::World& w) {
  if (engine::GameObject* bottom = w.find("Bottom")) return bottom->getComponent<Spawn>();
  return nullptr;
}

bool finalWave(const engine::Ref<Spawn>& spawn) {
  const Spawn* s = spawn.get();
  // Without a director this stays false, so no late puddles come and no release is ever timed.
  return s && s->round == s->maxRound;
}
}  // namespace

void Rain::onCreate() {
  try {
    const auto players = SQLite::getPlayer();
    if (!players.empty()) player = players.front();
  } catch (const std::exception& e) {
    engine::log(std::string("Rain: ") + e.what());
  }
  spawn = director(world());
  number = levels::puddlesAtStart(player.currentLevel);
  spawnMonster(number);
}

void Rain::spawnMonster(int attempts) {
  if (!levels::rains(player.currentLevel)) return;
  scatter::place(world(), blocks, attempts, puddle, puddleOrder);
}

void Rain::fixedUpdate() {
  if (isSpawn || !finalWave(spawn)) return;
  spawnMonster(FinalWaveAttempts);
  isSpawn = true;
}

void Puddle::onCreate() {
  spawn = director(world());
  sprite = getComponent<engine::Sprite>();
  for (std::size_t k = 0; k < spawns.size(); ++k)
    if (engine::GameObject* zone = world().find("Spawn_" + std::to_string(k))) spawns[k] = zone->ref();
}

void Puddle::fixedUpdate() {
  if (!isSpawn) {
    if (!finalWave(spawn)) return;
    isSpawn = true;
    // Each puddle draws its own delay, once, on the first step that sees the final wave.
    nextSpawn = now() + random().range(ReleaseMin, ReleaseMax);
    return;
  }
  if (now() > nextSpawn) release();
}

void Puddle::release() {
  nextSpawn = now() + Rest;
  if (!monster) return;
  engine::GameObject* cell = gameObject().parent();
  engine::GameObject& m = world().instantiate(monster, gameObject().position(), 0, cell);
  // The puddle's order names its lane (10, 20, ... 50); any other leaves the monster where it is.
  const int order = sprite ? sprite->sortingOrder : 0;
  int lane = -1;
  // Order 30 gives lane 2, and the monster gets order 35, above its puddle.
  if (order % 10 == 0 && order >= 10 && order <= 50) lane = order / 10 - 1;
  if (lane >= 0) {
    if (engine::GameObject* zone = spawns[static_cast<std::size_t>(lane)].get()) m.setParent(zone, true);
    if (auto* s = m.getComponent<engine::Sprite>()) s->sortingOrder = 15 + 10 * lane;
  }
  if (BattleEvents::listening())
    BattleEvents::emit(
        now(), "spawn",
        {{"source", "puddle"}, {"template", monster->name}, {"lane", lane}, {"x", m.position().x}});
}
