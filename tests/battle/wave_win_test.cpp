// The end of a won battle: the board, the stopped clock, the sound, the achievement, the scores, and
// the level-up that only a first win of the highest unlocked level writes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "data/game_localize.h"
#include "data/level_facts.h"
#include "services/gpgs_ids.h"
#include "wave_support.h"

namespace {

using engine::FakeGameServices;
using wavetest::WaveScene;

// Plays battles to their win and checks what the win leaves behind. Progress has to be stored
// before the scene starts, because the director works from the record it read at the start. From
// there playThrough runs the rounds until the win, and the checks read the outcome back from the
// stored record, the fake services' call log, the captured events and the scene's own objects.
// Tables of cases cover what depends on the level, and two tests take away something the director
// needs and expect it to stay idle.
class WaveWin : public wavetest::WaveTest {
 protected:
  // Built with the fixture, so it is already listening before a test creates its scene.
  BattleEventCapture events_;
};

// --- The level-up -----------------------------------------------------------------------------------

TEST_F(WaveWin, ADirectorWithoutItsTemplatesNeverDeclaresAWin) {
  setProgress(5, 5, 5);
  engine::World world(1);
  // The object carries the director alone, without the components that WaveScene would supply.
  Spawn& spawn = world.createObject("Bottom").addComponent<Spawn>();
  // Must exist before the first frame, or a message logged there would be missed.
  engine::LogCapture log;
  world.frame();
  for (int i = 0; i < 3000; ++i) world.step();  // a minute: round 1 would be long due
  // A win sets the time scale to 0, so 1 shows that the win sequence did not run.
  EXPECT_EQ(world.timeScale(), 1);
  EXPECT_EQ(spawn.round, 0);
  EXPECT_EQ(stored().level, 5) << "no level-up for a battle that never ran";
  EXPECT_NE(std::find(log.lines().begin(), log.lines().end(), "Spawn: no TotalPlayer on \"EventSystem\""),
            log.lines().end());
}

// The first row of three seeds the record and the second row is what must be stored after the win.
// Level and card go up by one only when currentLevel equals level and a further level exists.
struct LevelUpCase {
  int currentLevel, level, card;
  int storedLevel, storedCard;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case.
void PrintTo(const LevelUpCase& c, std::ostream* os) {
  *os << "won " << c.currentLevel << " with level " << c.level << ", card " << c.card;
}

class LevelUp : public WaveWin, public ::testing::WithParamInterface<LevelUpCase> {};

TEST_P(LevelUp, IsStoredOnlyWhenTheHighestUnlockedLevelWasWon) {
  const LevelUpCase& c = GetParam();
  // The order is current level, highest unlocked level, card count.
  setProgress(c.currentLevel, c.level, c.card);
  WaveScene scene;
  scene.start();
  // Stops here if no win came. In a replay case such as 3 of 5 the expected record equals the
  // seed, so the checks below would pass without any battle.
  ASSERT_TRUE(scene.playThrough());

  const Player p = stored();
  EXPECT_EQ(p.level, c.storedLevel);
  EXPECT_EQ(p.card, c.storedCard);
  EXPECT_EQ(p.currentLevel, c.currentLevel);  // the level screen's business, not the win's
}

INSTANTIATE_TEST_SUITE_P(Progress, LevelUp,
                         ::testing::Values(LevelUpCase{5, 5, 5, 6, 6},  // first win of level 5
                                           LevelUpCase{3, 5, 5, 5, 5},  // replaying an earlier level
                                           LevelUpCase{levels::kCount, levels::kCount, 40, levels::kCount,
                                                       40},             // the last level unlocks nothing
                                           LevelUpCase{1, 1, 1, 2, 2},  // the first level
                                           LevelUpCase{39, 39, 12, 40,
                                                       13},  // the card count moves on its own
                                           // A card count at the limit stays there instead of wrapping.
                                           LevelUpCase{39, 39, std::numeric_limits<int>::max(), 40,
                                                       std::numeric_limits<int>::max()}),
                         [](const auto& test) {
                           const auto& c = test.param;
                           // The card count keeps names unique: two rows win level 39 of 39 and
                           // differ only in it. The first row becomes Won5Of5WithCard5.
                           return "Won" + std::to_string(c.currentLevel) + "Of" + std::to_string(c.level) +
                                  "WithCard" + std::to_string(c.card);
                         });

// The win adds one to the 5 and 5 held since the start. Working from the changed record could not
// give 6, as that already stands at 9 and 9.
TEST_F(WaveWin, TheLevelUpUsesTheRecordReadWhenTheBattleStarted) {
  setProgress(5, 5, 5);
  WaveScene scene;
  scene.start();
  // Something else moves the stored record on during the battle; the win still writes 6 and 6.
  SQLite::upLevel(9, 9);
  ASSERT_TRUE(scene.playThrough());
  EXPECT_EQ(stored().level, 6);
  EXPECT_EQ(stored().card, 6);
}

// --- The win sequence -------------------------------------------------------------------------------

TEST_F(WaveWin, TheWinShowsTheBoardStopsTimeAndPlaysTheSoundOnce) {
  // Level 2 is below the unlocked 4, so this is a replay, and the logged level can be told apart
  // from the highest one.
  setProgress(2, 4, 4);
  engine::LogCapture log;
  WaveScene scene;
  scene.start();
  EXPECT_TRUE(log.contains("Current Level: 2"));
  EXPECT_EQ(scene.winText->text, GameLocalize::getGame("win"));
  // Checked before the battle so that the later check proves the win opened the board.
  EXPECT_FALSE(scene.winBoard->activeSelf());
  ASSERT_TRUE(scene.playThrough());

  EXPECT_TRUE(log.contains("Winner"));
  EXPECT_TRUE(scene.winBoard->activeSelf());
  EXPECT_FALSE(scene.pause->interactable);
  EXPECT_EQ(scene.world.timeScale(), 0.0f);
  EXPECT_TRUE(scene.spawn->isWin);
  // Taking the sounds also empties the list, which is why the same call after the forced steps can
  // expect nothing.
  EXPECT_EQ(scene.world.takeOneShots(), std::vector<std::string>{"win"});
  EXPECT_EQ(events_.named("win").size(), 1u);

  // Forced further steps (nothing runs them in play: time stands still) repeat the sequence but
  // neither the sound nor the event.
  scene.step(3);
  EXPECT_TRUE(scene.world.takeOneShots().empty());
  EXPECT_EQ(events_.named("win").size(), 1u);
}

// The vectors are compared whole, so a changed order or a board asked for twice fails as well.
TEST_F(WaveWin, TheWinAsksForTheFourLeaderboards) {
  setProgress(2, 4, 4);
  WaveScene scene;
  scene.start();
  ASSERT_TRUE(scene.playThrough());
  std::vector<std::string> boards;
  for (const auto& call : services().callsOf(FakeGameServices::Op::LoadScores)) boards.push_back(call.id);
  EXPECT_EQ(boards, (std::vector<std::string>{GPGSIds::leaderboard_who_earn_the_most_gold,
                                              GPGSIds::leaderboard_who_spend_the_most_gold,
                                              GPGSIds::leaderboard_who_earn_the_most_coins,
                                              GPGSIds::leaderboard_who_spend_the_most_coins}));
}

// --- The achievement --------------------------------------------------------------------------------

struct AchievementCase {
  int level;
  // Holds the address of the id constant, which is read only in the test body. Null means that the
  // win must report nothing.
  const char* const* achievement;  // none for levels without one
};

void PrintTo(const AchievementCase& c, std::ostream* os) { *os << "level " << c.level; }

class Achievement : public WaveWin, public ::testing::WithParamInterface<AchievementCase> {};

TEST_P(Achievement, FollowsTheLevelWon) {
  const AchievementCase& c = GetParam();
  // All three values are the same, so the level won is also the highest unlocked.
  setProgress(c.level, c.level, c.level);
  WaveScene scene;
  scene.start();
  ASSERT_TRUE(scene.playThrough());

  std::vector<std::string> reported;
  for (const auto& call : services().callsOf(FakeGameServices::Op::ReportProgress)) {
    reported.push_back(call.id);
    // In the games services a progress of 100 unlocks the achievement completely.
    EXPECT_DOUBLE_EQ(call.progress, 100.0);
  }
  if (c.achievement) {
    // A list of exactly one id, so reporting the same achievement twice fails too.
    EXPECT_EQ(reported, std::vector<std::string>{*c.achievement});
  } else {
    EXPECT_TRUE(reported.empty());
  }
}

// Apart from level 1, achievements fall on multiples of eight. Levels 9 and 39 sit just after and
// just before such a level and must give none.
INSTANTIATE_TEST_SUITE_P(
    Levels, Achievement,
    ::testing::Values(AchievementCase{1, &GPGSIds::achievement_complete_the_tutorial},
                      AchievementCase{8, &GPGSIds::achievement_sun_levels_are_completed},
                      AchievementCase{9, nullptr},
                      AchievementCase{16, &GPGSIds::achievement_rain_levels_are_completed},
                      AchievementCase{24, &GPGSIds::achievement_river_levels_are_completed},
                      AchievementCase{32, &GPGSIds::achievement_cloud_levels_are_completed},
                      AchievementCase{39, nullptr},
                      AchievementCase{40, &GPGSIds::achievement_sea_levels_are_completed}),
    [](const auto& test) { return "Level" + std::to_string(test.param.level); });

// --- The first level --------------------------------------------------------------------------------

class FirstLevel : public WaveWin, public ::testing::WithParamInterface<int> {};

// Starting the scene is enough, since the choice between bases and cells is made before any round.
// Cells are switched through interactable, bases through their Button component.
TEST_P(FirstLevel, IsPlayedOnTheBasesInsteadOfTheCells) {
  const int level = GetParam();
  setProgress(level, level, level);
  WaveScene scene;
  scene.start();
  const bool first = level == 1;
  for (const auto& block : scene.blocks) EXPECT_EQ(block->interactable, !first);
  for (const auto& base : scene.bases) EXPECT_EQ(base->getComponent<engine::Button>()->enabled(), first);
}

INSTANTIATE_TEST_SUITE_P(Levels, FirstLevel, ::testing::Values(1, 2, 9));

// --- No record --------------------------------------------------------------------------------------

TEST_F(WaveWin, WithoutAReadableRecordTheDirectorStaysIdleInsteadOfDeclaringAWin) {
  // No database at all: nothing to play, and certainly no level-up to store.
  engine::files::remove(desktopDatabase());
  engine::LogCapture log;
  WaveScene scene;
  scene.start();
  // 3000 steps are 60 seconds, well past the 20 at which the first round would come.
  scene.step(60 * 50);
  EXPECT_EQ(scene.spawn->round, 0);
  EXPECT_FALSE(scene.won());
  EXPECT_FALSE(scene.winBoard->activeSelf());
  // Neither scores nor achievements may be requested, as both belong to a win.
  EXPECT_TRUE(services().calls().empty());
  EXPECT_TRUE(events_.events().empty());
  // Looking for a record must not create the database file as a side effect.
  EXPECT_FALSE(engine::files::exists(desktopDatabase()));
}

}  // namespace
