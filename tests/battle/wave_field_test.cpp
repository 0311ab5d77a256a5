// The director on the real battlefield with the real monster templates: what it creates walks in
// from the spawn zone of its lane and is listed by the lane registry in that lane.
#include <gtest/gtest.h>

#include <array>

#include "content/monsters.h"
#include "support/battle_fixture.h"
#include "wave_support.h"

namespace {

class WaveOnTheField : public wavetest::WaveTest {};

TEST_F(WaveOnTheField, EveryMonsterOfARoundIsListedInTheLaneItWasSentDown) {
  setProgress(16, 40, 40);  // rounds of several kinds of monster
  battletest::BattleFixture field(11);
  engine::World& world = field.world;

  TotalPlayer& total = world.createObject("EventSystem").addComponent<TotalPlayer>();
  const MonsterTemplates& set = monsterTemplates();
  for (const MonsterField& f : kMonsterFields) total.*f.total = set.find(f.name);

  Spawn& spawn = world.createObject("Bottom").addComponent<Spawn>();
  for (std::size_t k = 0; k < spawn.spawnZones.size(); ++k) spawn.spawnZones[k] = field.layout.spawnZones[k];
  const engine::Ref<Spawn> director = &spawn;

  BattleEventCapture events;
  world.frame();
  // Round 4 brings two monsters; earlier rounds are cleared as they come.
  while (director->round < 4) {
    const int before = director->round;
    field.step();
    if (director->round != before && director->round < 4) {
      world.forEachObject([&](engine::GameObject& o) {
        if (o.compareTag("Enemy")) world.destroy(o);
      });
    }
  }
  field.step(2);  // the registry hears of them once the physics has seen them

  const auto spawns = events.named("spawn");
  ASSERT_GE(spawns.size(), 2u);
  const std::array<const Counting::List*, 5> lanes{&field.counting().ground0, &field.counting().ground1,
                                                   &field.counting().ground2, &field.counting().ground3,
                                                   &field.counting().ground4};
  std::array<int, 5> sent{};
  for (std::size_t i = spawns.size() - 2; i < spawns.size(); ++i)
    ++sent[static_cast<std::size_t>(wavetest::laneOf(spawns[i]))];
  for (std::size_t k = 0; k < lanes.size(); ++k) {
    EXPECT_EQ(static_cast<int>(lanes[k]->size()), sent[k]) << "lane " << k;
    for (const auto& m : *lanes[k]) {
      ASSERT_TRUE(m);
      EXPECT_TRUE(m->isChildOf(*field.layout.spawnZones[k]));
      EXPECT_NEAR(m->position().y, field::laneY(static_cast<int>(k)), 1e-4);
    }
  }
  EXPECT_EQ(spawn.attackerCount(), 2);
}

}  // namespace
