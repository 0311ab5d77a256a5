#pragma once
// On each card button of the bar: the button is usable only while the battle gold pays for its card,
// so the bar itself never has to check the gold.
#include <cstdint>
#include <string>

#include "battle/gold.h"
#include "battle/total_player.h"
#include "platform/ui.h"
#include "platform/world.h"

class CheckGold : public engine::Component {
 public:
  std::int32_t cardGold = 0;  // cost of the card shown on the button
  engine::Ref<Gold> gold;
  engine::Ref<TotalPlayer> total;
  std::string currentSprite;  // the button's picture when it was created
  engine::Ref<engine::Button> cardButton;

  void onCreate() override;
  void fixedUpdate() override;

  // Takes the button's picture now and the cost of the card it shows. Runs at creation; CardImage
  // runs it again after putting the deck's pictures on the buttons, whichever is created first.
  void rememberPicture();
};
