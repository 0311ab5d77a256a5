// Any bytes as settings.json: the store reads what it can, keeps a damaged file aside, and every
// lookup answers with a value or its fallback.
#include <cstdint>

#include "fuzz_support.h"
#include "platform/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::writeFile(fuzz::scratch() / "data" / "settings.json", data, size);
  engine::settings::reload();
  for (const char* key : {"intro", "music", "language", "", "0"}) {
    (void)engine::settings::hasKey(key);
    (void)engine::settings::getInt(key, 7);
    (void)engine::settings::getString(key, "x");
  }
  engine::settings::setInt("music", 3);
  (void)engine::settings::getInt("music");
  return 0;
}
