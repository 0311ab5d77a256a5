#pragma once
// Gives up on the screen that carries it after 20 seconds of game time and opens the home scene
// directly, without the loading scene.
#include "platform/component.h"

class Menu : public engine::Component {
 public:
  static constexpr float Wait = 20;

  float nextStart = 0;  // game time at which the home scene opens

  void onCreate() override;
  void update() override;

 private:
  bool leaving_ = false;
};
