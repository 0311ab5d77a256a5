#pragma once
// Every card in one table, one row per card in catalogue order (position p holds number p + 1): its
// cost, recharge, shop price, description key and the traits the placement rules, the bar and the
// bot read, and its picture. Adding a card is adding a row here (and its unit template and texts).
#include <array>
#include <cstddef>
#include <string_view>

// Where a card's unit may go; the placement rules (battle/button_tap.cpp) test this class.
enum class Placement {
  Unit,      // on an empty land cell, on a raft, or where a unit just died
  Floater,   // on open water only (it swims)
  Pedestal,  // anywhere on land, even onto what stands there, and on open water
  Wall,      // in front of a unit already on the cell
  Bucket,    // on a puddle, which it empties
  Bell,      // next to a sleeping unit it can wake
};

struct CardTraits {
  Placement placement = Placement::Unit;
  bool ridesRafts = true;  // may stand on a raft
  bool sleeps = false;     // its unit sleeps through the night until a bell wakes it; its layer is
                           // named after the card, which is how the bell finds it
  bool bomb = false;       // a one-shot blast, best thrown where monsters crowd
  int drawOrder = 0;       // added to the lane's unit order: under (-1) or over (+1, +2) its cell-mate

  constexpr bool floats() const {
    return placement == Placement::Floater || placement == Placement::Pedestal;
  }
};

struct CardRow {
  std::string_view name;
  int gold;                         // cost on the bar
  int delay;                        // recharge class
  int price;                        // coins in the shop; 0 for the cards unlocked by progress
  std::string_view descriptionKey;  // texts key + "_title" / "_content": not always the name ("Ice" is
                                    // the snow monkey, "Freeze" the ice block)
  CardTraits traits;
  // Its picture on the bar, the deck screen and the field: an entry of the sprite map, written as
  // there (assets/sprites/sprite_map.json says what an entry may hold); the game gives it to the
  // painter at start-up (content/pictures.h).
  std::string_view picture;
};

