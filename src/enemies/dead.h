#pragma once
// What a dying monster leaves behind for a moment (the death object of its Health).
#include "platform/world.h"

class Dead : public engine::Component {
 public:
  static constexpr float Lifetime = 0.9f;
  void onCreate() override;
};
