#pragma once
// The status of a monster: its speed factor and the cold, freeze and stun effects that units put
// on it, shown as a tint. Also names the tag the monster attacks.
#include <string>

#include "platform/sprite.h"
#include "platform/world.h"

class Speed : public engine::Component {
 public:
  static constexpr float TimeRate = 5.0f;

  float speed = 1;
  float subSpeed = 1;  // -1 once turned to the player's side
  float stunSpeed = 1;
  engine::ObjectRef stunObject;
  std::string collisionTag = "Player";
  bool freeze = false;
  float nextStun = 0;
  float nextTime = 0;
  engine::Color normalColor;
  engine::Color coldColor{0, 0.7f, 1, 1};
  engine::Color freezeColor{0, 0.5f, 1, 1};
  engine::Ref<engine::Sprite> sprite;
  bool stun = false;

  void setCold();
  void setFreeze();
  void clearCold();
  void setStun();
  void setHardStun();

  void onCreate() override;
  void fixedUpdate() override;
};
