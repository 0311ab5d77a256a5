#include "services/save_game.h"

#include <exception>

#include "data/database_check.h"
#include "data/sqlite.h"
#include "platform/app.h"
#include "platform/context.h"
#include "platform/files.h"
#include "platform/game_events.h"
#include "platform/log.h"

SaveGame::State& SaveGame::state() { return engine::context().get<State>(); }

void SaveGame::onCreate() {
  // The same file and the same rule as the database itself; on Android this is also where the
  // packaged file is copied out on a fresh installation.
  state().path = SQLite::path();
}

void SaveGame::OpenSavedGame(engine::SavedGames::OpenCallback callback) {
  engine::SavedGames* client = engine::savedGames();
  if (!client) {
    // Nobody to ask (not signed in, or no saved games on this platform).
    if (callback) callback(Status::AuthenticationError, engine::SavedGameMetadata{});
    return;
  }
  client->openWithAutomaticConflictResolution(SavedGameName, engine::DataSource::ReadCacheOrNetwork,
                                              engine::ConflictResolutionStrategy::UseLongestPlaytime,
                                              std::move(callback));
}

void SaveGame::finish(std::string_view op, Status status, const Callback& callback) {
  engine::GameEvents::emit("cloud", {{"op", op}, {"status", engine::toString(status)}});
  if (callback) callback(status);
}

void SaveGame::SaveData(Callback callback) {
  OpenSavedGame([callback = std::move(callback)](Status status, const engine::SavedGameMetadata& game) {
    if (status != Status::Success) {
      finish("save", status, callback);
      return;
    }
    std::vector<std::uint8_t> bytes;
    try {
      // What the log still holds goes into the file first: its bytes alone are the whole game.
      SQLite::checkpoint();
      bytes = engine::files::readBytes(state().path);
    } catch (const std::exception& e) {
      // Uploading nothing would make the next load on another machine start a new game.
      engine::log(std::string("Save game: ") + e.what());
      finish("save", Status::InternalError, callback);
      return;
    }
    engine::SavedGameMetadataUpdate update;
    update.playedTimeSeconds = 0;
    update.description = "Save game at " + engine::app::localDateTime();
    engine::SavedGames* client = engine::savedGames();
    if (!client) {
      finish("save", Status::AuthenticationError, callback);
      return;
    }
    client->commitUpdate(game, update, std::move(bytes),
                         [callback](Status committed, const engine::SavedGameMetadata&) {
                           finish("save", committed, callback);
                         });
  });
}

void SaveGame::LoadData(Callback callback) {
  OpenSavedGame([callback = std::move(callback)](Status status, const engine::SavedGameMetadata& game) {
    if (status != Status::Success) {
      finish("load", status, callback);
      return;
    }
    engine::SavedGames* client = engine::savedGames();
    if (!client) {
      finish("load", Status::AuthenticationError, callback);
      return;
    }
    client->readBinaryData(game, [callback](Status read, const std::vector<std::uint8_t>& bytes) {
      if (read != Status::Success) {
        finish("load", read, callback);
        return;
      }
      if (bytes.empty()) {
        // A new account: the cloud starts from this machine's progress.
        SaveData([callback](Status saved) { finish("load", saved, callback); });
        return;
      }
      if (auto problem = checkGameDatabase(bytes)) {
        engine::log("Load game: the cloud copy is not a game database (" + *problem +
                    "); the local one is kept");
        finish("load", Status::InternalError, callback);
        return;
      }
      const auto cloud = progressOf(bytes);
      const auto here = localProgress();
      if (cloud && here && *here > *cloud) {
        // Progress made here since the last upload (a level won and the window closed) is never
        // rolled back: the cloud copy is kept beside the save, and this machine's goes up instead.
        engine::log("Load game: the local progress (level " + std::to_string(here->level) +
                    ") is ahead of the cloud copy (level " + std::to_string(cloud->level) +
                    "); the cloud copy is kept beside the save and the local one uploaded");
        keepBeside(bytes, "cloud");
        SaveData([callback](Status saved) { finish("load", saved, callback); });
        return;
      }
      finish("load", restore(bytes), callback);
    });
  });
}

std::optional<SavedProgress> SaveGame::localProgress() {
  try {
    const std::vector<Player> rows = SQLite::getPlayer();
    if (rows.empty()) return std::nullopt;
    const Player& p = rows.front();
    return SavedProgress{p.level, p.card, p.slot, p.coin};
  } catch (const std::exception&) {
    // A local file that cannot be read holds no progress to keep.
    return std::nullopt;
  }
}

void SaveGame::keepBeside(const std::vector<std::uint8_t>& bytes, std::string_view which) {
  const std::string stem = state().path + "." + std::string(which) + "-" + engine::app::fileStamp();
  try {
    for (int k = 1; k < 100; ++k) {
      if (engine::files::writeNew(k == 1 ? stem : stem + "-" + std::to_string(k), bytes)) return;
    }
    engine::log("Load game: too many copies named " + stem);
  } catch (const std::exception& e) {
    engine::log(std::string("Load game: ") + e.what());
  }
}

SaveGame::Status SaveGame::restore(const std::vector<std::uint8_t>& bytes) {
  try {
    // The local file, when it holds anything the cloud copy does not, stays beside it.
    SQLite::checkpoint();
    const std::vector<std::uint8_t> before = engine::files::readBytes(state().path);
    if (before != bytes) keepBeside(before, "local");
  } catch (const std::exception& e) {
    // Nothing readable to keep: the copy from the cloud is all the progress there is.
    engine::log(std::string("Load game: ") + e.what());
  }
  try {
    // Nothing may hold the old file open, and its log and journal, if any are left, belong to it:
    // beside the new file they would be played into it.
    SQLite::release();
    for (const char* sidecar : {"-wal", "-shm", "-journal"}) engine::files::remove(state().path + sidecar);
    // Written beside the file and renamed over it: a crash leaves the old file or the new one.
    engine::files::writeBytes(state().path, bytes);
  } catch (const std::exception& e) {
    engine::log(std::string("Load game: ") + e.what());
    return Status::InternalError;
  }
  return Status::Success;
}
