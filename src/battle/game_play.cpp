#include "battle/game_play.h"

#include <exception>
#include <optional>

#include "data/sqlite.h"
#include "platform/log.h"

namespace {

enum class Music { Day, Night, Boss };

// How a level dresses the scene. An unset switch leaves the object as the scene has it.
struct Dress {
  Music music = Music::Day;
  std::optional<bool> nightScreen, skyGold, rain, clouds;
};

Dress dressFor(int level) {
  const bool boss = level == 8 || level == 16 || level == 24 || level == 32 || level == 40;
  Dress d;
  if (level >= 9 && level <= 16) {
    // Rain levels are dark; the sky gives no gold.
    d = {Music::Night, true, false, true, std::nullopt};
  } else if (level >= 25 && level <= 32) {
    // Cloud levels likewise, with the clouds instead of the rain.
    d = {Music::Night, true, false, std::nullopt, true};
  } else if (level == 40) {
    d = {Music::Day, true, false, std::nullopt, std::nullopt};
  }
  if (boss) d.music = Music::Boss;
  return d;
}

void showOrHide(const engine::ObjectRef& object, const std::optional<bool>& shown) {
  if (!shown) return;
  if (engine::GameObject* o = object.get()) o->setActive(*shown);
}

}  // namespace

void GamePlay::onCreate() {
  try {
    const auto players = SQLite::getPlayer();
    if (players.empty()) throw SQLiteError("the Player table is empty");
    player = players.front();
  } catch (const std::exception& e) {
    engine::log(std::string("GamePlay: ") + e.what());
    return;
  }

  const Dress d = dressFor(player.currentLevel);
  if (engine::AudioSource* source = audioSource.get()) {
    source->loop = true;
    source->clip = d.music == Music::Boss ? boss : d.music == Music::Night ? night : day;
  }
  showOrHide(nightScreen, d.nightScreen);
  showOrHide(spawnGold, d.skyGold);
  showOrHide(rain, d.rain);
  showOrHide(cloudZone, d.clouds);
}

void GamePlay::fixedUpdate() {
  engine::AudioSource* source = audioSource.get();
  if (source && !source->playing()) source->play();
}
