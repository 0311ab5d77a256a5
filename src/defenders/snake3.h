#pragma once
// Spits into its own lane and both neighbouring lanes at whatever the registry lists there.
#include "battle/counting.h"
#include "defenders/rhythm.h"
#include "platform/sprite.h"
#include "platform/template.h"
#include "platform/world.h"

class Snake3 : public engine::Component {
 public:
  engagement::Rhythm rhythm;  // from its row of the unit table

  engine::TemplateRef snakeBall;
  engine::ObjectRef ballShot;
  engine::ObjectRef ballShot2;  // over the neighbouring lane towards lane 0
  engine::ObjectRef ballShot3;  // over the neighbouring lane towards lane 4
  float nextHit = 0;
  float hitRate = 0;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Sprite> sprite;
  bool hit = false;
  bool onHit = false;
  engine::Ref<Counting> counting;

  void onCreate() override;
  void fixedUpdate() override;

 private:
  void setHitting();
  void clearHitting();
};
