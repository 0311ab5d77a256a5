/*
 * Fills in the level banner from the player record and schedules its removal.
 */
#include "battle/level.h"

#include <exception>
#include <string>

#include "data/game_localize.h"
#include "data/sqlite.h"
#include "platform/log.h"

void Level::onCreate() {
  // The banner goes after its moment whatever it could show.
  world().destroy(gameObject(), ShowTime);
  try {
    const auto players = SQLite::getPlayer();
    // Thrown so that an empty table ends in the same log line as a failed read.
    if (players.empty()) throw SQLiteError("the Player table is empty");
    player = players.front();
    text = gameObject().getComponentInChildren<engine::Text>(true);
    if (engine::Text* t = text.get()) {
      // Enabled before the text is built, so a failed lookup leaves the earlier text showing.
      t->setEnabled(true);
      t->text = GameLocalize::getGame(GameLocalize::KeyLevel) + " " + std::to_string(player.currentLevel);
    }
  } catch (const std::exception& e) {
    engine::log(std::string("Level: ") + e.what());
  }
}
