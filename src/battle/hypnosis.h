#pragma once
// Turning a monster to the player's side. The owl does it to what walks into it, and a witch that
// has been turned does it to its summons, so the mechanism lives here, below both.
//
// A turned monster bites monsters instead of units (its Speed's collisionTag becomes "Enemy"),
// walks the other way (subSpeed -1), carries the tag "Player" (the lane registry drops it, monsters
// fight it), keeps its layer "Monster", faces the other way and lets go of what it was biting.
//
//   hypnosis::turn(monster);                  // the owl, the witch
//   if (hypnosis::isTurned(witch)) ...        // tag "Player" on the layer "Monster"
#include "platform/world.h"

// Mixed into every biting monster behaviour (alongside engine::Component): turning a monster asks
// each of them to let go of what it bites.
class Biter {
 public:
  virtual void letGo() = 0;

 protected:
  Biter() = default;
  ~Biter() = default;
};

namespace hypnosis {

// Turns `monster` as described above and returns it.
engine::GameObject& turn(engine::GameObject& monster);

// A monster on the player's side: tagged "Player" and on the layer "Monster".
bool isTurned(const engine::GameObject& o);

}  // namespace hypnosis
