#pragma once
// The coin counter on the object "Coin" (the battles and the preview): shows the stored coin total.
// It sits here, below the battle and the menus, because both show it.
#include "data/player.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"

class Coin : public engine::Component {
 public:
  Player player;  // the record last read
  engine::Ref<engine::Text> text;

  // Reads the stored total and shows it.
  void UpdateCoin();

  void onCreate() override;
};
