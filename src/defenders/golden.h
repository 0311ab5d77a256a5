#pragma once
// Lobs an aimed shot at the nearest monster ahead on land, in water or in the air. One class for
// three units told apart by their layer: "Golden" throws Golden_ball, "Foot" Foot_ball, any other
// layer Silver_ball.
#include "battle/counting.h"
#include "defenders/rhythm.h"
#include "platform/sprite.h"
#include "platform/template.h"
#include "platform/world.h"

class Golden : public engine::Component {
 public:
  engagement::Rhythm rhythm;  // from its row of the unit table

  engine::TemplateRef monkeyBall;
  engine::ObjectRef ballShot;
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
  void throwAt(engine::GameObject& shot, engine::GameObject* target);
  int goldenLayer_ = -1;
  int footLayer_ = -1;
};
