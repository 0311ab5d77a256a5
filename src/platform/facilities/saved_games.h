#pragma once
// The phone's cloud saved games: named entries, each holding a block of bytes and a little metadata
// (a description and the played time). One interface with two implementations here: a folder that
// the player names (for example one that a file-sync tool shares between machines), and a
// scriptable fake for tests. Without either, the platform has no saved games (the desktop as it
// comes).
//
// Every operation answers through a completion that is queued and runs only from pumpSavedGames()
// on the game thread (the world pumps it once per frame); it never runs inside the call that
// started the operation.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/facilities/completions.h"

namespace engine {

// How a request ended. Callers tell only Success apart.
enum class SavedGameRequestStatus {
  Success,
  TimeoutError,
  InternalError,
  AuthenticationError,
  BadInputError
};
// "Success", "TimeoutError", ...
std::string_view toString(SavedGameRequestStatus status);

enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };
// Which version wins when the cloud holds two that disagree.
enum class ConflictResolutionStrategy { UseLongestPlaytime, UseMostRecentlySaved };

// An opened saved game: the handle that reads and commits go through.
struct SavedGameMetadata {
  std::string filename;
  std::string description;
  double totalTimePlayedSeconds = 0;
  bool isOpen = false;
};

// What a commit changes in the metadata.
struct SavedGameMetadataUpdate {
  std::optional<std::string> description;
  std::optional<double> playedTimeSeconds;
};

class SavedGames {
 public:
  using OpenCallback = std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>;
  using CommitCallback = std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>;
  using ReadCallback = std::function<void(SavedGameRequestStatus, const std::vector<std::uint8_t>&)>;

  SavedGames() = default;
  virtual ~SavedGames() = default;
  SavedGames(const SavedGames&) = delete;
  SavedGames& operator=(const SavedGames&) = delete;

  // Opens (or creates, empty) the saved game of that name.
  virtual void openWithAutomaticConflictResolution(std::string_view filename, DataSource source,
                                                   ConflictResolutionStrategy strategy,
                                                   OpenCallback done) = 0;
  // Replaces the content of an opened saved game and updates its metadata.
  virtual void commitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                            std::vector<std::uint8_t> content, CommitCallback done) = 0;
  // The content of an opened saved game; empty when nothing was ever committed.
  virtual void readBinaryData(const SavedGameMetadata& game, ReadCallback done) = 0;

  // Runs the completions queued before this call; returns how many ran. Game thread only.
  int pumpCompletions() { return completions_.pump(); }
  int pendingCompletions() const { return completions_.pending(); }

 protected:
  void deliver(std::function<void()> completion) { completions_.deliver(std::move(completion)); }

 private:
  CompletionQueue completions_;
};

// The saved games of the platform, or null when it has none.
SavedGames* savedGames();
// Installs `games` (nullptr: none) and returns the previous one.
std::shared_ptr<SavedGames> setSavedGames(std::shared_ptr<SavedGames> games);
// Pumps the current implementation; the world calls this once per frame.
int pumpSavedGames();

// Saved games kept as files in a folder: the content in FOLDER/NAME, the metadata beside it in
// FOLDER/NAME.json. Both are replaced whole (written beside, then renamed), so another machine
// syncing the folder never sees half a file. A folder that is not there answers TimeoutError, as
// an unreachable cloud would.
class FolderSavedGames final : public SavedGames {
 public:
  explicit FolderSavedGames(std::string folder);
  const std::string& folder() const { return folder_; }

  void openWithAutomaticConflictResolution(std::string_view filename, DataSource source,
                                           ConflictResolutionStrategy strategy, OpenCallback done) override;
  void commitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                    std::vector<std::uint8_t> content, CommitCallback done) override;
  void readBinaryData(const SavedGameMetadata& game, ReadCallback done) override;

 private:
  // The file of a saved game name, or nothing for a name that is not a plain file name.
  std::optional<std::string> fileOf(std::string_view filename) const;
  bool reachable() const;

  std::string folder_;
};

// The test double: a cloud in memory that answers as told and records every call.
class FakeSavedGames final : public SavedGames {
 public:
  enum class Op { Open, Commit, Read };

  struct Call {
    Op op = Op::Open;
    std::string filename;
    DataSource source = DataSource::ReadCacheOrNetwork;                                    // Open
    ConflictResolutionStrategy strategy = ConflictResolutionStrategy::UseLongestPlaytime;  // Open
    SavedGameMetadataUpdate update;                                                        // Commit
    std::vector<std::uint8_t> content;                                                     // Commit
  };

  // Every call of `op` answers `status` from now on (Success unless told).
  void setStatus(Op op, SavedGameRequestStatus status);
  // The next `times` calls of `op` answer `status`; later ones answer as setStatus says.
  void failNext(Op op, SavedGameRequestStatus status, int times = 1);

  // What the cloud holds under a name (nothing: never written).
  void setContent(const std::string& filename, std::vector<std::uint8_t> content);
  std::optional<std::vector<std::uint8_t>> content(const std::string& filename) const;
  std::optional<SavedGameMetadata> metadata(const std::string& filename) const;

  const std::vector<Call>& calls() const { return calls_; }
  std::vector<Call> callsOf(Op op) const;
  void clearCalls() { calls_.clear(); }

  void openWithAutomaticConflictResolution(std::string_view filename, DataSource source,
                                           ConflictResolutionStrategy strategy, OpenCallback done) override;
  void commitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                    std::vector<std::uint8_t> content, CommitCallback done) override;
  void readBinaryData(const SavedGameMetadata& game, ReadCallback done) override;

 private:
  struct Entry {
    SavedGameMetadata metadata;
    std::vector<std::uint8_t> content;
  };
  SavedGameRequestStatus answer(Op op);

  std::vector<Call> calls_;
  std::map<Op, SavedGameRequestStatus> statuses_;
  std::vector<std::pair<Op, SavedGameRequestStatus>> failures_;
  std::map<std::string, Entry> entries_;
};

}  // namespace engine
