#pragma once
// The sky's gold on day battles: a gold pickup every 10 to 15 s, the first 5 s into the battle, at a
// random place along the field at the spawner's height. Night battles switch the spawner's object off.
#include "platform/template.h"
#include "platform/world.h"

class SpawnGold : public engine::Component {
 public:
  static constexpr float FirstDrop = 5;
  static constexpr float MinInterval = 10;
  static constexpr float MaxInterval = 15;
  static constexpr float HalfWidth = 5;  // drops fall up to this far either side of the field's middle

  engine::TemplateRef gold;  // a DropGold template
  float random = 0;          // x of the last drop
  float nextDrop = 0;

  void onCreate() override;
  void fixedUpdate() override;
};
