#pragma once
// The whole game headless: `critterlanes run`. It starts where the window starts (the loading scene),
// on the player's data folder, with the same fixed steps and seeded chance, and replays a session
// (app/session.h) by run time: presses by the name of what they press, keys, frame deltas (0.02 s
// where the session gives none). Whatever a frame asks of the outside world (the connectivity check,
// a cloud operation) has answered by the next frame, so the same session and seed always give the
// same trace.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/world.h"

namespace app {

struct RunOptions {
  std::string input;                  // the session to replay; empty: nobody presses anything
  std::optional<std::uint64_t> seed;  // overrides the session's seed (1 without either)
  double maxSeconds = 600;            // run time before the run ends
  std::string trace;                  // one JSON event per line; empty for none
  std::string dataDir;                // the player's own data folder unless given
  std::string cloudDir;               // saved games kept in this folder: the cloud step is on
  std::string reachability;           // the connectivity check's address
  bool verbose = false;               // the game's log lines on stderr
};

struct RunSummary {
  std::uint64_t seed = 0;
  std::string scene;  // open at the end
  double gameSeconds = 0;
  double runSeconds = 0;
  std::int64_t frames = 0;
  int presses = 0;
  int keys = 0;
  int misses = 0;     // presses that named nothing pressable
  int stoppedBy = 0;  // the signal that ended the run early, or 0
  std::string json() const;
};

// One line naming what is wrong with the options, or nothing.
std::optional<std::string> validate(const RunOptions& options);

// The outside world as the window and the runner share it: saved games in `cloudDir` (when given),
// and the connectivity check's address (`reachability`; with a cloud folder and no address, the
// folder itself, so that "No internet!" means the cloud cannot be reached).
void connectOutsideWorld(const std::string& cloudDir, const std::string& reachability);
void disconnectOutsideWorld();

// Where a press on the object lands, as the window would place a click at its middle: the canvas
// point and the same place in the world.
struct PressPoint {
  engine::Vec2 canvas;
  engine::Vec2 world;
};
PressPoint pressPointOf(const engine::World& world, const engine::GameObject& object);

// Plays the run. Throws SessionError for a bad session file and std::runtime_error when the data
// folder or the trace cannot be used.
RunSummary runGame(const RunOptions& options);

}  // namespace app
