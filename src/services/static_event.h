#pragma once
// Sets the frame rate the whole game aims at and keeps its own object alive across scene changes.
#include "platform/component.h"

class StaticEvent : public engine::Component {
 public:
  static constexpr int TargetFrameRate = 120;

  void onCreate() override;
};
