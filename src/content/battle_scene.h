#pragma once
// The three battle scenes. They share one layout; what differs is which lanes are water and how the
// field looks.
//
//   world.registerScene("Ground", [](engine::World& w) { buildBattle(w, BattleKind::Ground); });
#include <string>

namespace engine {
class World;
}

namespace content {

enum class BattleKind { Ground, River, Sea };

// Builds every object a battle needs into `world`: the field, the registry, the spawn zones, the
// deployment bar, the gold and coin counters, the wave director, the boards, the banner, the
// weather switches, the sky gold and the lose zone. Keeps (or reuses) the persistent "EventSystem".
void buildBattle(engine::World& world, BattleKind kind);

// The battle scene a level is played in: "Ground" for 1 to 16, "River" for 17 to 32, "Sea" after.
std::string battleSceneFor(int level);

// Where things sit: the canvas places of the bar's buttons, the world place of the counters. Tests
// and the bot press what is there.
namespace layout {
constexpr int kCardButtons = 8;
constexpr float kCardY = 985;
constexpr float kCardX0 = 300;
constexpr float kCardStep = 140;
constexpr float kCardWidth = 120;
constexpr float kCardHeight = 150;
constexpr int kStartingGold = 150;
}  // namespace layout

}  // namespace content
