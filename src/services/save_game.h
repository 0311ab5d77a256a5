#pragma once
// The player's whole progress, the database file, kept byte for byte in the platform's cloud saved
// games under one saved game. A save uploads the local file; a load replaces the local file with the
// cloud copy, or uploads the local file when the cloud copy is still empty. The whole file moves in
// one direction; nothing is merged.
//
// A cloud copy replaces the local file only once it has been checked to be a whole game database,
// and it replaces it atomically; anything else is a failed load that leaves the local file as it was.
// A load never rolls progress back: when the local file holds more progress than the cloud copy
// (the level first, then the cards, the slots, the coins), the local file stays and is uploaded,
// and the cloud copy is kept beside it (mydatabase.sqlite.cloud-DATE); when the cloud copy replaces
// a local file that differs from it, the local one is kept the same way (.local-DATE).
//
// The component sets `state().path` at creation (the loading scene carries it); the operations are static.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/database_check.h"
#include "platform/component.h"
#include "platform/facilities/saved_games.h"

class SaveGame : public engine::Component {
 public:
  using Status = engine::SavedGameRequestStatus;
  using Callback = std::function<void(Status)>;

  // Kept in the services context: the local database file, where every database operation finds it.
  struct State {
    std::string path;
  };
  static State& state();
  // The one saved game of the player.
  static constexpr std::string_view SavedGameName = "mydatabase.sqlite";

  // Sets `state().path`; on Android the packaged database is copied there first when there is none yet.
  void onCreate() override;

  // Uploads the local file; `callback` gets the final status exactly once.
  static void SaveData(Callback callback);
  // Restores the local file from the cloud (or uploads it when the cloud copy is empty); `callback`
  // gets the final status exactly once.
  static void LoadData(Callback callback);

 private:
  // Opens the saved game; without a saved-games client the callback gets AuthenticationError at once.
  static void OpenSavedGame(engine::SavedGames::OpenCallback callback);
  // Replaces the local file with checked bytes; the status says whether it did.
  static Status restore(const std::vector<std::uint8_t>& bytes);
  // The progress in the local file, or nothing when it cannot be read.
  static std::optional<SavedProgress> localProgress();
  // Writes `bytes` beside the local file as mydatabase.sqlite.WHICH-DATE, never over anything.
  static void keepBeside(const std::vector<std::uint8_t>& bytes, std::string_view which);
  // Tells the trace how an operation ended, then the caller.
  static void finish(std::string_view op, Status status, const Callback& callback);
};
