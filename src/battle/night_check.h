#pragma once
// A sprite that is shown only on night levels (9 to 16, 25 to 32 and 40).
#include "data/player.h"
#include "platform/sprite.h"
#include "platform/world.h"

class NightCheck : public engine::Component {
 public:
  Player player;
  engine::Ref<engine::Sprite> renderer;  // its own sprite

  void onCreate() override;

  static bool isNight(int level);
};
