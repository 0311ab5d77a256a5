/*
 * Checks PlayServices against fake game services that record each call and hold back their answers
 * until pumped. Amounts gather in four counters in shared state; requestScore loads each board's
 * score, submits score plus counter when the load answers, and clears the counter once the
 * submission succeeds. Other tests cover the achievement chosen from the player record and the
 * chain of sign-in requests started when the component is created. Since answers arrive per pump,
 * a test can look at the state between a request and its reply.
 */
#include <functional>
#include <optional>

#include "data/sqlite.h"
#include "platform/world.h"
#include "services_support.h"

namespace {
using servicestest::Op;
using servicestest::ServicesTest;

// --- counters

struct CounterCase {
  const char* name;
  void (*add)(std::int64_t);
  // A pointer to member, applied to the current state when the test runs, so one test body serves
  // all four counters.
  std::int64_t PlayServices::State::*counter;
};

class Counters : public ServicesTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(Counters, EachAddGrowsItsOwnCounterOnly) {
  const CounterCase& c = GetParam();
  // 25 + 15 - 5 leaves 35, which shows that a negative amount is accepted and lowers the counter.
  c.add(25);
  c.add(15);
  c.add(-5);
  const PlayServices::State& s = PlayServices::state();
  EXPECT_EQ(s.*c.counter, 35);
  // The sum over all four counters must equal the one under test, so an amount that also landed in
  // another counter would push it past 35.
  const std::int64_t total = s._earnGold + s._spendGold + s._earnCoin + s._spendCoin;
  EXPECT_EQ(total, 35) << "another counter moved";
  // Counting is memory only: nothing reaches the services until a battle ends.
  EXPECT_TRUE(services_->calls().empty());
}

INSTANTIATE_TEST_SUITE_P(
    All, Counters,
    ::testing::Values(CounterCase{"earnGold", PlayServices::addEarnGold, &PlayServices::State::_earnGold},
                      CounterCase{"spendGold", PlayServices::addSpendGold, &PlayServices::State::_spendGold},
                      CounterCase{"earnCoin", PlayServices::addEarnCoin, &PlayServices::State::_earnCoin},
                      CounterCase{"spendCoin", PlayServices::addSpendCoin, &PlayServices::State::_spendCoin}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ServicesTest, CountersHoldSixtyFourBitAmounts) {
  // A single 3,000,000,000 already exceeds a signed 32-bit integer, and the sum of 6,000,000,000
  // exceeds an unsigned one.
  PlayServices::addEarnGold(3'000'000'000);
  PlayServices::addEarnGold(3'000'000'000);
  EXPECT_EQ(PlayServices::state()._earnGold, 6'000'000'000);
}

// --- achievements

struct AchievementCase {
  int currentLevel;
  const char* const* achievement;  // nullptr: nothing is reported
};

class Achievements : public ServicesTest, public ::testing::WithParamInterface<AchievementCase> {};

TEST_P(Achievements, TheLevelJustWonDecidesTheAchievement) {
  const AchievementCase& c = GetParam();
  // The other two progress values stay at their default of 40, so a choice based on level instead
  // of currentLevel would report the sea achievement for case 2 and fail.
  writePlayer(c.currentLevel);
  int actions = 0;
  PlayServices::checkAchievements([&] { ++actions; });
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(PlayServices::state()._player.currentLevel, c.currentLevel);
  const auto reports = services_->callsOf(Op::ReportProgress);
  if (!c.achievement) {
    // The streamed id is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(reports.empty()) << reports.front().id;
    return;
  }
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, *c.achievement);
  EXPECT_EQ(reports[0].progress, 100.0);
}

// Level 1 and the multiples of eight up to 40 earn something; neighbours such as 7 and 9 around 8
// must report nothing, which pins the match to exact levels.
INSTANTIATE_TEST_SUITE_P(
    Levels, Achievements,
    ::testing::Values(AchievementCase{1, &GPGSIds::achievement_complete_the_tutorial},
                      AchievementCase{8, &GPGSIds::achievement_sun_levels_are_completed},
                      AchievementCase{16, &GPGSIds::achievement_rain_levels_are_completed},
                      AchievementCase{24, &GPGSIds::achievement_river_levels_are_completed},
                      AchievementCase{32, &GPGSIds::achievement_cloud_levels_are_completed},
                      AchievementCase{40, &GPGSIds::achievement_sea_levels_are_completed},
                      AchievementCase{2, nullptr}, AchievementCase{7, nullptr}, AchievementCase{9, nullptr},
                      AchievementCase{17, nullptr}, AchievementCase{39, nullptr}),
    [](const auto& p) { return "level" + std::to_string(p.param.currentLevel); });

TEST_F(ServicesTest, AchievementIsDecidedOnTheRecordBeforeTheLevelUp) {
  writePlayer(/*currentLevel=*/8, /*level=*/8, /*card=*/8);
  std::size_t reportsWhenActionRan = 0;
  PlayServices::checkAchievements([&] {
    // Recorded inside the action, because a count taken after checkAchievements returns could not
    // tell which of the two came first.
    reportsWhenActionRan = services_->callsOf(Op::ReportProgress).size();
    // The level-up, and a record that now reads as level 9.
    SQLite::upLevel(9, 9);
    SQLite::chooseLevel(9);
  });
  EXPECT_EQ(reportsWhenActionRan, 1u) << "the achievement must be reported before the action runs";
  const auto reports = services_->callsOf(Op::ReportProgress);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, GPGSIds::achievement_sun_levels_are_completed);
  // The action has raised the stored level to 9, but the copy in memory was read before it ran and
  // still says 8.
  EXPECT_EQ(PlayServices::state()._player.level, 8);
}

TEST_F(ServicesTest, AnUnreadableRecordEarnsNothingButTheActionStillRuns) {
  // No database at all.
  int actions = 0;
  PlayServices::checkAchievements([&] { ++actions; });
  EXPECT_EQ(actions, 1);
  EXPECT_TRUE(services_->calls().empty());
}

TEST_F(ServicesTest, AFailedAchievementReportIsNotRetried) {
  writePlayer(1);
  // This failure is lasting, so a retry would show up as a second call while settle pumps.
  services_->setSucceeds(Op::ReportProgress, false);
  // Level 1 makes a report due, and the empty action shows that the check also works with nothing
  // to run afterwards.
  PlayServices::checkAchievements({});
  settle();
  EXPECT_EQ(services_->callsOf(Op::ReportProgress).size(), 1u);
}

TEST_F(ServicesTest, WelcomeToGameUnlocksTheWelcomeAchievement) {
  PlayServices::WelcomeToGame();
  const auto reports = services_->callsOf(Op::ReportProgress);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, GPGSIds::achievement_welcome_to_brindlemoor);
  EXPECT_EQ(reports[0].progress, 100.0);
}

// --- leaderboards

struct Board {
  const char* const* id;
  std::int64_t PlayServices::State::*counter;
  // Looks the counter up in the current state on each call, so the static table stays usable
  // although every test starts with a fresh context. The reference is writable, which lets tests
  // set a counter directly.
  std::int64_t& count() const { return PlayServices::state().*counter; }
};
// The order matters: the load test compares the i-th request with the i-th entry here.
const Board kBoards[] = {
    {&GPGSIds::leaderboard_who_earn_the_most_gold, &PlayServices::State::_earnGold},
    {&GPGSIds::leaderboard_who_spend_the_most_gold, &PlayServices::State::_spendGold},
    {&GPGSIds::leaderboard_who_earn_the_most_coins, &PlayServices::State::_earnCoin},
    {&GPGSIds::leaderboard_who_spend_the_most_coins, &PlayServices::State::_spendCoin},
};

// Returns the scores sent to one board in call order. Failed submissions are included, since the
// fake records the call whatever its answer.
std::vector<std::int64_t> submittedTo(const engine::FakeGameServices& s, const std::string& id) {
  std::vector<std::int64_t> out;
  for (const auto& c : s.callsOf(Op::ReportScore))
    if (c.id == id) out.push_back(c.score);
  return out;
}

TEST_F(ServicesTest, RequestScoreLoadsThePlayersRowOfEveryBoardInOrder) {
  PlayServices::requestScore();
  // Nothing has been pumped yet, so these are the requests alone and no load has been answered.
  const auto loads = services_->callsOf(Op::LoadScores);
  ASSERT_EQ(loads.size(), 4u);
  engine::LeaderboardScoreQuery aroundThePlayer;
  aroundThePlayer.start = engine::LeaderboardStart::PlayerCentered;
  aroundThePlayer.rowCount = 1;
  aroundThePlayer.collection = engine::LeaderboardCollection::Public;
  aroundThePlayer.timeSpan = engine::LeaderboardTimeSpan::AllTime;
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(loads[i].id, *kBoards[i].id);
    EXPECT_EQ(loads[i].query, aroundThePlayer);
  }
  EXPECT_TRUE(services_->callsOf(Op::ReportScore).empty()) << "submitting must wait for the load's answer";
}

TEST_F(ServicesTest, EveryBoardReceivesItsScorePlusItsCounter) {
  // With the counters below, the boards must receive 620, 115, 30 and 1507; the zero is a stored
  // score of nothing, unlike a board without a score.
  const std::int64_t scores[] = {500, 40, 0, 7};
  const std::int64_t counted[] = {120, 75, 30, 1500};
  for (std::size_t i = 0; i < 4; ++i) {
    services_->setPlayerScore(*kBoards[i].id, scores[i]);
    kBoards[i].count() = counted[i];
  }
  PlayServices::requestScore();
  settle();
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(submittedTo(*services_, *kBoards[i].id), std::vector<std::int64_t>{scores[i] + counted[i]})
        << *kBoards[i].id;
    EXPECT_EQ(kBoards[i].count(), 0) << *kBoards[i].id;
  }
}

