#pragma once
// The cool-down of one card button: after a placement its fill image runs down from full to empty,
// a little every fixed step, and the button ignores presses until it is empty again.
#include <cstdint>

#include "platform/ui.h"
#include "platform/world.h"

class Delay : public engine::Component {
 public:
  std::int32_t id = 0;       // deck position of the button, from 0
  float delayRate = 0.003f;  // fill taken off per fixed step; the card's delay class replaces it
  engine::Ref<engine::Text> text;
  engine::Ref<engine::Image> filler;  // the image on this object; enabled while cooling down
  engine::Ref<engine::Image> black;   // overlay shown while cooling down

  // Fill per fixed step of a delay class (1 shortest to 4 longest); 0 for any other class.
  static float rateOf(int delayClass);

  void onCreate() override;
  void fixedUpdate() override;
};
