/*
 * Opens, commits and reads saved games through whichever implementation the context holds, if
 * there is one. The path is open first, then read or commit with the metadata that open gave its
 * callback, since both refuse metadata not marked open. The folder version keeps the content in a
 * file named after the save, with description and played time in a JSON file beside it; the fake
 * keeps both in a map and gets its status from answer(). The work is done inside the call, and
 * status and data go to deliver(), so callbacks wait for the pump.
 */
#include "platform/facilities/saved_games.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/context.h"
#include "platform/facilities/facilities.h"
#include "platform/files.h"
#include "platform/json_text.h"
#include "platform/log.h"

namespace engine {

std::string_view toString(SavedGameRequestStatus status) {
  switch (status) {
    case SavedGameRequestStatus::Success: return "Success";
    case SavedGameRequestStatus::TimeoutError: return "TimeoutError";
    case SavedGameRequestStatus::InternalError: return "InternalError";
    case SavedGameRequestStatus::AuthenticationError: return "AuthenticationError";
    case SavedGameRequestStatus::BadInputError: return "BadInputError";
  }
  return "InternalError";
}

// --- the current implementation

namespace {
struct SavedGamesState {
  // Null means there are no saved games at all; unlike the game services, nothing is put in by
  // default.
  std::shared_ptr<SavedGames> games;
  bool registered = false;  // with the frame services (facilities.h)
};
std::shared_ptr<SavedGames>& current() {
  SavedGamesState& state = context().get<SavedGamesState>();
  if (!state.registered) {
    state.registered = true;
    registerFacilities();
  }
  return state.games;
}
}  // namespace

SavedGames* savedGames() { return current().get(); }

// Passing null uninstalls: savedGames() then returns null and the pump does nothing. The result is
// null when nothing was installed before.
std::shared_ptr<SavedGames> setSavedGames(std::shared_ptr<SavedGames> games) {
  auto previous = std::move(current());
  current() = std::move(games);
  return previous;
}

int pumpSavedGames() {
  // A completion may install another implementation; this one stays alive until its pump is over.
  std::shared_ptr<SavedGames> pumping = current();
  return pumping ? pumping->pumpCompletions() : 0;
}

// --- a folder

namespace {
using nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* kMetadataSuffix = ".json";

// Marks the game open whether or not a metadata file exists. Each field is taken only when it has
// the right type, so a missing or odd one keeps its default.
SavedGameMetadata readMetadata(const std::string& file, std::string_view filename) {
  SavedGameMetadata m;
  m.filename = std::string(filename);
  m.isOpen = true;
  const std::string path = file + kMetadataSuffix;
  if (!files::exists(path)) return m;
  try {
    const json j = parseJson(files::readText(path));
    if (j.contains("description") && j["description"].is_string()) m.description = j["description"];
    if (j.contains("playedTime") && j["playedTime"].is_number()) m.totalTimePlayedSeconds = j["playedTime"];
  } catch (const std::exception& e) {
    // The metadata only describes the content; a damaged description does not stop a restore.
    log(std::string("Saved games: cannot read ") + path + ": " + e.what());
  }
  return m;
}
}  // namespace

FolderSavedGames::FolderSavedGames(std::string folder) : folder_(std::move(folder)) {}

bool FolderSavedGames::reachable() const {
  std::error_code ec;
  return fs::is_directory(folder_, ec);
}

// An empty result means a refused name, which the operations report as BadInputError. NUL is
// refused because system calls end a path there, so the file reached would not be the one named.
// In the folder /saves, "slot1" gives /saves/slot1 and "a/slot1" gives nothing.
std::optional<std::string> FolderSavedGames::fileOf(std::string_view filename) const {
  // A saved game is one file in the folder, never a path that leads out of it.
  if (filename.empty() || filename == "." || filename == ".." ||
      filename.find('/') != std::string_view::npos || filename.find('\0') != std::string_view::npos)
    return std::nullopt;
  return folder_ + "/" + std::string(filename);
}

void FolderSavedGames::openWithAutomaticConflictResolution(std::string_view filename, DataSource /*source*/,
                                                           ConflictResolutionStrategy /*strategy*/,
                                                           OpenCallback done) {
  // One file per name: there is never a second version to resolve against.
  SavedGameRequestStatus status = SavedGameRequestStatus::Success;
  SavedGameMetadata game;
  const auto file = fileOf(filename);
  // The name is judged before the folder, so a bad name answers BadInputError even while the
  // folder is away. A save that was never written opens with success, and no file is created for
  // it here.
  if (!file) {
    status = SavedGameRequestStatus::BadInputError;
  } else if (!reachable()) {
    log("Saved games: the folder " + folder_ + " cannot be reached");
    status = SavedGameRequestStatus::TimeoutError;
  } else {
    game = readMetadata(*file, filename);
  }
  deliver([done = std::move(done), status, game] {
    if (done) done(status, game);
  });
}

void FolderSavedGames::commitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                                    std::vector<std::uint8_t> content, CommitCallback done) {
  SavedGameRequestStatus status = SavedGameRequestStatus::Success;
  // Starts from the caller's metadata, not from the file. If that says 120 seconds and the update
  // has only a description, 120 is written back.
  SavedGameMetadata after = game;
  const auto file = fileOf(game.filename);
  if (!file || !game.isOpen) {
    status = SavedGameRequestStatus::BadInputError;
  } else if (!reachable()) {
    status = SavedGameRequestStatus::TimeoutError;
  } else {
    if (update.description) after.description = *update.description;
    if (update.playedTimeSeconds) after.totalTimePlayedSeconds = *update.playedTimeSeconds;
    try {
      // The content first: metadata that runs ahead of its content would describe the wrong save.
      files::writeBytes(*file, content);
      // These keys must match the ones readMetadata() looks for; a key renamed only here would be
      // ignored there without an error.
      const json meta{{"description", after.description}, {"playedTime", after.totalTimePlayedSeconds}};
      files::writeText(*file + kMetadataSuffix, meta.dump());
    } catch (const std::exception& e) {
      log(std::string("Saved games: cannot write: ") + e.what());
      status = SavedGameRequestStatus::InternalError;
    }
  }
  deliver([done = std::move(done), status, after] {
    if (done) done(status, after);
  });
}

