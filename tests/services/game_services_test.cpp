/*
 * Checks the desktop game services, which keep achievements and leaderboards in a JSON file, and
 * the queue through which answers are delivered. A call only queues its completion and
 * pumpGameServices runs it, so a test asks, pumps and then looks at the result or the file. The
 * first tests install the desktop implementation; the last ones use the fixture's fake to pin down
 * the queue, the replacement of an implementation and aimed failures.
 */
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/files.h"
#include "services_support.h"

namespace {
using servicestest::Op;
using servicestest::ServicesTest;

// The desktop stand-in, installed over the fixture's fake.
class DesktopServices : public ServicesTest {
 protected:
  // The base SetUp has to come first: it installs the fake, which would otherwise take the place
  // of desktop_.
  void SetUp() override {
    ServicesTest::SetUp();
    engine::setGameServices(desktop_);
  }
  nlohmann::json file() const {
    return nlohmann::json::parse(engine::files::readText(engine::DesktopGameServices::filePath()));
  }
  // Returns the player's score on a board, or nullopt when the answer is valid but holds no score.
  // valid starts false, so a callback that never runs fails the check too. The pump must happen
  // before the return because the callback writes to these locals.
  std::optional<std::int64_t> load(const std::string& id) {
    std::optional<std::int64_t> score;
    bool valid = false;
    desktop_->loadScores(id, {}, [&](const engine::LeaderboardScoreData& d) {
      valid = d.valid;
      score = d.playerScore;
    });
    engine::pumpGameServices();
    EXPECT_TRUE(valid);
    return score;
  }
  std::shared_ptr<engine::DesktopGameServices> desktop_ = std::make_shared<engine::DesktopGameServices>();
};

TEST_F(DesktopServices, CompletionsWaitForThePump) {
  std::optional<engine::SignInStatus> status;
  desktop_->authenticate([&](engine::SignInStatus s) { status = s; });
  EXPECT_FALSE(status) << "a completion must never run inside the call";
  EXPECT_EQ(desktop_->pendingCompletions(), 1);
  EXPECT_EQ(engine::pumpGameServices(), 1);
  EXPECT_EQ(status, engine::SignInStatus::Success);
}

TEST_F(DesktopServices, AlwaysSignedIn) {
  std::vector<engine::SignInStatus> statuses;
  bool social = false;
  desktop_->authenticate([&](engine::SignInStatus s) { statuses.push_back(s); });
  desktop_->manuallyAuthenticate([&](engine::SignInStatus s) { statuses.push_back(s); });
  desktop_->authenticateLocalUser([&](bool ok) { social = ok; });
  engine::pumpGameServices();
  EXPECT_EQ(statuses, (std::vector<engine::SignInStatus>{engine::SignInStatus::Success,
                                                         engine::SignInStatus::Success}));
  EXPECT_TRUE(social);
  EXPECT_TRUE(log_.contains("Game services: signed in as the desktop player"));
}

TEST_F(DesktopServices, KeepsUnlockedAchievementsInTheDataFolder) {
  // With currentLevel at 16 the check unlocks the rain achievement and the welcome call adds its
  // own, hence exactly two entries below.
  writePlayer(16);
  PlayServices::checkAchievements({});
  PlayServices::WelcomeToGame();
  settle();
  const auto achievements = file()["achievements"];
  EXPECT_EQ(achievements.size(), 2u);
  EXPECT_EQ(achievements[GPGSIds::achievement_rain_levels_are_completed], 100.0);
  EXPECT_EQ(achievements[GPGSIds::achievement_welcome_to_brindlemoor], 100.0);
  EXPECT_TRUE(log_.contains(std::string("Game services: achievement ") +
                            GPGSIds::achievement_welcome_to_brindlemoor + " unlocked"));
}

TEST_F(DesktopServices, BoardsKeepTheBestScoreAndGrowOverBattles) {
  const std::string earnGold = GPGSIds::leaderboard_who_earn_the_most_gold;
  EXPECT_EQ(load(earnGold), std::nullopt);
  PlayServices::addEarnGold(120);
  PlayServices::requestScore();
  settle();
  // The board keeps only the best score, so a bare 30 would lose to the 120 already there. The
  // second request therefore has to report the sum, 120 + 30 = 150.
  PlayServices::addEarnGold(30);
  PlayServices::requestScore();
  settle();
  EXPECT_EQ(load(earnGold), 150);
  EXPECT_EQ(file()["leaderboards"][earnGold], 150);
  EXPECT_EQ(PlayServices::state()._earnGold, 0);

  bool ok = false;
  desktop_->reportScore(90, earnGold, [&](bool r) { ok = r; });
  engine::pumpGameServices();
  // A score that does not beat the best is still a successful report.
  EXPECT_TRUE(ok);
  EXPECT_EQ(load(earnGold), 150) << "a lower score does not replace the best";
}

TEST_F(DesktopServices, ADamagedFileIsSetAsideAndTheBoardsStartAfresh) {
  const std::string path = engine::DesktopGameServices::filePath();
  engine::files::writeText(path, "{ not json");
  // This first read meets the damaged text, moves it to the .bad file and answers as an empty
  // board would.
  EXPECT_EQ(load(GPGSIds::leaderboard_who_spend_the_most_coins), std::nullopt);
  EXPECT_EQ(engine::files::readText(path + ".bad"), "{ not json");
  PlayServices::addSpendCoin(500);
  PlayServices::requestScore();
  settle();
  EXPECT_EQ(file()["leaderboards"][GPGSIds::leaderboard_who_spend_the_most_coins], 500);
}

TEST_F(DesktopServices, AScoreThatCannotBeSavedIsReportedAsFailed) {
  // A folder where the file should be: nothing can be written there.
  engine::files::makeDirectories(engine::DesktopGameServices::filePath());
  // Starts true, so only a callback that really reports failure can make the test pass.
  bool ok = true;
  desktop_->reportScore(10, GPGSIds::leaderboard_who_earn_the_most_coins, [&](bool r) { ok = r; });
  engine::pumpGameServices();
  EXPECT_FALSE(ok);
}

// --- the queue and the current implementation

TEST_F(ServicesTest, CompletionsQueuedByACompletionWaitForTheNextPump) {
  int loads = 0;
  // Each answer asks for another load. A pump runs only the completions that were waiting when it
  // began, so two pumps make exactly two loads; a pump that ran until the queue was empty would
  // never return here.
  std::function<void(const engine::LeaderboardScoreData&)> again = [&](const engine::LeaderboardScoreData&) {
    ++loads;
    services_->loadScores("board", {}, again);
  };
  services_->loadScores("board", {}, again);
  EXPECT_EQ(engine::pumpGameServices(), 1);
  EXPECT_EQ(engine::pumpGameServices(), 1);
  EXPECT_EQ(loads, 2);
}

TEST_F(ServicesTest, ReplacingTheImplementationDropsItsPendingCompletions) {
  bool ran = false;
  engine::gameServices().authenticate([&](engine::SignInStatus) { ran = true; });
  auto next = std::make_shared<engine::FakeGameServices>();
  engine::setGameServices(next);
  EXPECT_EQ(engine::pumpGameServices(), 0);
  EXPECT_FALSE(ran);
  EXPECT_EQ(&engine::gameServices(), next.get());
}

TEST_F(ServicesTest, FakeFailuresAimedAtOneBoardLeaveTheOthersAlone) {
  // Two failures, for board "a" only: "b" succeeds without using one up, the first two reports to
  // "a" fail and the third goes through.
  services_->failNext(Op::ReportScore, 2, "a");
  std::vector<std::string> results;
  for (const char* id : {"b", "a", "a", "a"}) {
    services_->reportScore(1, id,
                           [&, id](bool ok) { results.push_back(std::string(id) + (ok ? "+" : "-")); });
  }
  engine::pumpGameServices();
  EXPECT_EQ(results, (std::vector<std::string>{"b+", "a-", "a-", "a+"}));
}

}  // namespace
