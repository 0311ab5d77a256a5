#pragma once
// The hamster unit: drops a pickup where it stands every so often. With a gold template it drops
// every 15 to 20 s (faster with a higher `speed`); with a coin template every 30 to 45 s.
#include "platform/sprite.h"
#include "platform/template.h"
#include "platform/world.h"

class Hamster : public engine::Component {
 public:
  engine::TemplateRef gold;  // what it drops: a gold pickup, or a coin pickup (tagged "Coin")
  float nextSpawn = 0;
  engine::Ref<engine::Animator> anim;
  float speed = 1;  // divides the gold interval only

  void onCreate() override;
  void fixedUpdate() override;
};
