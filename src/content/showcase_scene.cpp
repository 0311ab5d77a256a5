#include "content/showcase_scene.h"

#include <exception>
#include <string>
#include <vector>

#include "battle/field.h"
#include "content/battle_scene.h"
#include "content/economy_units.h"
#include "content/units.h"
#include "data/sqlite.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/sprite.h"
#include "platform/ui.h"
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

// The film's title: a few animals resting at the back of the meadow, the field before them open.
constexpr Standing kMeadow[] = {
    {0, "Hamster"}, {10, "Monkey"}, {18, "Frog"}, {19, "Bunny"}, {28, "Monkey"}, {36, "Hamster"},
};

// The film's last scene: a whole team, gold makers behind a wall of shooters and a wall in front.
constexpr Standing kTeam[] = {
    {0, "Hamster"}, {1, "Monkey"},   {2, "Frog"},     {3, "Wall"},     {9, "Hamster"},
    {10, "Ice"},    {11, "Giraffe"}, {12, "Wall"},    {18, "Hamster"}, {19, "Monkey"},
    {20, "Snake3"}, {21, "Wall"},    {27, "Hamster"}, {28, "Frog"},    {29, "Monkey"},
    {30, "Wall"},   {36, "Hamster"}, {37, "Snake3"},  {38, "Monkey"},  {39, "Wall"},
};

// Places a lineup once the battle's objects exist, the way the deployment bar does.
class Lineup : public engine::Component {
 public:
  std::vector<Standing> standing;

  void onCreate() override {
    for (const Standing& s : standing) {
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

// The film shows the field only: every control and counter on the canvas stays hidden, also those
// that come up later (boards, banners, the advert offer).
class NoControls : public engine::Component {
 public:
  void update() override { hide(); }
  void fixedUpdate() override { hide(); }

 private:
  void hide() {
    world().forEachObject([](engine::GameObject& o) {
      if (o.activeSelf() && o.getComponent<engine::UiRect>()) o.setActive(false);
      // The gold and coin counters' icons are field sprites; they stay, unseen.
      for (const engine::GameObject* up = &o; up; up = up->parent())
        if (up->name() == "Board" || up->name() == "Coin") {
          for (auto* sprite : o.getComponents<engine::Sprite>()) sprite->setEnabled(false);
          break;
        }
    });
  }
};

void addLineup(engine::World& world, std::vector<Standing> standing) {
  world.createObject("Lineup").addComponent<Lineup>().standing = std::move(standing);
}

BattleKind kindOf(int level) {
  const std::string scene = battleSceneFor(level);
  return scene == "River" ? BattleKind::River : scene == "Sea" ? BattleKind::Sea : BattleKind::Ground;
}
}  // namespace

void buildShowcase(engine::World& world) {
  buildBattle(world, BattleKind::Ground);
  addLineup(world, {std::begin(kLineup), std::end(kLineup)});
}

void buildStory(engine::World& world) {
  int level = 1;
  try {
    if (const auto players = SQLite::getPlayer(); !players.empty()) level = players[0].currentLevel;
  } catch (const std::exception&) {
    // No progress to read: the first level's meadow.
  }
  buildBattle(world, kindOf(level));
  // The meadow of the title, the whole team at the end; the monsters' arrival on the open field.
  if (level == 3)
    addLineup(world, {std::begin(kMeadow), std::end(kMeadow)});
  else if (level == 6)
    addLineup(world, {std::begin(kLineup), std::end(kLineup)});
  else if (level == 8)
    addLineup(world, {std::begin(kTeam), std::end(kTeam)});
  world.createObject("NoControls").addComponent<NoControls>();
}

}  // namespace content
