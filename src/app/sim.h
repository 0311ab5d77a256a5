#pragma once
// One battle played headless: `critterlanes sim`. Deterministic from the seed; never reads a clock.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The longest stretch of game time a command runs for: a level lasts minutes, a day is plenty.
inline constexpr double kMaxGameSeconds = 86400;

struct SimOptions {
  int level = 1;
  std::uint64_t seed = 1;
  std::string player = "idle";    // "idle" or "bot"
  std::vector<std::string> deck;  // card names; empty plays the default deck (app/deck_rule.h)
  double maxSeconds = 1200;       // game seconds before the run counts as a timeout
  std::string trace;              // file for one JSON event per line; empty for none
  std::string dataDir;            // play on this data folder instead of a temporary copy
  bool verbose = false;           // the engine's log lines on stderr too
  // "next", "replay" or "home": after the battle, press that button of its board and go on through
  // the advert and the loading scene to the screen that follows. Empty: stop at the board.
  std::string after;
};

// What one battle came to; also printed as one JSON object.
struct SimSummary {
  int level = 0;
  std::uint64_t seed = 0;
  std::string result;  // "win", "lose" or "timeout"
  double gameSeconds = 0;
  std::int64_t fixedSteps = 0;
  int rounds = 0;
  int maxRound = 0;
  int spawned = 0;
  int killed = 0;
  int placed = 0;
  std::int64_t coinsCollected = 0;
  std::int64_t goldEarned = 0;
  std::int64_t goldSpent = 0;
  std::int64_t goldLeft = 0;  // on the counter when the battle ended
  // How near an attacker came to the lose line (the middle of the lose zone), in world units
  // (cells): one touches the zone at about 0.6. 0 for a battle lost, -1 when no attacker came.
  double closest = -1;
  // With --after: the scene the loading scene opened; empty when the board had no such button or
  // nothing opened.
  std::string next;
  bool after = false;
  int stoppedBy = 0;  // the signal that ended the battle early (the result says "timeout"), or 0
  std::string json() const;
};

// Checks the options; returns the one-line problem, or nothing when they are fine.
std::optional<std::string> validate(const SimOptions& options);

// Reads the player's record in the application data folder once, to be sure there is a game to
// play. Throws std::runtime_error naming the folder and the fault when it cannot be read; the file
// is never touched.
void checkSavedGame();

// Throws std::runtime_error when `output` (what `option` names: a trace, a recording) is one of the
// files the game keeps in one of the data `folders` (the save, its log, the settings, the game
// services, the lock): opening it for writing would empty it. Names that do not exist yet pass.
void refuseKeptFile(const std::string& output, const std::string& option,
                    const std::vector<std::string>& folders);

// From now on the first write to the saved game that fails is told to the player with a toast (every
// failure is logged by the database layer already).
void tellFailedSavesOnce();

// A data folder holding a player who has just unlocked `level` (`level` = `card` = `currentLevel`,
// the deck in the card rows, slots as the deck needs): a temporary copy of the packaged database,
// removed on destruction, unless `dataDir` is given. Points the application's data path at it.
// Throws std::runtime_error when the folder cannot be prepared.
class LevelData {
 public:
  LevelData(int level, const std::vector<std::string>& deck, const std::string& dataDir = {});
  ~LevelData();
  LevelData(const LevelData&) = delete;
  LevelData& operator=(const LevelData&) = delete;
  const std::string& path() const { return path_; }

 private:
  void removeScratch();

  std::string path_;
  bool temporary_ = false;
};

// One battle in two halves, so that the set-up (data folder, scene, bot) can be kept apart from the
// play (benchmarks time the play alone). The constructor prepares everything and throws
// std::runtime_error when the data or the trace file cannot be prepared; play() runs the battle
// to its end, once.
class Sim {
 public:
  explicit Sim(const SimOptions& options);
  ~Sim();
  Sim(const Sim&) = delete;
  Sim& operator=(const Sim&) = delete;
  SimSummary play();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Plays the battle: Sim(options).play().
SimSummary runSim(const SimOptions& options);

}  // namespace app
