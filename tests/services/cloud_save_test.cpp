/*
 * Saves and loads the game's database file through a cloud kept in memory, and checks which copy
 * survives, what is kept beside it and which status the caller gets. The fixture puts the packaged
 * database in place, installs the cloud and sets SaveGame's shared path; tests shape either copy
 * with SQL and pass SaveData or LoadData to run(), which pumps the cloud until the operation is
 * done. A save opens the cloud file and commits the local bytes. A load compares the progress in
 * both copies, keeps the one further on and sets the other aside, or uploads when the cloud is
 * still empty. The last tests check how the path itself is found on each platform.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/sqlite.h"
#include "platform/facilities/saved_games.h"
#include "platform/files.h"
#include "platform/game_events.h"
#include "platform/world.h"
#include "services/save_game.h"
#include "services_support.h"

namespace {
using engine::FakeSavedGames;
using Status = engine::SavedGameRequestStatus;
using Op = FakeSavedGames::Op;

// The packaged database where the desktop game reads it, a cloud in memory, and SaveGame's path set.
class CloudSave : public servicestest::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    engine::files::writeBytes(databasePath(), packaged());
    engine::setSavedGames(cloud_);
    // Set by hand because these tests run no world; in the game the SaveGame component fills it
    // in, as SaveGamePath checks below.
    SaveGame::state().path = SQLite::path();
  }
  void TearDown() override {
    engine::setSavedGames(nullptr);
    // The state is static and would otherwise carry this test's path into the next one.
    SaveGame::state().path.clear();
    ServicesTest::TearDown();
  }

  static std::vector<std::uint8_t> packaged() {
    return engine::files::readBytes(engine::app::packagePath() + "/mydatabase.sqlite");
  }
  // The packaged database at another level, as bytes (as another machine would have saved it).
  std::vector<std::uint8_t> progressAt(int level) {
    // Starts from the packaged file at each call, so the same level gives the same bytes again;
    // the tests rely on this when they compare a file with a second progressAt(30).
    const std::string file = (temp_.path() / "other.sqlite").string();
    engine::files::writeBytes(file, packaged());
    servicestest::exec(file, "UPDATE Player SET level = " + std::to_string(level) + ", card = " +
                                 std::to_string(level) + ", currentLevel = " + std::to_string(level));
    return engine::files::readBytes(file);
  }
  std::vector<std::uint8_t> local() const { return engine::files::readBytes(databasePath()); }
  static int storedLevel() { return SQLite::getPlayer().at(0).level; }

  // Runs one operation to its end; returns every status its callback was given.
  std::vector<Status> run(void (*operation)(SaveGame::Callback)) {
    // Collects a list and not just the last status, so a callback that is called twice, or not at
    // all, fails the comparison with a one-element vector.
    std::vector<Status> statuses;
    operation([&statuses](Status s) { statuses.push_back(s); });
    // One completion can queue the next, as an open is followed by a read or a commit, so the
    // count is looked at again after each pump. The bound of ten keeps an operation that goes on
    // queueing from hanging the test.
    for (int i = 0; i < 10 && cloud_->pendingCompletions() > 0; ++i) engine::pumpSavedGames();
    return statuses;
  }

  std::shared_ptr<FakeSavedGames> cloud_ = std::make_shared<FakeSavedGames>();
};

TEST_F(CloudSave, ASaveUploadsTheFileWithTheTimeOfTheSave) {
  EXPECT_EQ(run(SaveGame::SaveData), std::vector<Status>{Status::Success});
  ASSERT_EQ(cloud_->callsOf(Op::Open).size(), 1u);
  const auto open = cloud_->callsOf(Op::Open).front();
  EXPECT_EQ(open.filename, "mydatabase.sqlite");
  EXPECT_EQ(open.source, engine::DataSource::ReadCacheOrNetwork);
  EXPECT_EQ(open.strategy, engine::ConflictResolutionStrategy::UseLongestPlaytime);
  EXPECT_EQ(cloud_->content("mydatabase.sqlite"), local());
  const auto commit = cloud_->callsOf(Op::Commit).at(0);
  EXPECT_EQ(commit.update.playedTimeSeconds, 0.0);
  // Has to hold before the description is dereferenced below.
  ASSERT_TRUE(commit.update.description.has_value());
  EXPECT_EQ(commit.update.description->rfind("Save game at ", 0), 0u) << *commit.update.description;
  // The time differs from run to run, so the test asks just that something follows the fixed
  // words.
  EXPECT_GT(commit.update.description->size(), std::string("Save game at ").size());
}

TEST_F(CloudSave, TheFirstLoadOfANewAccountUploadsTheLocalProgress) {
  // A coin count set for this test, so a local file overwritten by a download would show.
  servicestest::exec(databasePath(), "UPDATE Player SET coin = 730");
  EXPECT_EQ(run(SaveGame::LoadData), std::vector<Status>{Status::Success});
  EXPECT_EQ(cloud_->callsOf(Op::Commit).size(), 1u);
  EXPECT_EQ(cloud_->content("mydatabase.sqlite"), local());
  EXPECT_EQ(SQLite::getPlayer().at(0).coin, 730) << "nothing came down";
}

TEST_F(CloudSave, TheFirstLoadReportsHowTheUploadWent) {
  // The open succeeds and finds nothing in the cloud, so the load turns into an upload, and the
  // commit's failure becomes the load's own status.
  cloud_->failNext(Op::Commit, Status::TimeoutError);
  EXPECT_EQ(run(SaveGame::LoadData), std::vector<Status>{Status::TimeoutError});
}

// The names beside the save that start with `prefix` (the dated copies a load keeps).
std::vector<std::string> besideTheSave(const std::string& prefix) {
  // Matches the save's own file name followed by the prefix: ".local-" finds names that start with
  // mydatabase.sqlite.local- in the same folder. Returns full paths, ready to be read, in no
  // particular order, so callers check the count before they take the first.
  std::vector<std::string> names;
  const std::filesystem::path save = SaveGame::state().path;
  for (const auto& e : std::filesystem::directory_iterator(save.parent_path())) {
    const std::string name = e.path().filename().string();
    if (name.rfind(save.filename().string() + prefix, 0) == 0) names.push_back(e.path().string());
  }
  return names;
}

TEST_F(CloudSave, ACloudCopyWithMoreProgressReplacesTheLocalFileWhichIsKeptBesideIt) {
  servicestest::exec(databasePath(), "UPDATE Player SET level = 5, card = 5");
  // Taken after the update, so it holds exactly the bytes the load is about to replace and has to
  // keep.
  const auto before = local();
  cloud_->setContent("mydatabase.sqlite", progressAt(30));
  EXPECT_EQ(run(SaveGame::LoadData), std::vector<Status>{Status::Success});
  EXPECT_EQ(local(), progressAt(30)) << "the whole file, byte for byte";
  EXPECT_EQ(storedLevel(), 30);
  // The cloud already holds the winning copy, so nothing goes back up.
  EXPECT_TRUE(cloud_->callsOf(Op::Commit).empty());
  const auto kept = besideTheSave(".local-");
  ASSERT_EQ(kept.size(), 1u) << "the local file is never silently lost";
  EXPECT_EQ(engine::files::readBytes(kept[0]), before);
  EXPECT_TRUE(besideTheSave(".part").empty()) << "nothing half-written left beside the file";
}

TEST_F(CloudSave, ACloudCopyNeverRollsBackNewerLocalProgress) {
  // A level won here and the window closed before the next upload.
  servicestest::exec(databasePath(), "UPDATE Player SET level = 30, card = 30");
  const auto before = local();
  // Level 5 in the cloud against 30 here: the local copy wins and the load ends in an upload.
  cloud_->setContent("mydatabase.sqlite", progressAt(5));
  EXPECT_EQ(run(SaveGame::LoadData), std::vector<Status>{Status::Success});
  EXPECT_EQ(storedLevel(), 30);
  EXPECT_EQ(cloud_->content("mydatabase.sqlite"), local()) << "this machine's progress goes up instead";
  const auto kept = besideTheSave(".cloud-");
  ASSERT_EQ(kept.size(), 1u) << "the cloud copy is kept beside the save";
  EXPECT_EQ(engine::files::readBytes(kept[0]), progressAt(5));
}

// Two SET clauses applied to the same packaged database, so columns that a clause leaves out are
// equal on both sides and cannot decide the case.
struct ProgressCase {
  const char* name;
  const char* local;  // SET clause on the local file
  const char* cloud;  // and on the cloud copy
  bool cloudWins;
};

class ConflictRule : public CloudSave, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ConflictRule, TheCopyWithMoreProgressWins) {
  const ProgressCase& c = GetParam();
  servicestest::exec(databasePath(), std::string("UPDATE Player SET ") + c.local);
  const std::string other = (temp_.path() / "cloud.sqlite").string();
  engine::files::writeBytes(other, packaged());
  servicestest::exec(other, std::string("UPDATE Player SET ") + c.cloud);
  cloud_->setContent("mydatabase.sqlite", engine::files::readBytes(other));
  const auto before = local();
  EXPECT_EQ(run(SaveGame::LoadData), std::vector<Status>{Status::Success});
  // The copy that lost is the one kept beside the save: the local one when the cloud wins, the
  // cloud's when it does not.
  if (c.cloudWins) {
    EXPECT_EQ(local(), engine::files::readBytes(other));
    EXPECT_EQ(besideTheSave(".local-").size(), 1u);
  } else {
    EXPECT_EQ(local(), before);
    EXPECT_EQ(besideTheSave(".cloud-").size(), 1u);
  }
}

// Level, cards, slots and coins are compared in that order, and the first difference decides.
// Level 9 beats level 8 although the other side has 9 cards to 1 and 9000 coins to 0; with level,
// cards and slots equal, 50 coins beat 40. In the last row currentLevel differs but carries no
// weight, so the two count as equal.
INSTANTIATE_TEST_SUITE_P(
    Progress, ConflictRule,
    ::testing::Values(
        ProgressCase{"LevelFirst", "level = 9, card = 1, coin = 0", "level = 8, card = 9, coin = 9000",
                     false},
        ProgressCase{"ThenCards", "level = 8, card = 7", "level = 8, card = 8", true},
        ProgressCase{"ThenSlots", "level = 8, card = 8, slot = 2", "level = 8, card = 8, slot = 1", false},
        ProgressCase{"ThenCoins", "level = 8, card = 8, slot = 1, coin = 40",
                     "level = 8, card = 8, slot = 1, coin = 50", true},
        // Equal progress: the cloud copy, as a load always did (a deck chosen on another machine).
        ProgressCase{"EqualGoesToTheCloud", "level = 8, card = 8", "level = 8, card = 8, currentLevel = 3",
                     true}),
    [](const auto& p) { return std::string(p.param.name); });

// Makes the damaged copy from a good one. A plain function pointer is enough, since the lambdas in
// the table capture nothing.
struct RefusedCase {
  const char* name;
  std::vector<std::uint8_t> (*bytes)(const std::vector<std::uint8_t>& good);
};

class RefusedCloudCopy : public CloudSave, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedCloudCopy, FailsTheLoadAndLeavesTheLocalFileAsItWas) {
  // The local copy is far ahead of the cloud's level 5, so a load that skipped the check on the
  // bytes could pass for a normal win and upload over them. The missing commit below rules that
  // out.
  servicestest::exec(databasePath(), "UPDATE Player SET level = 30, card = 30");
  const auto before = local();
  cloud_->setContent("mydatabase.sqlite", GetParam().bytes(progressAt(5)));
  const auto statuses = run(SaveGame::LoadData);
  ASSERT_EQ(statuses.size(), 1u);
  // Pins that the load fails, not which status it fails with.
  EXPECT_NE(statuses.front(), Status::Success);
  EXPECT_EQ(local(), before);
  EXPECT_EQ(storedLevel(), 30);
  EXPECT_TRUE(cloud_->callsOf(Op::Commit).empty()) << "a refused copy is not overwritten either";
  bool said = false;
  for (const auto& line : log_.lines()) said |= line.find("not a game database") != std::string::npos;
  EXPECT_TRUE(said);
}

INSTANTIATE_TEST_SUITE_P(Bytes, RefusedCloudCopy,
                         ::testing::Values(RefusedCase{"Truncated",
                                                       [](const std::vector<std::uint8_t>& good) {
                                                         // SQLite's header takes the first 100 bytes, so this
                                                         // piece still begins like a database and has to be
                                                         // refused for what is missing after it.
                                                         return std::vector<std::uint8_t>(
                                                             good.begin(), good.begin() + 1000);
                                                       }},
                                           RefusedCase{"Garbage",
                                                       [](const std::vector<std::uint8_t>&) {
                                                         return std::vector<std::uint8_t>(8192, 0x5a);
                                                       }},
                                           RefusedCase{"ZeroedPages",
                                                       [](const std::vector<std::uint8_t>& good) {
                                                         // Keeps the length and the first 1024 bytes, header
                                                         // included, and wipes the rest: a look at the size
                                                         // or the signature would let it through.
                                                         auto b = good;
                                                         std::fill(b.begin() + 1024, b.end(), 0);
                                                         return b;
                                                       }}),
                         [](const auto& p) { return std::string(p.param.name); });

// One failing step of one operation; reads is the number of downloads begun by the time it gives
// up.
struct FailureCase {
  const char* name;
  Op failing;
  Status status;
  void (*operation)(SaveGame::Callback);
  std::size_t reads;
};

class CloudFailures : public CloudSave, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CloudFailures, PassTheirStatusOnceAndTouchNothingLocal) {
  const FailureCase& c = GetParam();
  // Without a copy in the cloud a load would upload and not reach its read, so the failing read
  // could not be tried.
  cloud_->setContent("mydatabase.sqlite", progressAt(5));
  const auto before = local();
  cloud_->failNext(c.failing, c.status);
  EXPECT_EQ(run(c.operation), std::vector<Status>{c.status});
  EXPECT_EQ(local(), before);
  EXPECT_EQ(cloud_->callsOf(Op::Read).size(), c.reads);
}

// A load whose open fails has read nothing, one whose read fails has asked once, and a save reads
// nothing whichever step fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloudFailures,
    ::testing::Values(
        FailureCase{"LoadOpenTimesOut", Op::Open, Status::TimeoutError, SaveGame::LoadData, 0},
        FailureCase{"LoadReadFails", Op::Read, Status::InternalError, SaveGame::LoadData, 1},
        FailureCase{"SaveOpenNotSignedIn", Op::Open, Status::AuthenticationError, SaveGame::SaveData, 0},
        FailureCase{"SaveCommitFails", Op::Commit, Status::InternalError, SaveGame::SaveData, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CloudSave, WithoutASavedGamesClientBothAnswerAtOnceThatNobodyIsSignedIn) {
  engine::setSavedGames(nullptr);
  for (auto operation : {SaveGame::SaveData, SaveGame::LoadData}) {
    std::vector<Status> statuses;
    // No pump follows: the answer has to come inside the call itself.
    operation([&statuses](Status s) { statuses.push_back(s); });
    EXPECT_EQ(statuses, std::vector<Status>{Status::AuthenticationError});
  }
}

TEST_F(CloudSave, EachOperationIsTracedWithItsStatus) {
  engine::GameEventCapture events;
  // Applies to the next open alone. The first save fails and leaves the cloud empty, so the load
  // after it uploads, which is traced as a save of its own before the load's line.
  cloud_->failNext(Op::Open, Status::TimeoutError);
  run(SaveGame::SaveData);
  run(SaveGame::LoadData);  // a new account: the upload, then the load
  std::vector<std::string> seen;
  for (const auto& e : events.named("cloud")) seen.push_back(*e.text("op") + ":" + *e.text("status"));
  EXPECT_EQ(seen, (std::vector<std::string>{"save:TimeoutError", "save:Success", "load:Success"}));
}

struct PathCase {
  engine::app::RuntimePlatform platform;
  const char* file;
};

// Built on the plain services fixture, not on CloudSave, so the path is not filled in beforehand
// and has to come from the component.
class SaveGamePath : public servicestest::ServicesTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(SaveGamePath, IsTheDatabaseFileOfThePlatform) {
  engine::app::setPlatform(GetParam().platform);
  const std::string expected =
      (GetParam().platform == engine::app::RuntimePlatform::Android ? engine::app::persistentDataPath()
                                                                    : engine::app::dataPath()) +
      GetParam().file;
  // The file is in place before the world runs, and one frame is then enough for the component to
  // set the path.
  engine::files::writeBytes(expected,
                            engine::files::readBytes(engine::app::packagePath() + "/mydatabase.sqlite"));
  engine::World world(1);
  world.createObject("Loading").addComponent<SaveGame>();
  world.frame();
  EXPECT_EQ(SaveGame::state().path, expected);
  // Cleared here because this fixture has no TearDown of its own to do it.
  SaveGame::state().path.clear();
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, SaveGamePath,
    ::testing::Values(PathCase{engine::app::RuntimePlatform::Desktop, "/StreamingAssets/mydatabase.sqlite"},
                      PathCase{engine::app::RuntimePlatform::Android, "/mydatabase.sqlite"}),
    [](const auto& p) {
      // Test names may hold only letters, digits and underscores, so the platform is spelled out
      // and the file path is not used.
      return std::string(p.param.platform == engine::app::RuntimePlatform::Android ? "Android" : "Desktop");
    });

}  // namespace
