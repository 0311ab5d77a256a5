/*
 * Copies the first stored player record into the component and writes its coin total to a label,
 * at creation and on each UpdateCoin call.
 */
#include "services/coin_counter.h"

#include <exception>
#include <string>
#include <vector>

#include "data/sqlite.h"
#include "platform/game_object.h"
#include "platform/log.h"

void Coin::onCreate() {
  if (!text) text = getComponentInChildren<engine::Text>(true);
  try {
    UpdateCoin();
  } catch (const std::exception& e) {
    engine::log(e.what());
  }
}

void Coin::UpdateCoin() {
  const std::vector<Player> rows = SQLite::getPlayer();
  // With no record the label keeps its text.
  if (rows.empty()) return;
  player = rows.front();
  if (engine::Text* label = text.get()) label->text = std::to_string(player.coin);
}
