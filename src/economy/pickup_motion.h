#pragma once
// What the three pickups share, kept as free functions so each stays its own component: how a
// pickup falls, rests, fades and flies to its counter once tapped.
#include "battle/field.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace pickup {

// The drop ranges are laid out around the middle of the field (the centre of lane 2).
inline constexpr engine::Vec2 kFieldMiddle = field::cellCenter(field::kCells / 2);

// How a pickup moves and how long it lasts: set by its template from its row of the pickup table
// (content/pickups.cpp).
struct Motion {
  float fallSpeed = 0;             // world units per second
  float flySpeed = 0;              // world units per second, towards the counter
  float fadeTime = 0;              // the fade-out animation, seconds
  float minLife = 0, maxLife = 0;  // an untouched pickup is gone this long after it appeared
  float restRange = 0;             // it comes to rest up to this far above or below the middle
};

// ... but never lower than this: a bag's radius above the bottom lane's lower edge, so that none
// lies on the bottom bar over the coin counter or behind the offer button, out of a tap's reach.
constexpr float kLowestRest = field::laneY(field::kLanes - 1) - field::kCellSize / 2 + 0.35f;

// The game time at which an untouched pickup made now is gone.
float drawDeadTime(engine::Component& self, const Motion& m);
// The height below which it stops falling (drawn around the middle, kLowestRest at the lowest).
float drawStayZone(engine::Component& self, const Motion& m);

// One fixed step of a pickup nobody has touched: falls until it is below `stayZone`, and starts the
// fade (destruction in m.fadeTime) once `deadTime` is that close.
void drift(engine::Component& self, const Motion& m, engine::RigidBody* body, engine::Animator* anim,
           float deadTime, float stayZone, bool& deading);
// One fixed step of a tapped pickup: straight towards the target, landing on it once it is near.
void fly(engine::Component& self, const Motion& m, const engine::GameObject* target);

}  // namespace pickup
