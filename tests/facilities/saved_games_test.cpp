/*
 * Tests saved games kept in a plain folder, using a temporary folder for each test. A request
 * gives its answer through a callback that waits until pumpCompletions() is called, so the helpers
 * open(), read() and commit() send one request, pump once and return what came back. Metadata from
 * open() is what read() and commit() work on. The tests follow a save from one object to another
 * over the same folder, then try a missing folder and names that point elsewhere.
 */
#include "platform/facilities/saved_games.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"

namespace {
namespace fs = std::filesystem;
using engine::FolderSavedGames;
using Status = engine::SavedGameRequestStatus;

class CloudFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "critter-cloud-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    // The error_code overload keeps a failed clean-up from throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // Opens `name`; pumps until it answers.
  std::pair<Status, engine::SavedGameMetadata> open(FolderSavedGames& games, std::string_view name) {
    // Starts as an error, so that a request which is never answered cannot pass for a success. The
    // callback writes to this local by reference, which works because the pump runs before the
    // function returns.
    std::pair<Status, engine::SavedGameMetadata> result{Status::InternalError, {}};
    games.openWithAutomaticConflictResolution(name, engine::DataSource::ReadCacheOrNetwork,
                                              engine::ConflictResolutionStrategy::UseLongestPlaytime,
                                              [&](Status s, const engine::SavedGameMetadata& m) {
                                                result = {s, m};
                                              });
    games.pumpCompletions();
    return result;
  }
  std::pair<Status, std::vector<std::uint8_t>> read(FolderSavedGames& games,
                                                    const engine::SavedGameMetadata& m) {
    std::pair<Status, std::vector<std::uint8_t>> result{Status::InternalError, {}};
    games.readBinaryData(m, [&](Status s, const std::vector<std::uint8_t>& b) { result = {s, b}; });
    games.pumpCompletions();
    return result;
  }
  Status commit(FolderSavedGames& games, const engine::SavedGameMetadata& m, std::vector<std::uint8_t> bytes,
                std::string description) {
    Status result = Status::InternalError;
    engine::SavedGameMetadataUpdate update;
    update.description = std::move(description);
    update.playedTimeSeconds = 0;
    games.commitUpdate(m, update, std::move(bytes),
                       [&](Status s, const engine::SavedGameMetadata&) { result = s; });
    games.pumpCompletions();
    return result;
  }

  engine::LogCapture quiet_;
  fs::path root_;
};

TEST_F(CloudFolder, WhatOneMachineCommitsAnotherReadsWithItsDescription) {
  // Two objects over one folder stand for two machines: the folder is all they share, so what the
  // second reads must have been written there.
  FolderSavedGames first(root_.string()), second(root_.string());
  auto [opened, game] = open(first, "mydatabase.sqlite");
  ASSERT_EQ(opened, Status::Success);
  EXPECT_EQ(read(first, game), std::make_pair(Status::Success, std::vector<std::uint8_t>{}))
      << "never written: empty";
  // The 0 and the 255 show that the content is kept as raw bytes and does not end at a zero as
  // text would.
  const std::vector<std::uint8_t> bytes{1, 2, 3, 0, 255};
  EXPECT_EQ(commit(first, game, bytes, "Save game at noon"), Status::Success);

  auto [again, other] = open(second, "mydatabase.sqlite");
  ASSERT_EQ(again, Status::Success);
  EXPECT_EQ(other.description, "Save game at noon");
  EXPECT_EQ(read(second, other), std::make_pair(Status::Success, bytes));
  // No partly written file may stay beside the finished one after a commit.
  EXPECT_FALSE(fs::exists(root_ / "mydatabase.sqlite.part"));
}

TEST_F(CloudFolder, AnAnswerWaitsForThePump) {
  FolderSavedGames games(root_.string());
  bool answered = false;
  games.openWithAutomaticConflictResolution(
      "x", engine::DataSource::ReadCacheOrNetwork, engine::ConflictResolutionStrategy::UseLongestPlaytime,
      [&](Status, const engine::SavedGameMetadata&) { answered = true; });
  EXPECT_FALSE(answered);
  EXPECT_EQ(games.pendingCompletions(), 1);
  games.pumpCompletions();
  EXPECT_TRUE(answered);
}

TEST_F(CloudFolder, AFolderThatIsNotThereCannotBeReached) {
  FolderSavedGames games((root_ / "unplugged").string());
  EXPECT_EQ(open(games, "mydatabase.sqlite").first, Status::TimeoutError);
  // Made by hand, because opening fails in a missing folder and gives nothing to commit with.
  engine::SavedGameMetadata opened{"mydatabase.sqlite", "", 0, true};
  EXPECT_EQ(commit(games, opened, {1}, "d"), Status::TimeoutError);
  EXPECT_FALSE(fs::exists(root_ / "unplugged")) << "nothing is made on the way";
}

TEST_F(CloudFolder, NamesThatLeadOutOfTheFolderAreBadInput) {
  // The games live one level below root_, so "../outside" would land in root_, where the last
  // check can see it and TearDown() removes it.
  FolderSavedGames games((root_ / "cloud").string());
  fs::create_directories(root_ / "cloud");
  for (const char* name : {"", ".", "..", "../outside", "a/b"})
    EXPECT_EQ(open(games, name).first, Status::BadInputError) << name;
  // Skips open(), so the commit has to refuse the name by itself.
  engine::SavedGameMetadata sneaky{"../outside", "", 0, true};
  EXPECT_EQ(commit(games, sneaky, {1}, "d"), Status::BadInputError);
  EXPECT_FALSE(fs::exists(root_ / "outside"));
}

}  // namespace
