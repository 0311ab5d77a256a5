/*
 * Turns a board button's name into the next scene, storing the next level first where one is due.
 * The decision sits in the static leave(), which works on the caller's record, so this component
 * and code without a BoardExit share it.
 */
#include "services/board_exit.h"

#include <exception>

#include "data/sqlite.h"
#include "platform/log.h"
#include "services/loading.h"

namespace {
// The first player record, or `fallback` (and a log line) when it cannot be read.
Player firstPlayer(const Player& fallback) {
  try {
    const auto players = SQLite::getPlayer();
    if (!players.empty()) return players.front();
    engine::log("Board: no player record");
  } catch (const std::exception& e) {
    engine::log(std::string("Board: ") + e.what());
  }
  return fallback;
}
}  // namespace

void BoardExit::onCreate() { player = firstPlayer(player); }

void BoardExit::CheckType(std::string_view eventType) { leave(world(), eventType, player); }

void BoardExit::leave(engine::World& world, std::string_view eventType, Player& player) {
  if (eventType == Next) {
    // With 6 stored cards raised to 7 by the win, the re-read sends level 12 to Preview with 13
    // stored; if the read fails, the record stays at 6 and Ground is chosen.
    if (player.card == 6) player = firstPlayer(player);
    if (player.card <= 6) {
      SQLite::chooseLevel(player.currentLevel + 1);
      Loading::goToLoading(world, Loading::SCENE_GROUND);
    } else if (player.currentLevel <= 39) {
      SQLite::chooseLevel(player.currentLevel + 1);
      Loading::goToLoading(world, Loading::SCENE_PREVIEW);
    } else {
      Loading::goToLoading(world, Loading::SCENE_LEVEL);
    }
  } else if (eventType == Replay) {
    Loading::goToLoading(world, player.card < 7 ? Loading::SCENE_GROUND : Loading::SCENE_PREVIEW);
  } else if (eventType == Home) {
    Loading::goToLoading(world, Loading::SCENE_HOME);
  }
}
