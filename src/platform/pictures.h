#pragma once
// Pictures the game's own tables give, beside the packaged sprite map: a card's or a monster's row
// holds its picture, so that adding one touches a single row. Each is a picture id and its entry in
// the sprite map's own form (the JSON text of one entry of "pictures", platform/sdl/sprite_map.h);
// the painter adds them to the map it loads.
//
// The list belongs to the services context (context.h): the game gives its pictures once at
// start-up, and a test's fresh context starts with none.
#include <string>
#include <vector>

namespace engine {

struct GivenPicture {
  std::string id;
  std::string entry;  // e.g. {"emoji": "🐒", "mirror": true}
};

// Adds a picture, or replaces the one given before under the same id.
void givePicture(std::string id, std::string entry);
// The pictures given in the current context, in the order given.
const std::vector<GivenPicture>& givenPictures();

}  // namespace engine
