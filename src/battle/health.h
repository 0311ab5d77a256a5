#pragma once
// Hit points of a unit or a monster. Attackers write `health` directly; on the next fixed step at 0
// or below the object is replaced by its death object (and a monster may drop a coin).
#include <cstdint>

#include "platform/sprite.h"
#include "platform/template.h"
#include "platform/world.h"

class Health : public engine::Component {
 public:
  std::int32_t health = 1;
  engine::TemplateRef destroyObject;  // must carry a sprite
  engine::Ref<engine::Sprite> sprite;
  engine::TemplateRef coin;  // none for units

  void onCreate() override;
  void fixedUpdate() override;

 private:
  std::int32_t seen_ = 0;  // the hit points at the last step, to tell when a hit landed
};
