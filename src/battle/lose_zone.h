#pragma once
// The player's end of the lanes: an attacker that stays in this trigger loses the battle. Monsters
// turned to the player's side and catfish that have not surfaced pass harmlessly.
//
// Scene wiring: a trigger collider on the same object, `source` and `clip` (the defeat sound),
// `loseBoard` (hidden, with a Text among its children) and `pause` (the pause button).
#include <string>

#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/world.h"

class LoseZone : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> source;
  std::string clip;
  engine::ObjectRef loseBoard;
  engine::Ref<engine::Button> pause;

  void onTriggerStay(engine::Collider& other) override;

  // Whether the battle has been lost here.
  bool lost() const { return lost_; }

 private:
  bool lost_ = false;
};
