#pragma once
// What the game tells about its cards and monsters: the numbers of each card (cost, recharge, hit
// points, damage of one shot, when it opens or what it costs) and of each monster (hit points,
// speed, the first level it comes in). They are read from what the battle itself uses: the
// catalogue, the cool-down classes, and the unit, shot and monster templates, built once in a
// world of their own (never the battle's, whose chance they must not touch).
//
//   const CardFacts* f = content::cardFacts("Hamster");   // none for an unknown name
//   for (const MonsterFacts& m : content::allMonsterFacts()) ...
#include <string>
#include <string_view>
#include <vector>

namespace content {

struct CardFacts {
  std::string name;  // catalogue name, also the picture
  int position = 0;  // catalogue position, from 0
  int gold = 0;      // battle gold to place it
  int delay = 0;     // cool-down class
  float rechargeSeconds = 0;
  int hitPoints = 0;    // of the placed unit; 0 for what has none
  int damage = 0;       // hit points one shot takes off a monster; 0 where it shoots none
  int unlockLevel = 0;  // the level that opens it; 0 for a card bought with coins
  int price = 0;        // coins, for the cards of the shop
};

struct MonsterFacts {
  std::string name;  // template name, also the picture
  int hitPoints = 0;
  float speed = 0;     // cells per second at the normal pace
  int firstLevel = 0;  // the first level whose waves bring it
};

// Every card in catalogue order, and every monster in the wave director's order.
const std::vector<CardFacts>& allCardFacts();
const std::vector<MonsterFacts>& allMonsterFacts();
const CardFacts* cardFacts(std::string_view name);
const MonsterFacts* monsterFacts(std::string_view name);

// The player's own words for a monster and what it does, in the player's language ("Screen"
// table, keys "monster_<name>" and "monster_<name>_does").
std::string monsterTitle(std::string_view name);
std::string monsterDoes(std::string_view name);

// The lines of a hover panel or an almanac entry: "Cost: 50 gold", "Recharge: 6.7 s", ...
std::vector<std::string> cardLines(const CardFacts& facts);
std::vector<std::string> monsterLines(const MonsterFacts& facts);

// What the hover panel says about a picture: for a card, its title, text and numbers; for a
// monster, its name, what it does and its numbers; one line each, the first the title. Empty for
// any other picture.
std::string describe(std::string_view picture);

}  // namespace content
