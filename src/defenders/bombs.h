#pragma once
// The timed bombs: they go off once, 1 to 1.5 s after being placed, and then die through their own
// hit points. The wizard bursts (on the "Blaze" layer it is the blaze bomb and blazes instead), the
// flame breathes one fire forward and one backward along its lane, the ice block sends a ring of
// sixteen freezing shots. Where a blast sits in its cell is template data (`expLocal`).
#include "battle/health.h"
#include "platform/math.h"
#include "platform/sprite.h"
#include "platform/template.h"
#include "platform/world.h"

class Wizard : public engine::Component {
 public:
  float fuseMin = 0, fuseMax = 0;  // seconds from its placing to the blast: from its row
  float timeExp = 0;
  engine::TemplateRef exp;  // a WizardExp blast, or a Blaze_exp on the "Blaze" layer
  engine::Ref<Health> health;
  engine::Ref<engine::Sprite> sprite;
  engine::Vec2 expLocal;  // the blast's place in the cell's frame

  void onCreate() override;
  void fixedUpdate() override;

 private:
  bool gone_ = false;
  int blazeLayer_ = -1;
};

class Flame : public engine::Component {
 public:
  float forward = 0;               // the forward flame's speed, set by its template
  float fuseMin = 0, fuseMax = 0;  // seconds from its placing to the blast: from its row
  float timeExp = 0;
  engine::TemplateRef exp;  // carries Flame_ball
  engine::ObjectRef ballShot;
  engine::Ref<Health> health;
  engine::Vec2 expLocal;

  void onCreate() override;
  void fixedUpdate() override;

 private:
  bool gone_ = false;
};

class Freeze : public engine::Component {
 public:
  float fuseMin = 0, fuseMax = 0;  // seconds from its placing to the blast: from its row
  float timeExp = 0;
  engine::Ref<Health> health;
  engine::TemplateRef freeze_ball;  // carries Freeze_ball
  engine::ObjectRef ballShot;

  void onCreate() override;
  void fixedUpdate() override;
  // The ring of sixteen freezing shots from `ballShot`.
  void freeze();

 private:
  bool gone_ = false;
};
