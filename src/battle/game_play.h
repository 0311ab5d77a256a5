#pragma once
// Dresses a battle scene for the level being played: the music (day, night or boss), and the night
// screen, the gold from the sky, the rain and the clouds switched on or off. Keeps the music going.
#include <string>

#include "data/player.h"
#include "platform/ui.h"
#include "platform/world.h"

class GamePlay : public engine::Component {
 public:
  Player player;
  engine::Ref<engine::AudioSource> audioSource;
  std::string day, night, boss;  // music clips
  engine::ObjectRef nightScreen;
  engine::ObjectRef spawnGold;
  engine::ObjectRef cloudZone;
  engine::ObjectRef rain;

  void onCreate() override;
  // Starts the music at the first step and again whenever it has stopped.
  void fixedUpdate() override;
};
