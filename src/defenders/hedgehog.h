#pragma once
// Fires a fan of five spikes whenever any monster is listed in any lane, wherever it stands.
#include <array>

#include "battle/counting.h"
#include "defenders/rhythm.h"
#include "platform/sprite.h"
#include "platform/template.h"
#include "platform/world.h"

class Hedgehog : public engine::Component {
 public:
  engagement::Rhythm rhythm;  // from its row of the unit table

  // The four angled spikes; the first flies straight with the template's own velocity.
  struct Spike {
    float rotation;  // degrees about z
    float speedX, speedY;
  };
  static constexpr std::array<Spike, 4> kAngledSpikes{
      {{216, 14, 9}, {144, 14, -9}, {288, -6, 15}, {72, -6, -15}}};

  engine::TemplateRef ball;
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
  void fan();
};
