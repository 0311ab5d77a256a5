#include "content/showcase_scene.h"

#include <string>

#include "battle/field.h"
#include "content/battle_scene.h"
#include "content/economy_units.h"
#include "content/units.h"
#include "platform/game_object.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace content {

namespace {
struct Standing {
  int cell;
  const char* card;
};

// Gold makers at the back, shooters in front of them, a cold one and a tall one further on.
constexpr Standing kLineup[] = {
    {0, "Hamster"},  {1, "Monkey"},   {2, "Monkey"},  {9, "Hamster"},  {10, "Frog"},    {11, "Snake3"},
    {18, "Hamster"}, {19, "Ice"},     {20, "Monkey"}, {21, "Giraffe"}, {27, "Hamster"}, {28, "Frog"},
    {29, "Monkey"},  {36, "Hamster"}, {37, "Snake3"}, {38, "Monkey"},
};

// Places the lineup once the battle's objects exist, the way the deployment bar does.
class Lineup : public engine::Component {
 public:
  void onCreate() override {
    for (const Standing& s : kLineup) {
      engine::TemplateRef unit = economyUnitTemplate(s.card);
      if (!unit) unit = unitTemplate(s.card);
      const std::string name =
          std::to_string(field::laneOfCell(s.cell)) + "." + std::to_string(field::columnOfCell(s.cell));
      engine::GameObject* cell = world().find(name);
      if (!unit || !cell) continue;
      engine::GameObject& placed = world().instantiate(unit, cell->position(), 0, cell);
      engine::Sprite* sprite = placed.getComponent<engine::Sprite>();
      if (!sprite) sprite = placed.getComponentInChildren<engine::Sprite>(true);
      if (sprite) sprite->sortingOrder = field::unitOrder(field::laneOfCell(s.cell));
    }
  }
};
}  // namespace

void buildShowcase(engine::World& world) {
  buildBattle(world, BattleKind::Ground);
  world.createObject("Lineup").addComponent<Lineup>();
}

}  // namespace content
