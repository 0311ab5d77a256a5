#pragma once
// A cloud of the cloud levels (25 to 32): it hides the part of the field under it, and fades out
// (5 of 255 opacity per fixed step, 51 steps in all) while a firefly stands under it, or for 30 s
// after a bird's shot has struck it, whatever the fireflies do meanwhile. It trembles in place.
//
// The object carries the tag "Cloud", a sprite and a trigger over the area it hides (and a rigid
// body at rest, so that the units standing under it are heard).
#include <cstdint>

#include "battle/cloud_cover.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/world.h"

class Cloud : public engine::Component, public CloudCover {
 public:
  static constexpr std::uint8_t AlphaStep = 5;
  static constexpr float Tremble = 0.0001f;

  bool hide = false;    // fading out, or transparent
  bool hiding = false;  // cleared by a bird's shot; ignores fireflies until nextCloud
  engine::Ref<engine::Sprite> sprite;
  std::uint8_t alpha = 255;
  float nextCloud = 0;  // game time at which a bird-cleared cloud returns
  float cloudRate = 30;
  bool move = false;  // which way the next tremble goes

  void birdHide() override;
  void setHide(bool value) override;

  void onCreate() override;
  void fixedUpdate() override;
  void update() override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
};
