/*
 * Holds the current game services in the context and carries out sign-in, achievement and score
 * calls in two ways. The desktop version reads the whole JSON store for each report, changes one
 * value and writes the store back if that value is new; it holds no copy in memory. The fake
 * records the call, asks answer() for the outcome and keeps scores in a map. In both, the outcome
 * is settled inside the call and packed into the completion given to deliver(), so a pump only
 * tells a result that already stands.
 */
#include "platform/facilities/game_services.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/app.h"
#include "platform/context.h"
#include "platform/facilities/facilities.h"
#include "platform/files.h"
#include "platform/json_text.h"
#include "platform/log.h"

namespace engine {

// --- the completion queue

int GameServices::pumpCompletions() { return completions_.pump(); }

int GameServices::pendingCompletions() const { return completions_.pending(); }

void GameServices::deliver(std::function<void()> completion) { completions_.deliver(std::move(completion)); }

// --- the current implementation

namespace {
struct GameServicesState {
  std::shared_ptr<GameServices> services;
  bool registered = false;  // with the frame services (facilities.h)
};

// Returns the slot itself, so that setGameServices() can move out of it and assign to it. An empty
// slot is filled at each call, which is why callers never meet a null pointer.
std::shared_ptr<GameServices>& current() {
  GameServicesState& state = context().get<GameServicesState>();
  if (!state.services) state.services = std::make_shared<DesktopGameServices>();
  if (!state.registered) {
    state.registered = true;
    registerFacilities();
  }
  return state.services;
}
}  // namespace

// The reference does not keep the implementation alive. After setGameServices() it stays valid
// only while someone holds the pointer that call returned.
GameServices& gameServices() { return *current(); }

std::shared_ptr<GameServices> setGameServices(std::shared_ptr<GameServices> services) {
  // current() fills an empty slot first, so the returned pointer is never null, even when nothing
  // was installed before.
  auto previous = std::move(current());
  current() = services ? std::move(services) : std::make_shared<DesktopGameServices>();
  return previous;
}

int pumpGameServices() {
  // A completion may install another implementation; this one stays alive until its pump is over.
  std::shared_ptr<GameServices> pumping = current();
  return pumping->pumpCompletions();
}

// --- desktop stand-in

namespace {
using nlohmann::json;

constexpr const char* kAchievements = "achievements";
constexpr const char* kLeaderboards = "leaderboards";

json emptyStore() { return json{{kAchievements, json::object()}, {kLeaderboards, json::object()}}; }

// What the file holds; a damaged file is set aside (.bad) and treated as empty.
json readStore(const std::string& path) {
  // Starting from the empty store means both sections are always there as objects, whatever the
  // file holds. Other top-level keys are not taken over, so the next write drops them.
  json store = emptyStore();
  if (!files::exists(path)) return store;
  try {
    json parsed = parseJson(files::readText(path));
    if (!parsed.is_object()) throw std::runtime_error("not an object");
    for (const char* section : {kAchievements, kLeaderboards}) {
      if (parsed.contains(section) && parsed[section].is_object()) store[section] = parsed[section];
    }
  } catch (const std::exception& e) {
    log("Game services file " + path + " is damaged (" + e.what() + "); kept as " + path + ".bad");
    files::setAside(path);
  }
  return store;
}

// The store must come from readStore(): indexing a const json with a missing key is undefined. A
// board value that is not an integer, such as 12.5 or a string, counts as no score.
std::optional<std::int64_t> storedScore(const json& store, std::string_view id) {
  const json& boards = store[kLeaderboards];
  auto it = boards.find(std::string(id));
  if (it == boards.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<std::int64_t>();
}
}  // namespace

std::string DesktopGameServices::filePath() { return app::dataPath() + "/gameservices.json"; }

void DesktopGameServices::authenticate(SignInCallback done) {
  log("Game services: signed in as the desktop player");
  // An empty callback is allowed; its completion is still queued and counted by the pump.
  deliver([done = std::move(done)] {
    if (done) done(SignInStatus::Success);
  });
}

void DesktopGameServices::manuallyAuthenticate(SignInCallback done) { authenticate(std::move(done)); }

void DesktopGameServices::authenticateLocalUser(ResultCallback done) {
  deliver([done = std::move(done)] {
    if (done) done(true);
  });
}

void DesktopGameServices::reportProgress(std::string_view achievementId, double progressPercent,
                                         ResultCallback done) {
  const std::string path = filePath();
  json store = readStore(path);
  json& achievements = store[kAchievements];
  const std::string id(achievementId);
  const double before =
      achievements.contains(id) && achievements[id].is_number() ? achievements[id].get<double>() : 0;
  // Progress never goes back, as on the phone.
  const double after = std::clamp(std::max(before, progressPercent), 0.0, 100.0);
  // With 40 stored, a report of 25 leaves 40 and a report of 150 is cut to 100. An unchanged value
  // is not written and still answers true.
  achievements[id] = after;
  bool ok = true;
  if (after != before) {
    ok = write(path, store.dump());
    // The test on the earlier value matters when the file holds more than 100: 120 is cut to 100
    // and written, but not announced as an unlock.
    if (ok && after >= 100 && before < 100) {
      log("Game services: achievement " + id + " unlocked");
    } else if (ok) {
      log("Game services: achievement " + id + " at " + std::to_string(static_cast<int>(after)) + "%");
    }
  }
  deliver([done = std::move(done), ok] {
    if (done) done(ok);
  });
}

void DesktopGameServices::loadScores(std::string_view leaderboardId, const LeaderboardScoreQuery& /*query*/,
                                     ScoresCallback done) {
  // There is one player on a desktop, so every query comes down to that player's own score.
  LeaderboardScoreData data;
  data.valid = true;
  data.playerScore = storedScore(readStore(filePath()), leaderboardId);
  deliver([done = std::move(done), data] {
    if (done) done(data);
  });
}

void DesktopGameServices::reportScore(std::int64_t score, std::string_view leaderboardId,
                                      ResultCallback done) {
  const std::string path = filePath();
  json store = readStore(path);
  const std::string id(leaderboardId);
  const auto best = storedScore(store, id);
  bool ok = true;
  // The first score is stored whatever its value, even 0 or below. With 500 stored, 450 or another
  // 500 leaves the file alone and still answers true.
  if (!best || score > *best) {
    store[kLeaderboards][id] = score;
    ok = write(path, store.dump());
    if (ok) log("Game services: score " + std::to_string(score) + " on " + id);
  } else {
    log("Game services: score " + std::to_string(score) + " on " + id + " (best stays " +
        std::to_string(*best) + ")");
  }
  deliver([done = std::move(done), ok] {
    if (done) done(ok);
  });
}

bool DesktopGameServices::write(const std::string& path, const std::string& text) {
  try {
    files::writeSoon(path, std::vector<std::uint8_t>(text.begin(), text.end()),
                     "Game services: cannot save: ");
    writeFailed_ = false;
    return true;
  } catch (const std::exception& e) {
    // A failed score is retried at once; say so once rather than every frame.
    if (!writeFailed_) log(std::string("Game services: cannot save: ") + e.what());
    writeFailed_ = true;
    return false;
  }
}

// --- fake

void FakeGameServices::setSucceeds(bool succeeds) {
  // Replaces all per-operation settings; failures queued by failNext() stay and are still used up
  // first.
  failing_.clear();
  if (!succeeds) {
    failing_ = {Op::Authenticate,   Op::ManuallyAuthenticate, Op::AuthenticateLocalUser,
                Op::ReportProgress, Op::LoadScores,           Op::ReportScore};
  }
}

void FakeGameServices::setSucceeds(Op op, bool succeeds) {
  std::erase(failing_, op);
  if (!succeeds) failing_.push_back(op);
}

void FakeGameServices::failNext(Op op, int times, std::string id) {
  // Zero or less must not be stored: answer() counts down and removes an entry on reaching 0,
  // which a count starting at 0 would pass by.
  if (times > 0) failures_.push_back({op, std::move(id), times});
}

void FakeGameServices::setPlayerScore(const std::string& leaderboardId, std::int64_t score) {
  scores_[leaderboardId] = score;
}

std::optional<std::int64_t> FakeGameServices::playerScore(const std::string& leaderboardId) const {
  auto it = scores_.find(leaderboardId);
  if (it == scores_.end()) return std::nullopt;
  return it->second;
}

std::vector<FakeGameServices::Call> FakeGameServices::callsOf(Op op) const {
  std::vector<Call> out;
  for (const auto& c : calls_)
    if (c.op == op) out.push_back(c);
  return out;
}

// The reference points into calls_, so it holds only until the next call is recorded; callers fill
// in their extra field in the same statement.
FakeGameServices::Call& FakeGameServices::record(Op op, std::string_view id) {
  Call& call = calls_.emplace_back();
  call.op = op;
  call.id = std::string(id);
  return call;
}

// Uses up at most one queued failure per call, the oldest whose operation and id match, and only
// without one looks at the lasting setting. After failNext(Op::LoadScores, 1, "a") and
// failNext(Op::LoadScores, 1), a load of "b" passes over the first entry and takes the second; a
// load of "a" then takes the first.
bool FakeGameServices::answer(Op op, std::string_view id) {
  for (auto it = failures_.begin(); it != failures_.end(); ++it) {
    if (it->op == op && (it->id.empty() || it->id == id)) {
      if (--it->times == 0) failures_.erase(it);
      return false;
    }
  }
  return std::find(failing_.begin(), failing_.end(), op) == failing_.end();
}

void FakeGameServices::signIn(Op op, SignInCallback done) {
  record(op, {});
  // Sign-ins have no id, so only failures queued with an empty id match them.
  const SignInStatus status = answer(op, {}) ? SignInStatus::Success : signInFailure_;
  deliver([done = std::move(done), status] {
    if (done) done(status);
  });
}

void FakeGameServices::authenticate(SignInCallback done) { signIn(Op::Authenticate, std::move(done)); }

void FakeGameServices::manuallyAuthenticate(SignInCallback done) {
  signIn(Op::ManuallyAuthenticate, std::move(done));
}

void FakeGameServices::authenticateLocalUser(ResultCallback done) {
  record(Op::AuthenticateLocalUser, {});
  const bool ok = answer(Op::AuthenticateLocalUser, {});
  deliver([done = std::move(done), ok] {
    if (done) done(ok);
  });
}

void FakeGameServices::reportProgress(std::string_view achievementId, double progressPercent,
                                      ResultCallback done) {
  // Recorded as given, without the clamping the desktop version does; the fake keeps no
  // achievement state.
  record(Op::ReportProgress, achievementId).progress = progressPercent;
  const bool ok = answer(Op::ReportProgress, achievementId);
  deliver([done = std::move(done), ok] {
    if (done) done(ok);
  });
}

void FakeGameServices::loadScores(std::string_view leaderboardId, const LeaderboardScoreQuery& query,
                                  ScoresCallback done) {
  record(Op::LoadScores, leaderboardId).query = query;
  LeaderboardScoreData data;
  data.valid = answer(Op::LoadScores, leaderboardId);
  if (data.valid) data.playerScore = playerScore(std::string(leaderboardId));
  deliver([done = std::move(done), data] {
    if (done) done(data);
  });
}

void FakeGameServices::reportScore(std::int64_t score, std::string_view leaderboardId, ResultCallback done) {
  record(Op::ReportScore, leaderboardId).score = score;
  const bool ok = answer(Op::ReportScore, leaderboardId);
  // The score changes here, not in the pump, so a load made right after sees it before this
  // report's callback has run.
  if (ok) {
    const std::string id(leaderboardId);
    const auto best = playerScore(id);
    if (!best || score > *best) scores_[id] = score;
  }
  deliver([done = std::move(done), ok] {
    if (done) done(ok);
  });
}

}  // namespace engine