TEST_F(ServicesTest, APlayerWithoutAScoreSubmitsExactlyTheCounter) {
  PlayServices::addEarnCoin(10);
  PlayServices::requestScore();
  settle();
  EXPECT_EQ(submittedTo(*services_, GPGSIds::leaderboard_who_earn_the_most_coins),
            std::vector<std::int64_t>{10});
  EXPECT_EQ(PlayServices::state()._earnCoin, 0);
}

TEST_F(ServicesTest, AFailedSubmissionStartsOverFromTheLoadWithTheSameCounter) {
  const std::string earnGold = GPGSIds::leaderboard_who_earn_the_most_gold;
  services_->setPlayerScore(earnGold, 500);
  PlayServices::addEarnGold(120);
  // One failure for this board alone; the other three submissions succeed, and so does the second
  // attempt here.
  services_->failNext(Op::ReportScore, 1, earnGold);
  PlayServices::requestScore();

  engine::pumpGameServices();  // loads answer: the four submissions go out
  EXPECT_EQ(submittedTo(*services_, earnGold), std::vector<std::int64_t>{620});
  engine::pumpGameServices();  // the earned-gold submission fails
  EXPECT_EQ(PlayServices::state()._earnGold, 120) << "a failed submission keeps the counter";
  settle();

  // The board still holds 500 after the failure and the counter still holds 120, so the reload
  // leads to 620 again and nothing is counted twice.
  EXPECT_EQ(submittedTo(*services_, earnGold), (std::vector<std::int64_t>{620, 620}));
  int loads = 0;
  // Each comparison adds 0 or 1, which counts the loads of this board among those of all four.
  for (const auto& c : services_->callsOf(Op::LoadScores)) loads += c.id == earnGold;
  EXPECT_EQ(loads, 2) << "the retry reloads the board";
  EXPECT_EQ(PlayServices::state()._earnGold, 0);
  // The other boards went through once.
  EXPECT_EQ(submittedTo(*services_, GPGSIds::leaderboard_who_spend_the_most_gold).size(), 1u);
}

