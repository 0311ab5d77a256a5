#pragma once
// The game's side of the phone's game services: sign-in when the home screen opens, achievements for
// milestones of progress, and four leaderboards of running totals fed from counters kept in memory.
// Everything but the sign-in at creation is static and called from the battle.
#include <cstdint>
#include <functional>
#include <string>

#include "data/player.h"
#include "platform/component.h"
#include "platform/facilities/game_services.h"

class PlayServices : public engine::Component {
 public:
  // Reads the player record; on Android starts the sign-in, asking again until it succeeds.
  void onCreate() override;

  // Leaving the intro video.
  static void WelcomeToGame();
  // Unlocks the achievement of the level just won (the stored currentLevel, read fresh), then runs
  // `action`, so the achievement is decided on the record as it was before the level-up.
  static void checkAchievements(const std::function<void()>& action);
  // Adds what was counted since the last successful submission to each of the four leaderboards.
  static void requestScore();

  static void addEarnGold(std::int64_t amount) { state()._earnGold += amount; }
  static void addSpendGold(std::int64_t amount) { state()._spendGold += amount; }
  static void addEarnCoin(std::int64_t amount) { state()._earnCoin += amount; }
  static void addSpendCoin(std::int64_t amount) { state()._spendCoin += amount; }

  // A short message on the phone's toast (dropped where there is no activity to show it over).
  static void ShowToast(const std::string& message);

  // Kept in the services context for the whole run and never stored: the last player record read,
  // and the amounts counted since each board's last successful submission.
  struct State {
    Player _player;
    std::int64_t _earnGold = 0;
    std::int64_t _spendGold = 0;
    std::int64_t _earnCoin = 0;
    std::int64_t _spendCoin = 0;
  };
  static State& state();

 private:
  static void ProcessAuthentication(engine::SignInStatus status);
  static void SocialAuthentication(bool success);
  static void ReportProgress(const char* achievementId);
  // Loads the player's score on `id` and submits it plus `counter`; clears the counter once the
  // submission succeeds, starts over when it fails.
  static void checkLeaderBoard(const char* id, std::int64_t& counter);
  // The first player record; false (and a log line) when it cannot be read.
  static bool readPlayer();
};
