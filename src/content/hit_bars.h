#pragma once
// Hit-point bars for the monsters in a battle: for the one under the pointer, and for every one
// while the player's "hit-point bars" setting is on. A bar, under the monster, shows the hit points
// it has left against those it came in with. It only reads the battle: nothing here draws on the
// battle's chance or moves time, and no bar is made until one is shown.
#include <string_view>
#include <vector>

#include "platform/sprite.h"
#include "platform/world.h"

namespace content {

class HitBars : public engine::Component {
 public:
  static constexpr float kWidth = 0.7f;    // world units, a full bar
  static constexpr float kHeight = 0.09f;  // world units
  static constexpr int kOrder = 66;        // above every lane and the explosions

  // The hit points a monster of that template comes in with; 0 for what is not a monster.
  static int fullHealthOf(std::string_view templateName);

  void onCreate() override;
  void update() override;

  // Whether every monster carries a bar, as the setting said when the battle opened.
  bool always = false;

 private:
  struct Bar {
    engine::Ref<engine::Sprite> back, fill;
  };
  Bar& bar(std::size_t k);
  // Hides the bars from the k-th on.
  void hideFrom(std::size_t first);
  std::vector<Bar> bars_;
};

}  // namespace content