TEST_F(ServicesTest, AnInvalidLoadSubmitsNothingAndKeepsTheCounterForLater) {
  PlayServices::addSpendGold(300);
  services_->setSucceeds(Op::LoadScores, false);
  PlayServices::requestScore();
  settle();
  EXPECT_TRUE(services_->callsOf(Op::ReportScore).empty());
  EXPECT_EQ(PlayServices::state()._spendGold, 300);
  EXPECT_EQ(services_->callsOf(Op::LoadScores).size(), 4u) << "an invalid load is not retried";

  // Online again at the next battle's end: the kept amount joins the new one.
  services_->setSucceeds(Op::LoadScores, true);
  PlayServices::addSpendGold(50);
  PlayServices::requestScore();
  settle();
  // The 300 kept from the failed round and the new 50 go out as one submission of 350.
  EXPECT_EQ(submittedTo(*services_, GPGSIds::leaderboard_who_spend_the_most_gold),
            std::vector<std::int64_t>{350});
  EXPECT_EQ(PlayServices::state()._spendGold, 0);
}

TEST_F(ServicesTest, BoardsKeepARunningTotalOverBattles) {
  const std::string earnGold = GPGSIds::leaderboard_who_earn_the_most_gold;
  PlayServices::addEarnGold(100);
  PlayServices::requestScore();
  settle();
  PlayServices::addEarnGold(45);
  PlayServices::requestScore();
  settle();
  // Submissions carry totals, not differences: the second load returns the 100 stored by the first
  // round, and 45 is added to it.
  EXPECT_EQ(submittedTo(*services_, earnGold), (std::vector<std::int64_t>{100, 145}));
  EXPECT_EQ(services_->playerScore(earnGold), 145);
}

TEST_F(ServicesTest, TheCounterIsReadWhenTheLoadAnswers) {
  for (const Board& board : kBoards) board.count() = 100;
  // The loads are out but unanswered here, so the counters can still grow from 100 to the 120 that
  // is submitted.
  PlayServices::requestScore();
  // Counted after the request but before the boards answered: part of this submission.
  for (const Board& board : kBoards) board.count() += 20;
  settle();
  for (const Board& board : kBoards) {
    EXPECT_EQ(submittedTo(*services_, *board.id), std::vector<std::int64_t>{120}) << *board.id;
    EXPECT_EQ(board.count(), 0) << *board.id;
  }
}

