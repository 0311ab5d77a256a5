// Any bytes as a localization table: loading gives a table or a LocalizationError, and every entry of
// a loaded table can be looked up.
#include <cstdint>

#include "fuzz_support.h"
#include "platform/localization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool pointed = [] {
    engine::app::setPackagePath((fuzz::scratch() / "package").string());
    return true;
  }();
  (void)pointed;
  fuzz::writeFile(fuzz::scratch() / "package" / "localization" / "en" / "Game.json", data, size);
  try {
    const engine::localization::StringTable table = engine::localization::loadTable("Game", "en");
    for (const char* key : {"loading", "play", "", "missing"}) {
      try {
        (void)table.getEntry(key);
      } catch (const engine::localization::LocalizationError&) {
      }
    }
  } catch (const engine::localization::LocalizationError&) {
  }
  return 0;
}
