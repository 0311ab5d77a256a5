#pragma once
// The three battle scenes. They share one layout; what differs is which lanes are water and how the
// field looks.
//
//   world.registerScene("Ground", [](engine::World& w) { buildBattle(w, BattleKind::Ground); });
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "battle/button_tap.h"
#include "battle/card_image.h"
#include "battle/check_gold.h"
#include "battle/delay.h"
#include "battle/gold.h"
#include "battle/total_player.h"
#include "economy/coin.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace content {

enum class BattleKind { Ground, River, Sea };

// The pieces a battle scene is made of, each built by its own function that returns the handles the
// rest of the scene wires to. Tests build the pieces they need on a field of their own.

// The persistent object with the templates and the card pictures: found, or made once per run.
engine::GameObject& eventSystem(engine::World& world);

struct GoldCounterParts {
  engine::ObjectRef board;  // "Board"
  engine::Ref<Gold> gold;
  engine::Ref<engine::Text> text;
};
// The gold counter: the icon in the world (pickups fly to its "Point" collector), the number on the
// canvas below it.
GoldCounterParts buildGoldCounter(engine::World& world, int startingGold);

struct CoinCounterParts {
  engine::ObjectRef object;  // "Coin"
  engine::Ref<Coin> coin;
  engine::Ref<engine::Text> text;
};
// The coin counter in the world; its collider takes the coins.
CoinCounterParts buildCoinCounter(engine::World& world);

struct BoardParts {
  engine::ObjectRef board;
  engine::Ref<engine::Button> button;                // the board's first button
  std::vector<engine::Ref<engine::Button>> buttons;  // all of them, left to right
  engine::Ref<engine::Text> caption;
};
struct BattleBoards {
  BoardParts pause, win, lose;
};
// The pause board (button "Resume"), the win board ("Next", "Replay", "Home") and the lose board
// ("Retry", "Menu"), hidden. The win and lose buttons leave the battle through BoardExit.
BattleBoards buildBoards(engine::World& world);

// The pictures of the speed button: normal, then fast.
inline const std::array<std::string, 2> kSpeedPictures{"speed_normal", "speed_fast"};

struct DeploymentBar {
  engine::ObjectRef bar;  // "Bar"
  engine::Ref<Button_tap> tap;
  engine::Ref<CardImage> cardImage;
  std::vector<engine::Ref<engine::Button>> buttons;  // card buttons "Card0" .. "Card7"
  std::vector<engine::Ref<CheckGold>> checks;
  std::vector<engine::Ref<Delay>> delays;
  std::vector<engine::Ref<engine::Image>> fillers;   // each button's cool-down fill
  std::vector<engine::Ref<engine::Image>> overlays;  // each button's dark overlay while cooling
  std::vector<engine::ObjectRef> blacks;             // each button's selection highlight
  engine::Ref<engine::Button> trumpetButton, pauseButton, speedButton;
  engine::ObjectRef trumpetBlack;
  engine::Ref<engine::Image> speedImage;
};
// The bar: the card buttons (pictures and costs put on by CardImage before each CheckGold looks), the
// removal tool, speed and pause, and Button_tap wired to the cells, the gold and the pause board.
DeploymentBar buildDeploymentBar(engine::World& world, const std::vector<engine::ObjectRef>& cells,
                                 const engine::Ref<Gold>& gold, const engine::Ref<TotalPlayer>& total,
                                 const BoardParts& pauseBoard);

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