TEST_F(ServicesTest, AmountsCountedWhileASubmissionIsUnderWayAreClearedWithIt) {
  const std::string earnCoins = GPGSIds::leaderboard_who_earn_the_most_coins;
  PlayServices::addEarnCoin(10);
  PlayServices::requestScore();
  engine::pumpGameServices();  // submission of 10 is out
  PlayServices::addEarnCoin(10);
  engine::pumpGameServices();  // ... and succeeds
  EXPECT_EQ(submittedTo(*services_, earnCoins), std::vector<std::int64_t>{10});
  EXPECT_EQ(PlayServices::state()._earnCoin, 0);
}

// --- sign-in

class SignIn : public ServicesTest {
 protected:
  void createOn(engine::app::RuntimePlatform platform) {
    // The platform must be set before the record is written, because databasePath picks a
    // different folder on Android than on desktop.
    engine::app::setPlatform(platform);
    // currentLevel is 5 and level is 6, so the tests can tell the two fields apart when they check
    // the record that was read.
    writePlayer(5, 6, 6);
    engine::GameObject& home = world_.createObject("PlayServices");
    home.addComponent<PlayServices>();
    world_.step();  // runs the creation
  }
  std::vector<Op> ops() const {
    std::vector<Op> out;
    for (const auto& c : services_->calls()) out.push_back(c.op);
    return out;
  }
  // As a member of the derived class it is destroyed before the base's context, so its objects go
  // while that context is still there.
  engine::World world_;
};

TEST_F(SignIn, OffAndroidNoSignInIsAttempted) {
  createOn(engine::app::RuntimePlatform::Desktop);
  settle();
  EXPECT_TRUE(services_->calls().empty());
  EXPECT_EQ(PlayServices::state()._player.currentLevel, 5) << "the record is read all the same";
}

TEST_F(SignIn, OnAndroidTheAutomaticSignInLeadsToTheSocialSignIn) {
  createOn(engine::app::RuntimePlatform::Android);
  // Before any pump only the first request is out; the social sign-in has to wait for its
  // successful answer.
  EXPECT_EQ(ops(), std::vector<Op>{Op::Authenticate});
  settle();
  EXPECT_EQ(ops(), (std::vector<Op>{Op::Authenticate, Op::AuthenticateLocalUser}));
  EXPECT_EQ(PlayServices::state()._player.level, 6);
}

class SignInRefused : public SignIn, public ::testing::WithParamInterface<engine::SignInStatus> {};

TEST_P(SignInRefused, ThePlayerIsAskedAgainUntilASignInSucceeds) {
  // The failures are set up before createOn, since creating the component already sends the first
  // request.
  services_->setSignInFailure(GetParam());
  services_->failNext(Op::Authenticate);
  // The automatic attempt fails once and the manual one twice, so the third manual request
  // succeeds and the social sign-in follows: five calls, well within settle's ten pumps.
  services_->failNext(Op::ManuallyAuthenticate, 2);
  createOn(engine::app::RuntimePlatform::Android);
  settle();
  EXPECT_EQ(ops(), (std::vector<Op>{Op::Authenticate, Op::ManuallyAuthenticate, Op::ManuallyAuthenticate,
                                    Op::ManuallyAuthenticate, Op::AuthenticateLocalUser}));
}

INSTANTIATE_TEST_SUITE_P(Statuses, SignInRefused,
                         ::testing::Values(engine::SignInStatus::Canceled,
                                           engine::SignInStatus::InternalError));

TEST_F(SignIn, AFailedSocialSignInIsLeftAlone) {
  // Fails every time, so a repeated attempt would add entries after the two expected calls.
  services_->setSucceeds(Op::AuthenticateLocalUser, false);
  createOn(engine::app::RuntimePlatform::Android);
  settle();
  EXPECT_EQ(ops(), (std::vector<Op>{Op::Authenticate, Op::AuthenticateLocalUser}));
}

TEST_F(SignIn, WithoutAPlayerRecordTheSetUpStopsBeforeSigningIn) {
  // Set to Android, where a sign-in would otherwise start, so the empty call list is due to the
  // lack of a record. createOn is not used because it writes one.
  engine::app::setPlatform(engine::app::RuntimePlatform::Android);
  engine::GameObject& home = world_.createObject("PlayServices");
  home.addComponent<PlayServices>();
  world_.step();
  settle();
  EXPECT_TRUE(services_->calls().empty());
}

}  // namespace
