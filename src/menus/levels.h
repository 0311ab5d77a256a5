#pragma once
// The level screen: one button per level, usable up to the highest level unlocked. A click stores
// the chosen level and goes on to the deck screen when the player has more cards than one deck holds,
// else straight into the battle.
#include <vector>

#include "data/level_facts.h"
#include "data/player.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"

class Levels : public engine::Component {
 public:
  static constexpr int MaxLevel = levels::kCount;

  std::vector<engine::Ref<engine::Button>> buttons;  // level n at n - 1; each has a text child
  engine::Ref<engine::Text> back, sun, rain, river, cloud, sea;
  // The caption of every level group, in the order of levels::kGroups (the first five are the
  // named ones above).
  std::vector<engine::Ref<engine::Text>> captions;
  Player player;  // read at creation

  // Numbers and enables the unlocked levels' buttons, then captions the screen. A record that cannot
  // be read leaves every button as the scene made it.
  void onCreate() override;

  void onLevelClick(int level);
  void onHomeClick();

  // Where a level click leads: the deck screen when the unlocked cards are more than a deck holds.
  static bool needsDeckScreen(const Player& player) { return player.card > player.slot + 6; }
};
