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

constexpr float kFallSpeed = 2;  // world units per second
constexpr float kFlySpeed = 50;  // world units per second, towards the counter
constexpr float kFadeTime = 3;   // the fade-out animation, seconds
constexpr float kMinLife = 10;   // an untouched pickup is gone 10 to 15 s after it appeared
constexpr float kMaxLife = 15;
constexpr float kRestRange = 3;  // it comes to rest up to this far above or below the middle
// ... but never lower than this: a bag's radius above the bottom lane's lower edge, so that none
// lies on the bottom bar over the coin counter or behind the offer button, out of a tap's reach.
constexpr float kLowestRest = field::laneY(field::kLanes - 1) - field::kCellSize / 2 + 0.35f;

// The game time at which an untouched pickup made now is gone.
float drawDeadTime(engine::Component& self);
// The height below which it stops falling (drawn around the middle, kLowestRest at the lowest).
float drawStayZone(engine::Component& self);

// One fixed step of a pickup nobody has touched: falls until it is below `stayZone`, and starts the
// fade (destruction in kFadeTime) once `deadTime` is that close.
void drift(engine::Component& self, engine::RigidBody* body, engine::Animator* anim, float deadTime,
           float stayZone, bool& deading);
// One fixed step of a tapped pickup: straight towards the target, landing on it once it is near.
void fly(engine::Component& self, const engine::GameObject* target);

}  // namespace pickup
