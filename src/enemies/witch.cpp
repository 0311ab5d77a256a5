/*
 * Walks and bites through the shared helpers and, on a timer checked after each step's movement,
 * tries to fill four remembered places with copies of `spawn`. The witch's own sorting order tells
 * its lane, from which the orders of the lanes above and below follow. The player record is read
 * once at creation, because its level decides how far down summoning may go.
 */
#include "enemies/witch.h"

#include <cmath>
#include <exception>
#include <string>

#include "battle/battle_events.h"
#include "data/sqlite.h"
#include "enemies/bite.h"
#include "platform/log.h"

namespace {
// Monster sorting orders: lane k has 15 + 10k.
constexpr int kTopOrder = 15;
constexpr int kLaneOrderStep = 10;
constexpr int kLastLandLevel = 16;
// Lane 4 by the formula above: 15 + 10 * 4.
constexpr int kBottomOrder = 55;
constexpr int kLowestLandOrderOnWater = 35;
}  // namespace

int Witch::lowestLandOrder(int level) {
  return level <= kLastLandLevel ? kBottomOrder : kLowestLandOrderOnWater;
}

void Witch::onCreate() {
  bite::findParts(*this);
  sprite = getComponent<engine::Sprite>();
  nextSpawn = now() + random().range(FirstSpawnMin, FirstSpawnMax);
  // When the record cannot be read, `player` keeps its defaults and the witch still walks and
  // summons.
  try {
    const auto players = SQLite::getPlayer();
    if (!players.empty()) player = players.front();
  } catch (const std::exception& e) {
    engine::log(std::string("Witch: ") + e.what());
  }
}

void Witch::fixedUpdate() {
  const Speed* s = speed.get();
  if (!body || !s) return;
  const float factor = std::abs(s->speed);
  bite::pace(anim, factor);
  bite::walkOrStrike(*this, -fast * s->speed, factor, bite::Report::logged);

  // Frozen or stunned, it waits and summons at the first step after the effect ends.
  if (now() > nextSpawn && s->speed != 0) summon();
}

void Witch::summon() {
  const engine::Sprite* own = sprite.get();
  // The order is the only source of the lane here, so without a sprite nothing is summoned.
  if (own) {
    const int order = own->sortingOrder;
    fill(spawnLeft, {-spawnAhead, 0}, order);
    fill(spawnRight, {spawnAhead, 0}, order);
    if (order != kTopOrder) fill(spawnUp, {0, spawnAcross}, order - kLaneOrderStep);
    // At level 17 a witch of order 35 leaves the place below empty; at level 16 it fills it with
    // order 45.
    if (order != lowestLandOrder(player.currentLevel))
      fill(spawnDown, {0, -spawnAcross}, order + kLaneOrderStep);
  }
  if (hypnosis::isTurned(gameObject())) {
    // Covers all four places, not just those filled now, so monsters summoned before the witch was
    // turned are turned as well.
    for (engine::ObjectRef* place : {&spawnLeft, &spawnRight, &spawnUp, &spawnDown})
      if (engine::GameObject* m = place->get(); m && !m->isDestroyed()) hypnosis::turn(*m);
  }
  // Runs even when no place was free, so a full set of places delays the next try by a whole
  // interval.
  nextSpawn = now() + random().range(SpawnRateMin, SpawnRateMax);
}

void Witch::fill(engine::ObjectRef& place, engine::Vec2 offset, int order) {
  // A place is taken while its monster exists; once that is destroyed, the next summoning may fill
  // it again.
  if (const engine::GameObject* m = place.get(); m && !m->isDestroyed()) return;
  if (!spawn) return;
  engine::GameObject& self = gameObject();
  engine::GameObject& m = world().instantiate(spawn, self.position(), 0, self.parent());
  m.translate(offset);
  if (auto* s = m.getComponent<engine::Sprite>()) s->sortingOrder = order;
  place = m.ref();
  if (BattleEvents::listening())
    BattleEvents::emit(now(), "spawn",
                       {{"source", "witch"},
                        {"template", spawn->name},
                        {"lane", (order - kTopOrder) / kLaneOrderStep},
                        {"x", m.position().x}});
}

void Witch::onTriggerStay(engine::Collider& other) {
  if (!bite::isFoe(*this, other)) return;
  bite::engage(*this, other, std::abs(speed->speed));
}

void Witch::onTriggerExit(engine::Collider& other) {
  if (bite::isFoe(*this, other)) bite::release(*this);
}
