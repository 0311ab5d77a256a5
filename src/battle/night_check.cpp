#include "battle/night_check.h"

#include <exception>
#include <string>

#include "data/sqlite.h"
#include "platform/log.h"

bool NightCheck::isNight(int level) {
  return (level >= 9 && level <= 16) || (level >= 25 && level <= 32) || level == 40;
}

void NightCheck::onCreate() {
  renderer = getComponent<engine::Sprite>();
  try {
    const auto players = SQLite::getPlayer();
    if (players.empty()) throw SQLiteError("the Player table is empty");
    player = players.front();
  } catch (const std::exception& e) {
    engine::log(std::string("NightCheck: ") + e.what());
    return;
  }
  if (engine::Sprite* s = renderer.get()) s->setEnabled(isNight(player.currentLevel));
}
