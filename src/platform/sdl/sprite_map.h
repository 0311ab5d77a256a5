#pragma once
// The sprite map: which glyph or drawing stands for each picture id. Read from
// <package>/sprites/sprite_map.json:
//   {"pictures": {"Monkey": {"emoji": "🐒", "mirror": true},
//                 "ground": {"shape": "box", "color": "#7cb648", "letter": "G"},
//                 "dark": {"shape": "box", "color": "#ffffff", "outline": false}},
//    "poses": {"hit": {"scale": 1.12}, "dead": {"alpha": 0.45}, "water": {"dy": -0.12}}}
// "poses" says how each animator parameter the game sets shows while it is on (see layout.h);
// "stillBelow" is the sorting order under which the field is drawn once and kept (see stillBelow()).
// The pictures the game's tables give (platform/pictures.h: a card's or a monster's row) are added to
// the file's by load(); they are written as entries of "pictures" and read the same way.
// An id the map does not know (or any emoji entry while the emoji font is missing) is drawn as a
// fallback: a circle in a colour made from the id, with the id's first letter.
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/sdl/layout.h"

namespace engine::sdl {

struct Look {
  enum class Kind { Emoji, Box, Circle };
  Kind kind = Kind::Circle;
  std::string emoji;    // UTF-8 text of the glyph (Kind::Emoji)
  Color color;          // a shape's fill; multiplies an emoji
  std::string letter;   // written over a shape; may be empty
  bool mirror = false;  // the glyph faces the other way from the game's pictures
  bool outline = true;  // a shape's darker rim; plain fills (overlays, panels) go without
  // A shape's drawn surface: "grass", "water", "sand", "wood", "cloud", "night" (textured fills),
  // "rain" (falling streaks over the sprite's box); empty for a flat fill.
  std::string texture;
  std::string badge;   // a small second glyph in the picture's upper corner (tells look-alikes apart)
  bool enemy = false;  // a monster: drawn with the red rim every monster has
  std::string motion;  // "bob": a gentle rise and fall while the game runs
  bool puff = false;   // leaves a puff of smoke where it was when it goes
  std::string appear;  // a one-shot played when a sprite with this picture shows up
  std::string vanish;  // ... and when it goes
  // One-shots played when an animator parameter of the sprite's object turns on (a monster's "hit"
  // when it starts biting, a catfish's "up" when it surfaces), by parameter name.
  std::map<std::string, std::string, std::less<>> poseSounds;
  bool fallback = false;
  bool operator==(const Look&) const = default;
};

struct SpriteMapError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SpriteMap {
 public:
  // Throws SpriteMapError naming the problem (bad JSON, a bad entry and its id).
  static SpriteMap parse(std::string_view json);
  // The file's pictures and those the game gave (engine::givenPictures()). A damaged or missing file
  // is logged and gives only the given ones; a bad given entry is logged and draws as a fallback.
  static SpriteMap load(const std::string& path);
  // Adds (or replaces) one picture from the JSON text of its entry; throws SpriteMapError.
  void add(const std::string& id, std::string_view entry);
  // <package>/sprites/sprite_map.json
  static std::string defaultPath();

  // What to draw for `id`, falling back as described above.
  Look look(std::string_view id, bool emojiAvailable) const;
  // The entry itself, or null.
  const Look* find(std::string_view id) const;
  std::size_t size() const { return looks_.size(); }
  // The id of every entry, in order.
  std::vector<std::string> ids() const;
  const PoseTable& poses() const { return poses_; }
  // Sprites with a sorting order below this one are the still field (cells, ground, puddles, the
  // night): drawn once into a picture of their own and copied, until one of them changes.
  int stillBelow() const { return stillBelow_; }

  static Look fallback(std::string_view id);

 private:
  std::map<std::string, Look, std::less<>> looks_;
  PoseTable poses_;
  int stillBelow_ = 0;
};

// "#rrggbb" or "#rrggbbaa"; throws SpriteMapError.
Color parseColor(std::string_view text);
// A bright, stable colour made from the id (the same id always gets the same colour).
Color hashedColor(std::string_view id);

}  // namespace engine::sdl
