#pragma once
// The deployment bar: the card buttons, the cells they place units on, the removal tool, pause and
// double speed. A person and the headless bot press the same things: a card button (its listener
// calls OnButtonClick), a cell (its button, pressed by a pointer-down on the cell, calls OnBlockClick)
// and the tool, pause and speed buttons.
//
// The bar wires the card buttons, the cells and the removal tool's button itself when it is created;
// the pause and speed buttons are wired by the scene (see listen()).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/gold.h"
#include "battle/total_player.h"
#include "data/card.h"
#include "data/card_table.h"
#include "data/player.h"
#include "platform/template.h"
#include "platform/ui.h"
#include "platform/world.h"

class Button_tap : public engine::Component {
 public:
  engine::Ref<engine::Button> trumpetButton;
  engine::ObjectRef trumpetBlack;                    // shown while the removal tool is armed
  std::vector<engine::Ref<engine::Button>> buttons;  // card buttons, in deck order
  std::vector<engine::ObjectRef> blacks;             // selection highlight of each card button
  std::vector<engine::Ref<engine::Image>> fillers;   // cool-down fill of each card button
  std::vector<engine::ObjectRef> blocks;             // the 45 cells, by position
  engine::Ref<engine::Button> currentButton;
  engine::ObjectRef currentBlack;  // highlight of the selected card; none when nothing is selected
  engine::ObjectRef currentBlock;
  engine::Ref<Gold> gold;
  engine::Ref<TotalPlayer> total;
  engine::ObjectRef pauseBoard;
  bool pause = false;
  bool speed = false;
  engine::Ref<engine::Image> speedImage;
  std::array<std::string, 2> speedSprite;  // [0] normal speed, [1] fast
  std::int32_t currentPosition = 0;
  bool trumpet = false;
  std::vector<engine::TemplateRef> players;  // unit templates, by catalogue position
  Player player;

  // Time scale while fast.
  static constexpr float FastScale = 1.5f;

  // Selects card button k, or deselects it when it is the selected one. Ignored while it cools down.
  void OnButtonClick(int position);
  // A press on cell p (0..44): places the selected card there, or uses the armed removal tool.
  void OnBlockClick(int position);
  // Creates the unit on the pressed cell and pays for it.
  void spawn(const engine::TemplateRef& spawnPlayer, int spawnGold, int position);
  void onTrumpetClick();
  void onPauseClick();
  void onSpeedClick();
  // Drops the selected card or the armed removal tool (the other mouse button); returns whether
  // there was one.
  bool cancel();
  // Selects the next card along the bar (`step` 1) or the previous one (-1), round the end, passing
  // over cards that cool down or are not shown (the gamepad's shoulder buttons). Returns whether a
  // card is selected afterwards.
  bool selectNext(int step);

  void onCreate() override;

  // Whether a card is selected or the removal tool armed, and whether a press on cell p would place
  // the selected card there now (read by the cell highlight; changes nothing).
  bool choosing() const { return static_cast<bool>(currentBlack) || trumpet; }
  bool wouldPlace(int position) const;
  // Grows whenever a press was refused (a card on a cell that does not take it, a card still
  // cooling down); what shows the refusal watches it.
  int refusals = 0;

  // Makes `button` call `handler` on the bar, for as long as the bar exists.
  static void listen(engine::Button& button, const engine::Ref<Button_tap>& tap,
                     void (Button_tap::*handler)());

 private:
  enum class Outcome { Refuse, Place, Bucket };
  Outcome decide(const engine::GameObject& cell, const std::string& card) const;
  void place(int position);
  void useTrumpet();
  void startCoolDown();
  void deselect();
  // The traits of the card whose unit template is `unit` (a plain unit's when none is).
  const CardTraits& traitsOf(const engine::TemplateRef& unit) const;
  void wire();

  std::vector<Card> catalogue_;
};
