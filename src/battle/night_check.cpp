/*
 * Reads the player record once at creation and shows or hides its own sprite according to whether
 * the current level is a night level.
 */
#include "battle/night_check.h"

#include <exception>
#include <string>

#include "data/level_facts.h"
#include "data/sqlite.h"
#include "platform/log.h"

bool NightCheck::isNight(int level) { return levels::isNight(level); }

void NightCheck::onCreate() {
  renderer = getComponent<engine::Sprite>();
  try {
    const auto players = SQLite::getPlayer();
    if (players.empty()) throw SQLiteError("the Player table is empty");
    player = players.front();
  } catch (const std::exception& e) {
    engine::log(std::string("NightCheck: ") + e.what());
    // Without a record the sprite keeps the enabled state it already had.
    return;
  }
  if (engine::Sprite* s = renderer.get()) s->setEnabled(isNight(player.currentLevel));
}
