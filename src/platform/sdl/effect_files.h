#pragma once
// Internal to the backend: which sound file plays for an effect's clip name. An effect is
// <folder>/<clip>.ogg, or comes in variants <clip>_1.ogg, <clip>_2.ogg, ... that take turns: the next
// one is picked by a little generator of the presentation's own (never the battle's seeded chance,
// so that sound never changes a battle), and never the one that played just before. A few old clip
// names answer to the sound set's names ("refused" is "refuse"). A clip without a file has no path:
// the backend makes a tone for it instead.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sdl {

class EffectFiles {
 public:
  explicit EffectFiles(std::string folder = {}) : folder_(std::move(folder)) {}

  // The name in the sound set for a clip name the game uses.
  static std::string_view soundName(std::string_view clip);

  // The clip's files, variants in order; looked up once per clip.
  const std::vector<std::string>& files(std::string_view clip);
  // The file to play this time, or empty when the clip has none.
  std::string pick(std::string_view clip);

 private:
  struct Entry {
    std::vector<std::string> files;
    std::size_t last = SIZE_MAX;
  };
  Entry& entry(std::string_view clip);

  std::string folder_;
  std::map<std::string, Entry, std::less<>> entries_;
  std::uint32_t state_ = 0x9E3779B9u;  // the generator's state: fixed, sound needs no surprise
};

}  // namespace engine::sdl
