#pragma once
// The battle gold counter under "Board". Units are paid from it; pickups add to `currentGold`
// directly and the counter cuts it back to its cap on its next fixed step; it redraws every frame.
#include <cstdint>

#include "platform/ui.h"
#include "platform/world.h"

class Gold : public engine::Component {
 public:
  // More than this is never kept: the label has room for four digits.
  static constexpr std::int32_t MaxGold = 9999;

  std::int32_t currentGold = 0;  // the starting gold is scene data
  engine::Ref<engine::Text> text;

  // Adds `value` (negative to pay) and counts it as gold earned or spent.
  void setGold(std::int32_t value);

  void fixedUpdate() override;
  // Frames go on while the game is paused: the label always shows the gold there is.
  void update() override;

  // The battle's counter: the first one on the object "Board" or below it; none without a board.
  static engine::Ref<Gold> onBoard(const engine::World& world);
};
