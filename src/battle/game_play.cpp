#include "battle/game_play.h"

#include <exception>
#include <optional>

#include "data/level_facts.h"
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
  Dress d;
  const LevelFacts* facts = levels::find(level);
  if (!facts) return d;
  if (facts->night) {
    // Night levels are dark and the sky gives no gold; the rain and the clouds come with their
    // groups.
    d.nightScreen = true;
    d.skyGold = false;
    if (facts->group == LevelGroup::Rain) d.rain = true;
    if (facts->group == LevelGroup::Cloud) d.clouds = true;
  }
  d.music = facts->boss() ? Music::Boss : facts->night ? Music::Night : Music::Day;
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