namespace cardtable {
using P = Placement;
// clang-format off
inline constexpr CardRow kRows[] = {
    // name, gold, delay, price, description key, {placement, rafts, sleeps, bomb, order},
    //   picture
    {"Monkey", 100, 1, 0, "monkey", {P::Unit, true, false, false, 0},
     R"({"emoji": "🐒", "mirror": true, "motion": "bob", "appear": "place"})"},
    {"Hamster", 50, 1, 0, "hamster", {P::Unit, true, false, false, 0},
     R"({"emoji": "🐹", "motion": "bob", "appear": "place"})"},
    {"Wizard", 150, 3, 0, "wizard", {P::Unit, true, false, true, 0},
     R"({"emoji": "🔮", "appear": "place"})"},
    {"Stone", 50, 2, 0, "terracotta_statue", {P::Unit, true, false, false, 0},
     R"({"emoji": "🗿", "appear": "place"})"},
    {"Shrew", 25, 3, 0, "shrew", {P::Unit, false, false, false, 0},
     R"({"emoji": "🐀", "mirror": true, "motion": "bob", "appear": "place"})"},
    {"Ice", 175, 1, 0, "snow_monkey", {P::Unit, true, false, false, 0},
     R"({"emoji": "🐵", "motion": "bob", "appear": "place", "badge": "❄"})"},
    {"Snake", 150, 2, 0, "python", {P::Unit, true, false, false, 0},
     R"({"emoji": "🐍", "mirror": true, "motion": "bob", "appear": "place"})"},
    {"Double", 200, 1, 0, "gorilla", {P::Unit, true, false, false, 0},
     R"({"emoji": "🦍", "mirror": true, "motion": "bob", "appear": "place"})"},
    {"Frog", 0, 1, 0, "frog", {P::Unit, true, true, false, 0},
     R"({"emoji": "🐸", "motion": "bob", "appear": "place"})"},
    {"Mouse", 25, 1, 0, "mouse", {P::Unit, true, true, false, 0},
     R"({"emoji": "🐭", "motion": "bob", "appear": "place"})"},
    {"Mushroom", 75, 1, 0, "mushroom", {P::Unit, true, true, false, 0},
     R"({"emoji": "🍄", "appear": "place"})"},
    {"Bucket", 75, 2, 0, "bucket", {P::Bucket, true, false, false, 0},
     R"({"emoji": "🪣", "appear": "place"})"},
    {"Owl", 75, 2, 0, "owl", {P::Unit, true, true, false, 0},
     R"({"emoji": "🦉", "motion": "bob", "appear": "place"})"},
    {"Bunny", 25, 1, 0, "bunny", {P::Unit, false, true, false, 0},
     R"({"emoji": "🐰", "motion": "bob", "appear": "place"})"},
    {"Freeze", 75, 3, 0, "ice", {P::Unit, true, true, false, 0},
     R"({"emoji": "🧊", "appear": "place"})"},
    {"Blaze", 125, 3, 0, "exploding", {P::Unit, true, true, true, 0},
     R"({"emoji": "🧨", "appear": "place"})"},
    {"Raft", 25, 1, 0, "raft", {P::Floater, false, false, false, -1},
     R"({"emoji": "🛶", "appear": "splash"})"},
    {"Bear", 50, 3, 0, "bear", {P::Unit, true, false, false, 0},
     R"({"emoji": "🐻", "motion": "bob", "appear": "place"})"},
    {"Snake3", 325, 1, 0, "snake3", {P::Unit, true, false, false, 0},
     R"({"emoji": "🐉", "mirror": true, "motion": "bob", "appear": "place"})"},
    {"Otter", 25, 3, 0, "otter", {P::Floater, false, false, false, 0},
     R"({"emoji": "🦦", "mirror": true, "motion": "bob", "appear": "place"})"},
    {"Flame", 125, 3, 0, "flame", {P::Unit, true, false, false, 0},
     R"({"emoji": "🐲", "mirror": true, "motion": "bob", "appear": "place"})"},
    {"Trap", 100, 1, 0, "trap", {P::Unit, true, false, false, 0},
     R"({"emoji": "🪤", "appear": "place"})"},
    {"Fire", 175, 2, 0, "fire", {P::Unit, true, false, false, 0},
     R"({"emoji": "🔥", "appear": "place"})"},
    {"Stone2", 125, 2, 0, "stone_statue", {P::Unit, true, false, false, 0},
     R"({"emoji": "🪨", "appear": "place"})"},
    {"Duck", 0, 2, 0, "duck", {P::Floater, false, true, false, 0},
     R"({"emoji": "🦆", "mirror": true, "motion": "bob", "appear": "place"})"},
    {"Firefly", 25, 2, 0, "firefly", {P::Unit, true, false, false, 0},
     R"({"emoji": "🪲", "mirror": true, "motion": "bob", "appear": "place"})"},
    {"Giraffe", 125, 1, 0, "giraffe", {P::Unit, true, false, false, 0},
     R"({"emoji": "🦒", "mirror": true, "motion": "bob", "appear": "place"})"},
    {"Dove", 100, 3, 0, "dove", {P::Unit, true, false, false, 0},
     R"({"emoji": "🕊", "motion": "bob", "appear": "place"})"},
    {"Twins", 125, 1, 0, "twin", {P::Unit, true, false, false, 0},
     R"({"emoji": "🦝", "motion": "bob", "appear": "place"})"},
    {"Hedgehog", 125, 1, 0, "hedgehog", {P::Unit, true, false, false, 0},
     R"({"emoji": "🦔", "mirror": true, "motion": "bob", "appear": "place"})"},
    {"Wall", 125, 2, 0, "wall", {P::Wall, true, false, false, 1},
     R"({"emoji": "🧱", "appear": "place"})"},
    {"Elephant", 75, 2, 0, "elephant", {P::Unit, true, true, false, 0},
     R"({"emoji": "🐘", "mirror": true, "motion": "bob", "appear": "place"})"},
    {"Golden", 100, 1, 0, "golden", {P::Unit, true, false, false, 0},
     R"({"emoji": "🐒", "color": "#ffc21a", "mirror": true, "motion": "bob", "appear": "place", "badge": "⭐"})"},
    {"Pedestal", 50, 1, 0, "pedestal", {P::Pedestal, false, false, false, -1},
     R"({"emoji": "🏛", "appear": "place"})"},
    {"Silver", 100, 1, 0, "silver", {P::Unit, true, false, false, 0},
     R"({"emoji": "🐒", "color": "#bcc8e0", "mirror": true, "motion": "bob", "appear": "place", "badge": "💫"})"},
    {"Bell", 75, 2, 0, "bell", {P::Bell, true, false, false, 2},
     R"({"emoji": "🔔", "appear": "place"})"},
    {"Peel", 0, 1, 0, "peel", {P::Unit, true, false, false, 0},
     R"({"emoji": "🍌", "appear": "place"})"},
    {"Little", 50, 3, 0, "little", {P::Unit, true, false, false, 0},
     R"({"emoji": "🐣", "motion": "bob", "appear": "place"})"},
    {"Foot", 300, 1, 0, "foot", {P::Unit, true, false, false, 0},
     R"({"emoji": "🦣", "mirror": true, "motion": "bob", "appear": "place"})"},
    {"Yeti", 500, 3, 0, "yeti", {P::Unit, true, false, false, 0},
     R"({"emoji": "⛄", "motion": "bob", "appear": "place"})"},
    {"Banana", 225, 1, 1500, "banana", {P::Unit, true, false, false, 0},
     R"({"emoji": "🙉", "motion": "bob", "appear": "place"})"},
    {"Mole", 125, 2, 500, "mole", {P::Unit, false, false, false, 0},
     R"({"emoji": "🦡", "mirror": true, "motion": "bob", "appear": "place"})"},
    {"FourHands", 425, 3, 1500, "fourhands", {P::Unit, true, false, false, 0},
     R"({"emoji": "🦧", "mirror": true, "motion": "bob", "appear": "place"})"},
};
// clang-format on
}  // namespace cardtable
