/*
 * Hands the game's layer names to the engine.
 */
#include "data/physics_layers.h"

#include <string>
#include <vector>

#include "platform/layers.h"

// Array order must survive: physicsLayer() returns positions as ids.
void definePhysicsLayers() { engine::layers::define({kPhysicsLayers.begin(), kPhysicsLayers.end()}); }
