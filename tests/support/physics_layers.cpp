// Linked into every runner of the game's folders: the game gives its physics layers at start-up, as
// main() does, before any test asks for one.
#include "data/physics_layers.h"

namespace {
const bool kLayersGiven = (definePhysicsLayers(), true);
}  // namespace
