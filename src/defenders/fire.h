#pragma once
// The fire: sets the shots that pass through it alight. An ice shot ("IceBall") becomes a plain
// shot on the layer "Default" (so no fire lights it again); a shot on the layer "Burn" becomes a
// fire ball, one that strikes flying monsters when it was a giraffe's ("GiraffeBall").
#include "platform/physics.h"
#include "platform/template.h"

class Fire : public engine::Component {
 public:
  engine::TemplateRef fireBall;    // carries Fire_ball
  engine::TemplateRef monkeyBall;  // the plain shot

  void onTriggerEnter(engine::Collider& other) override;
};