// A save with no file yet answers Success with empty content, which sets a new save apart from a
// failed read.
void FolderSavedGames::readBinaryData(const SavedGameMetadata& game, ReadCallback done) {
  SavedGameRequestStatus status = SavedGameRequestStatus::Success;
  std::vector<std::uint8_t> content;
  const auto file = fileOf(game.filename);
  if (!file || !game.isOpen) {
    status = SavedGameRequestStatus::BadInputError;
  } else if (!reachable()) {
    status = SavedGameRequestStatus::TimeoutError;
  } else if (const std::string what = files::notAFile(*file); !what.empty()) {
    // A FIFO, a link or a folder under the save's name is not a new account: nothing is read from
    // it, and nothing will be written over it.
    log("Saved games: " + *file + " is " + what + ", not a saved game");
    status = SavedGameRequestStatus::InternalError;
  } else if (files::exists(*file)) {
    try {
      content = files::readBytes(*file);
    } catch (const std::exception& e) {
      log(std::string("Saved games: cannot read: ") + e.what());
      status = SavedGameRequestStatus::InternalError;
    }
  }
  deliver([done = std::move(done), status, content = std::move(content)] {
    if (done) done(status, content);
  });
}

// --- the fake

void FakeSavedGames::setStatus(Op op, SavedGameRequestStatus status) { statuses_[op] = status; }

// Queues one entry per failure, so a count of 0 or less adds nothing, and failures with different
// statuses come out in the order they were queued.
void FakeSavedGames::failNext(Op op, SavedGameRequestStatus status, int times) {
  for (int k = 0; k < times; ++k) failures_.emplace_back(op, status);
}

// Keeps the description and played time of an existing entry; only the content is replaced.
void FakeSavedGames::setContent(const std::string& filename, std::vector<std::uint8_t> content) {
  Entry& e = entries_[filename];
  e.metadata.filename = filename;
  e.content = std::move(content);
}

std::optional<std::vector<std::uint8_t>> FakeSavedGames::content(const std::string& filename) const {
  const auto it = entries_.find(filename);
  // Only a name without an entry gives nothing; one that was opened but never given content
  // returns an empty vector.
  if (it == entries_.end()) return std::nullopt;
  return it->second.content;
}

