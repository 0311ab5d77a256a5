#pragma once
// The command line of `critterlanes`: play (no command), `sim`, `run` and `shot`. Parsing only;
// main.cpp carries the commands out.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/run.h"
#include "app/sim.h"

namespace app {

struct ShotOptions {
  std::string scene;
  int level = 1;
  double seconds = 0;  // game time to run before the picture
  std::uint64_t seed = 1;
  std::string out;
  int width = 1280;
  int height = 720;
  std::vector<std::string> show;  // objects (boards) to show before the picture, by name
  std::string player = "idle";    // idle or bot: who plays the battle until the picture
  std::string hover;              // the pointer rests over this object in the picture, when set
  bool verbose = false;           // the engine's log lines on stderr
};

// The window's own options.
struct PlayOptions {
  std::string cloudDir;      // saved games in this folder: the loading scene's cloud step is on
  std::string reachability;  // the connectivity check's address
  std::string record;        // write the session here, for `run --input`
  // --fullscreen / --windowed: how the window starts, kept in the settings for the next start too;
  // unset, the settings say.
  std::optional<bool> fullscreen;
};

struct Command {
  enum class Kind { Play, Sim, Run, Shot, Exit };
  Kind kind = Kind::Play;
  std::string dataDir;  // --data-dir for play (shot never writes to it); sim keeps its own in sim.dataDir
  PlayOptions play;
  SimOptions sim;
  RunOptions run;
  ShotOptions shot;
  // Kind::Exit: the status to end with and what to say: usage or the version on stdout (status 0),
  // or the one-line problem on stderr (status 2).
  int exitStatus = 0;
  std::string message;
};

inline constexpr int kBadArguments = 2;

// `args` without the program name.
Command parseCommandLine(const std::vector<std::string>& args);
Command parseCommandLine(int argc, const char* const* argv);

}  // namespace app
