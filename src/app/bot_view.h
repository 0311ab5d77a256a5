#pragma once
// Everything the reference player may know of a battle, in one place: what the window draws and
// nothing else. A look reads
//  - the monsters by their pictures (the kind is the picture's name, its pose says whether the armour
//    is off, a horse gallops or a catfish has come up), where they stand and which way they face;
//  - what stands on each cell, by its picture, whether it sleeps (its picture stands still) and
//    whether a snake is full (its swallowing pose);
//  - the bar: each card's picture and printed cost, whether it is bright (ready), dark (cooling
//    down) or greyed, which one is picked, and the removal tool;
//  - the gold counter's figure, the wave bar and the pickups lying on the field.
// A cloud that is more than half opaque hides whatever is under it: monsters there are not seen, and
// a cell under it shows what the player last saw there and what they have put there since. No hit
// point is drawn: a monster's toughness is what a player has learnt of its kind (monsterToughness),
// less the hits they have seen it flash under.
// Nothing here reads the lane registry, a template, a tag or the database.
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "battle/field.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "platform/world.h"

class Button_tap;
class Gold;

namespace app {

struct SeenMonster {
  engine::ObjectRef self;  // the picture the eye follows from one look to the next
  std::string_view kind;   // the picture's name ("monster", "fly", "witch", ...)
  float x = 0;
  int lane = 0;
  bool flies = false;
  bool swims = false;    // a catfish that has not come up yet: a fin on the water
  bool dropped = false;  // an armoured kind without its armour
  int health = 0;        // what the kind takes, as a player knows it
  float hitAt = -1;      // when it last flashed under a hit (game time; below 0: not yet)
};

// A picture's name as a look keeps it: the view writes each name it meets down once and numbers
// it, so that a look copies and compares the number. One view's numbers mean nothing to another's.
struct Picture {
  std::uint32_t id = 0;   // 0: no picture (an empty name)
  std::string_view name;  // the view's copy: valid for as long as the view
  bool operator==(const Picture& o) const { return id == o.id; }
};

struct SeenUnit {
  Picture picture;  // a card's name, or "dead", "puddle", "Blaze_mug"
  bool asleep = false;
  bool full = false;  // a snake that holds a monster and digests it (its swallowing pose)
};

struct SeenCell {
  bool exists = false;
  bool water = false;
  bool hidden = false;  // under a cloud: the units are what was last seen there
  std::uint32_t first = 0;
  std::uint32_t count = 0;
};

struct SeenCard {
  std::string name;  // the card's picture
  int cost = 0;      // printed on it
  bool shown = false;
  bool ready = false;  // bright: gold enough, not cooling down
  bool picked = false;
};

struct SeenPickup {
  engine::ObjectRef self;
  engine::Vec2 at{};
};

// A cloud over the field, drawn faded or not: the cells whose middles it covers.
struct SeenCloud {
  float left = 0, right = 0, bottom = 0, top = 0;
  bool opaque = false;  // hides what is under it
  bool covers(engine::Vec2 at) const {
    return at.x >= left && at.x <= right && at.y >= bottom && at.y <= top;
  }
};

struct Sight {
  double t = 0;  // game time of the look
  std::vector<SeenMonster> monsters;
  std::array<SeenCell, field::kCells> cells{};
  std::vector<SeenUnit> units;  // the cells' units, in cell order
  std::vector<SeenCard> cards;  // the bar's buttons, in their order
  bool toolShown = false;
  bool toolUsable = false;
  bool toolArmed = false;
  int gold = 0;
  float round = 0;  // the wave bar: how far along, out of maxRound
  float maxRound = 0;
  std::vector<SeenPickup> pickups;
  std::vector<SeenCloud> clouds;
};

// The hit points a player learns a kind takes (from the shots it needs), by picture name; 0 for a
// picture that is no monster. `dropped`: the armoured kinds without their armour.
int monsterToughness(std::string_view kind, bool dropped);

class BotView {
 public:
  explicit BotView(engine::World& world);
  // Looks at the field now.
  void look(Sight& into);
  // What the player has put on a cell (or taken off it) while a cloud hid it: remembered there.
  void placed(int cell, std::string_view picture);
  void emptied(int cell);
  // Whether the card button has darkened as a card does once it is played (its cool-down shows):
  // a cell that refuses the card leaves it bright.
  bool cooling(int button) const;
  // The view's number for a picture's name (the same name, the same number, for as long as the view).
  Picture intern(std::string_view name);
  // Where the pointer finds a pickup seen earlier now, if it still lies there.
  static bool stillThere(const SeenPickup& p, engine::Vec2& at);

 private:
  void findParts();
  void lookAtBar(Sight& s) const;
  void lookAtCells(Sight& s);
  void lookAtDrawn(Sight& s);
  bool underCloud(engine::Vec2 at) const;

  engine::World& world_;
  engine::Ref<Button_tap> bar_;
  engine::Ref<Gold> gold_;
  engine::Ref<engine::Slider> rounder_;
  std::vector<SeenCloud> clouds_;  // the clouds of this look
  // What each cell showed when it was last seen, for the looks where a cloud hides it.
  std::array<std::vector<SeenUnit>, field::kCells> remembered_;
  // The pictures' names met so far, each written once (a deque never moves what it holds).
  std::deque<std::string> names_;
  std::unordered_map<std::string_view, std::uint32_t> ids_;
  Picture snake_, firefly_;
};

}  // namespace app
