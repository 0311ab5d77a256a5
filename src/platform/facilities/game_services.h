#pragma once
// The phone's game services: sign-in, achievements and leaderboards. One interface with two
// implementations here: a desktop stand-in that keeps everything in a JSON file in the player's data
// folder, and a scriptable fake for tests. The game talks to whichever one is current.
//
// Every operation answers through a completion that is queued and only runs from pumpCompletions()
// on the game thread (the game loop pumps once per frame, next to the web requests). A completion
// never runs inside the call that started the operation.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/facilities/completions.h"

namespace engine {

enum class SignInStatus { Success, InternalError, Canceled };

// Which rows a score load asks for.
enum class LeaderboardStart { TopScores, PlayerCentered };
enum class LeaderboardCollection { Public, Social };
enum class LeaderboardTimeSpan { Daily, Weekly, AllTime };

struct LeaderboardScoreQuery {
  LeaderboardStart start = LeaderboardStart::PlayerCentered;
  int rowCount = 1;
  LeaderboardCollection collection = LeaderboardCollection::Public;
  LeaderboardTimeSpan timeSpan = LeaderboardTimeSpan::AllTime;
  friend bool operator==(const LeaderboardScoreQuery&, const LeaderboardScoreQuery&) = default;
};

// What a score load returns: not valid when the board could not be read (offline, not signed in).
struct LeaderboardScoreData {
  bool valid = false;
  std::optional<std::int64_t> playerScore;  // the player's own score, when the player has one
};

class GameServices {
 public:
  using SignInCallback = std::function<void(SignInStatus)>;
  using ResultCallback = std::function<void(bool success)>;
  using ScoresCallback = std::function<void(const LeaderboardScoreData&)>;

  GameServices() = default;
  virtual ~GameServices() = default;
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  // Silent sign-in with the account the phone already knows.
  virtual void authenticate(SignInCallback done) = 0;
  // Sign-in that may ask the player (account picker, consent).
  virtual void manuallyAuthenticate(SignInCallback done) = 0;
  // The engine's generic social-user sign-in, done once the services have signed in.
  virtual void authenticateLocalUser(ResultCallback done) = 0;
  // progressPercent 100 unlocks the achievement.
  virtual void reportProgress(std::string_view achievementId, double progressPercent,
                              ResultCallback done) = 0;
  virtual void loadScores(std::string_view leaderboardId, const LeaderboardScoreQuery& query,
                          ScoresCallback done) = 0;
  virtual void reportScore(std::int64_t score, std::string_view leaderboardId, ResultCallback done) = 0;

  // Runs the completions queued before this call (ones they queue wait for the next pump); returns
  // how many ran. Game thread only.
  int pumpCompletions();
  int pendingCompletions() const;

 protected:
  // Queues a completion for the game thread; callable from any thread.
  void deliver(std::function<void()> completion);

 private:
  CompletionQueue completions_;
};

// The implementation the game uses; the desktop stand-in until something else is installed.
GameServices& gameServices();
// Installs `services` (nullptr restores the desktop stand-in) and returns the previous one. Pending
// completions of the previous implementation go with it.
std::shared_ptr<GameServices> setGameServices(std::shared_ptr<GameServices> services);
// Pumps the current implementation; the game loop calls this once per frame.
int pumpGameServices();

// The desktop stand-in: always signed in; achievements and best scores are kept in
// dataPath()/gameservices.json and every operation says what it did on the log.
class DesktopGameServices final : public GameServices {
 public:
  void authenticate(SignInCallback done) override;
  void manuallyAuthenticate(SignInCallback done) override;
  void authenticateLocalUser(ResultCallback done) override;
  void reportProgress(std::string_view achievementId, double progressPercent, ResultCallback done) override;
  void loadScores(std::string_view leaderboardId, const LeaderboardScoreQuery& query,
                  ScoresCallback done) override;
  void reportScore(std::int64_t score, std::string_view leaderboardId, ResultCallback done) override;

  static std::string filePath();

 private:
  bool write(const std::string& path, const std::string& text);
  bool writeFailed_ = false;  // logs a failing disk once, not on every retry
};

// The test double: answers as told and records every call.
class FakeGameServices final : public GameServices {
 public:
  enum class Op {
    Authenticate,
    ManuallyAuthenticate,
    AuthenticateLocalUser,
    ReportProgress,
    LoadScores,
    ReportScore
  };

  struct Call {
    Op op = Op::Authenticate;
    std::string id;               // achievement or leaderboard identifier
    double progress = 0;          // ReportProgress
    std::int64_t score = 0;       // ReportScore
    LeaderboardScoreQuery query;  // LoadScores
  };

  // Every operation succeeds (the default) or fails from now on. A failed sign-in reports the
  // status given to setSignInFailure (Canceled unless told); a failed load, a score set that is not
  // valid.
  void setSucceeds(bool succeeds);
  void setSucceeds(Op op, bool succeeds);
  void setSignInFailure(SignInStatus failure) { signInFailure_ = failure; }
  // The next `times` calls of `op` (on board or achievement `id`, or on any when empty) fail;
  // later ones answer as setSucceeds says.
  void failNext(Op op, int times = 1, std::string id = {});

  // The player's score on a board as the next loads report it. A successful ReportScore raises it,
  // as the real boards keep the best score.
  void setPlayerScore(const std::string& leaderboardId, std::int64_t score);
  std::optional<std::int64_t> playerScore(const std::string& leaderboardId) const;

  const std::vector<Call>& calls() const { return calls_; }
  std::vector<Call> callsOf(Op op) const;
  void clearCalls() { calls_.clear(); }

  void authenticate(SignInCallback done) override;
  void manuallyAuthenticate(SignInCallback done) override;
  void authenticateLocalUser(ResultCallback done) override;
  void reportProgress(std::string_view achievementId, double progressPercent, ResultCallback done) override;
  void loadScores(std::string_view leaderboardId, const LeaderboardScoreQuery& query,
                  ScoresCallback done) override;
  void reportScore(std::int64_t score, std::string_view leaderboardId, ResultCallback done) override;

 private:
  struct Failure {
    Op op = Op::Authenticate;
    std::string id;
    int times;
  };
  Call& record(Op op, std::string_view id);
  bool answer(Op op, std::string_view id);
  void signIn(Op op, SignInCallback done);

  std::vector<Call> calls_;
  std::vector<Failure> failures_;
  std::vector<Op> failing_;
  SignInStatus signInFailure_ = SignInStatus::Canceled;
  std::map<std::string, std::int64_t> scores_;
};

}  // namespace engine
