#include "services/play_services.h"

#include "data/level_facts.h"
#include "data/sqlite.h"
#include "platform/app.h"
#include "platform/context.h"
#include "platform/log.h"
#include "platform/toast.h"
#include "services/gpgs_ids.h"

namespace {
// The achievement the player's level earns: the tutorial at the first, a group's at its boss level.
const char* achievementOfLevel(int level) {
  const LevelFacts* facts = levels::find(level);
  if (!facts) return nullptr;
  if (facts->difficulty == Difficulty::First) return GPGSIds::achievement_complete_the_tutorial;
  if (!facts->boss()) return nullptr;
  return GPGSIds::byName(levels::kGroups[static_cast<int>(facts->group)].achievement);
}
}  // namespace

PlayServices::State& PlayServices::state() { return engine::context().get<State>(); }

void PlayServices::onCreate() {
  if (!readPlayer()) return;
  if (!engine::app::isAndroid()) return;
  engine::gameServices().authenticate(ProcessAuthentication);
}

void PlayServices::ProcessAuthentication(engine::SignInStatus status) {
  if (status == engine::SignInStatus::Success) {
    engine::gameServices().authenticateLocalUser(SocialAuthentication);
  } else {
    // Cancelled or failed: ask the player again, until a sign-in succeeds.
    engine::gameServices().manuallyAuthenticate(ProcessAuthentication);
  }
}

void PlayServices::SocialAuthentication(bool /*success*/) {}

void PlayServices::WelcomeToGame() { ReportProgress(GPGSIds::achievement_welcome_to_brindlemoor); }

void PlayServices::ReportProgress(const char* achievementId) {
  // Progress 100 unlocks at once; a failed report is not retried.
  engine::gameServices().reportProgress(achievementId, 100.0, [](bool) {});
}

void PlayServices::checkAchievements(const std::function<void()>& action) {
  // A record that cannot be read earns nothing, but the level-up still has to be recorded.
  if (readPlayer()) {
    if (const char* achievement = achievementOfLevel(state()._player.currentLevel))
      ReportProgress(achievement);
  }
  if (action) action();
}

void PlayServices::requestScore() {
  checkLeaderBoard(GPGSIds::leaderboard_who_earn_the_most_gold, state()._earnGold);
  checkLeaderBoard(GPGSIds::leaderboard_who_spend_the_most_gold, state()._spendGold);
  checkLeaderBoard(GPGSIds::leaderboard_who_earn_the_most_coins, state()._earnCoin);
  checkLeaderBoard(GPGSIds::leaderboard_who_spend_the_most_coins, state()._spendCoin);
}

void PlayServices::checkLeaderBoard(const char* id, std::int64_t& counter) {
  // The counters live as long as the context, so the completions may keep their address.
  std::int64_t* amount = &counter;
  engine::LeaderboardScoreQuery query;
  query.start = engine::LeaderboardStart::PlayerCentered;
  query.rowCount = 1;
  query.collection = engine::LeaderboardCollection::Public;
  query.timeSpan = engine::LeaderboardTimeSpan::AllTime;
  engine::gameServices().loadScores(id, query, [id, amount](const engine::LeaderboardScoreData& data) {
    // Offline or not signed in: keep the amount for a later battle.
    if (!data.valid) return;
    const std::int64_t total = data.playerScore.value_or(0) + *amount;
    engine::gameServices().reportScore(total, id, [id, amount](bool success) {
      if (success) {
        *amount = 0;
      } else {
        checkLeaderBoard(id, *amount);
      }
    });
  });
}

void PlayServices::ShowToast(const std::string& message) { engine::showToast(message); }

bool PlayServices::readPlayer() {
  try {
    const auto players = SQLite::getPlayer();
    if (players.empty()) {
      engine::log("PlayServices: no player record");
      return false;
    }
    state()._player = players.front();
    return true;
  } catch (const SQLiteError& e) {
    engine::log(std::string("PlayServices: cannot read the player record: ") + e.what());
    return false;
  }
}
