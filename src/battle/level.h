#pragma once
// The level banner: shows the level's name for a moment when the battle starts, then goes.
#include "data/player.h"
#include "platform/ui.h"
#include "platform/world.h"

class Level : public engine::Component {
 public:
  static constexpr float ShowTime = 1.5f;

  Player player;
  engine::Ref<engine::Text> text;  // found among the banner's children at creation

  void onCreate() override;
};
