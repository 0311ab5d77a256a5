// Any text as the sprite map: parsing gives a map or a SpriteMapError, and a parsed map answers for
// any picture id.
#include <cstdint>
#include <string_view>

#include "platform/sdl/sprite_map.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const engine::sdl::SpriteMap map = engine::sdl::SpriteMap::parse(text);
    for (std::string_view id : {"Monkey", "ground", "", "\xff"}) {
      (void)map.look(id, true);
      (void)map.look(id, false);
    }
  } catch (const engine::sdl::SpriteMapError&) {
  }
  return 0;
}
