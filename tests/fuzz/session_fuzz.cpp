// Any bytes as a session file (`run --input`, what `--record` writes): it is read whole or refused
// with a SessionError naming the line; nothing else escapes, whatever the nesting or the length.
#include <cstdint>
#include <string>

#include "app/session.h"
#include "data/physics_layers.h"
#include "fuzz_support.h"

// The game gives its physics layers before anything asks for one (data/physics_layers.h).
static const bool kLayersGiven = (definePhysicsLayers(), true);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const app::Session s = app::parseSession(text, "fuzz");
    double last = 0;
    for (const app::SessionInput& in : s.inputs) {
      if (in.rt < last || in.name.empty()) __builtin_trap();  // what the reader promises its replay
      last = in.rt;
    }
  } catch (const app::SessionError&) {
  }
  return 0;
}