std::optional<SavedGameMetadata> FakeSavedGames::metadata(const std::string& filename) const {
  const auto it = entries_.find(filename);
  if (it == entries_.end()) return std::nullopt;
  return it->second.metadata;
}

std::vector<FakeSavedGames::Call> FakeSavedGames::callsOf(Op op) const {
  std::vector<Call> out;
  for (const Call& c : calls_)
    if (c.op == op) out.push_back(c);
  return out;
}

// Takes the oldest queued failure for this operation, else the lasting status, else Success. With
// one TimeoutError queued for Op::Open and InternalError set by setStatus(), the first open
// answers TimeoutError and later ones InternalError.
SavedGameRequestStatus FakeSavedGames::answer(Op op) {
  const auto it =
      std::find_if(failures_.begin(), failures_.end(), [op](const auto& f) { return f.first == op; });
  if (it != failures_.end()) {
    const SavedGameRequestStatus status = it->second;
    failures_.erase(it);
    return status;
  }
  const auto s = statuses_.find(op);
  return s == statuses_.end() ? SavedGameRequestStatus::Success : s->second;
}

void FakeSavedGames::openWithAutomaticConflictResolution(std::string_view filename, DataSource source,
                                                         ConflictResolutionStrategy strategy,
                                                         OpenCallback done) {
  Call call;
  call.op = Op::Open;
  call.filename = std::string(filename);
  call.source = source;
  call.strategy = strategy;
  // Recorded before the answer is worked out, so failed opens show up in callsOf() too.
  calls_.push_back(call);
  const SavedGameRequestStatus status = answer(Op::Open);
  SavedGameMetadata game;
  if (status == SavedGameRequestStatus::Success) {
    // Opening makes the entry, empty, as the platform does for a name it has never seen.
    Entry& e = entries_[call.filename];
    e.metadata.filename = call.filename;
    game = e.metadata;
    // Only the copy handed out is marked open; the flag in the stored entry is left as it was.
    game.isOpen = true;
  }
  deliver([done = std::move(done), status, game] {
    if (done) done(status, game);
  });
}

void FakeSavedGames::commitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                                  std::vector<std::uint8_t> content, CommitCallback done) {
  Call call;
  call.op = Op::Commit;
  call.filename = game.filename;
  call.update = update;
  // This has to be a copy, since the content itself is moved into the entry below.
  call.content = content;
  calls_.push_back(call);
  // The status is taken first, so a queued failure is used up, and wins, even when the game is not
  // open.
  SavedGameRequestStatus status = answer(Op::Commit);
  if (status == SavedGameRequestStatus::Success && !game.isOpen)
    status = SavedGameRequestStatus::BadInputError;
  SavedGameMetadata after = game;
  if (status == SavedGameRequestStatus::Success) {
    Entry& e = entries_[game.filename];
    // Fields the update leaves out keep the entry's values, not the caller's: with 300 seconds
    // stored and 120 in the passed metadata, a description-only update answers 300.
    if (update.description) e.metadata.description = *update.description;
    if (update.playedTimeSeconds) e.metadata.totalTimePlayedSeconds = *update.playedTimeSeconds;
    e.metadata.filename = game.filename;
    e.content = std::move(content);
    after = e.metadata;
    after.isOpen = true;
  }
  deliver([done = std::move(done), status, after] {
    if (done) done(status, after);
  });
}

void FakeSavedGames::readBinaryData(const SavedGameMetadata& game, ReadCallback done) {
  Call call;
  call.op = Op::Read;
  call.filename = game.filename;
  calls_.push_back(call);
  SavedGameRequestStatus status = answer(Op::Read);
  if (status == SavedGameRequestStatus::Success && !game.isOpen)
    status = SavedGameRequestStatus::BadInputError;
  std::vector<std::uint8_t> content;
  if (status == SavedGameRequestStatus::Success) {
    // Using find() rather than [] keeps a read from creating an entry; an unknown name answers
    // Success with no bytes, as a missing file does in the folder version.
    const auto it = entries_.find(game.filename);
    if (it != entries_.end()) content = it->second.content;
  }
  deliver([done = std::move(done), status, content = std::move(content)] {
    if (done) done(status, content);
  });
}

}  // namespace engine
