#include "content/terrain.h"

#include <array>
#include <string>

#include "battle/field.h"
#include "content/monsters.h"
#include "content/support_units.h"
#include "economy/cloud.h"
#include "economy/raft.h"
#include "economy/rain.h"
#include "platform/physics.h"
#include "platform/sprite.h"

namespace {
// Tags compared in per-step code, interned once.
const engine::Tag kGroundTag("Ground");
const engine::Tag kWaterTag("Water");
}  // namespace

namespace {

// --- tuning -----------------------------------------------------------------------------------
// Puddles form from the third column on: a monster that comes out of one has a few cells to walk
// before it reaches the player's end.
constexpr int kFirstPuddleColumn = 2;
constexpr std::string_view kPuddleMonster = "monster";
constexpr engine::Vec2 kPuddleSize{0.9f, 0.6f};
constexpr int kRainOrder = 64;  // over the lanes and the shots, under the night
constexpr int kRaftAttempts = 10;

// A cloud hides the cells from column `fromColumn` to `toColumn` of lanes `fromLane` to `toLane`.
struct CloudPlace {
  int fromColumn, toColumn, fromLane, toLane;
};
// About a third of the field: the far end of the top lanes, the middle of the field, and the far
// end of the water.
constexpr std::array<CloudPlace, 3> kClouds{{{5, 8, 0, 1}, {2, 4, 1, 2}, {5, 7, 3, 4}}};
constexpr int kCloudOrder = 62;       // over everything that walks, stands or flies; under the night
constexpr float kCloudMargin = 0.1f;  // the drawing reaches a little past the cells it hides
// ------------------------------------------------------------------------------------------------

}  // namespace

engine::TemplateRef puddleTemplate() {
  static const engine::TemplateRef puddle = engine::makeTemplate("puddle", [](engine::GameObject& o) {
    o.setTag("Puddle");
    o.addComponent<engine::Sprite>("puddle", 0, kPuddleSize);
    o.addComponent<Puddle>().monster = monsterTemplate(kPuddleMonster);
  });
  return puddle;
}

engine::TemplateRef raftTemplate() { return supportUnitTemplate("Raft"); }

void dressRain(engine::GameObject& rain, const Battlefield& field) {
  rain.setPosition(field::kCameraCenter);
  rain.addComponent<engine::Sprite>("weather_rain", kRainOrder, engine::Vec2{16, 9});
  auto& r = rain.addComponent<Rain>();
  r.puddle = puddleTemplate();
  for (int p = 0; p < field::kCells; ++p) {
    const engine::GameObject* cell = field.cells[static_cast<std::size_t>(p)].get();
    if (cell && cell->compareTag(kGroundTag) && field::columnOfCell(p) >= kFirstPuddleColumn)
      r.blocks.push_back(field.cells[static_cast<std::size_t>(p)]);
  }
}

void dressClouds(engine::World& world, engine::GameObject& cloudZone) {
  int n = 0;
  for (const CloudPlace& c : kClouds) {
    const float left = static_cast<float>(c.fromColumn) - field::kCellSize / 2;
    const float right = static_cast<float>(c.toColumn) + field::kCellSize / 2;
    const float top = field::laneY(c.fromLane) + field::kCellSize / 2;
    const float bottom = field::laneY(c.toLane) - field::kCellSize / 2;
    const engine::Vec2 size{right - left, top - bottom};
    engine::GameObject& cloud = world.createObject("Cloud" + std::to_string(n++), &cloudZone,
                                                   {(left + right) / 2, (top + bottom) / 2}, false);
    cloud.setTag("Cloud");
    cloud.addComponent<engine::Sprite>("weather_cloud", kCloudOrder,
                                       engine::Vec2{size.x + 2 * kCloudMargin, size.y + 2 * kCloudMargin});
    // At rest, but a moving body: the units under it stand still, and two still colliders never meet.
    cloud.addComponent<engine::RigidBody>();
    cloud.addComponent<engine::BoxCollider>(size, true);
    cloud.addComponent<Cloud>();
  }
}

void addRaftSpawner(engine::World& world, const Battlefield& field) {
  engine::GameObject& o = world.createObject("SpawnRaft");
  auto& s = o.addComponent<SpawnRaft>();
  s.number = kRaftAttempts;
  s.raft = raftTemplate();
  for (const engine::ObjectRef& cell : field.cells)
    if (const engine::GameObject* c = cell.get(); c && c->compareTag(kWaterTag)) s.waters.push_back(cell);
}
