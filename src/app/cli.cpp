/*
 * Turns the words of a command line into one Command that says what to do: play in a window, sim,
 * run, shot, or exit with a status and a message. parseCommandLine binds the parser's options
 * straight to the fields of a single Command, while the seeds and the picture size land in local
 * strings. After the parse, the finish function of the chosen subcommand converts those strings,
 * fills in folders given before the subcommand and checks the values. Parse errors, help and the
 * version come back as Exit commands too, so the caller has one result to act on.
 */
#include "app/cli.h"

#include <CLI/CLI.hpp>

#include "data/level_facts.h"
#include "platform/text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>

namespace app {

namespace {
// Limits for either side of a picture, both inclusive; side() enforces them and the --size message
// quotes them.
constexpr int kMinSide = 16;
constexpr int kMaxSide = 8192;

// Thrown by the --version flag's callback, which runs before required options are checked.
struct VersionAsked {};

// CLI11's messages sometimes span lines; the caller prints exactly one.
std::string oneLine(std::string s) {
  // Breaks become spaces rather than vanish, so words on two lines stay apart: "a\nb\n" ends as "a
  // b" once the trailing space is dropped.
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

Command exitWith(int status, std::string message) {
  Command c;
  c.kind = Command::Kind::Exit;
  c.exitStatus = status;
  c.message = std::move(message);
  return c;
}

// The upper figure is the largest std::uint64_t, so it has to change if the seed's type does.
std::string badSeed(const std::string& text) {
  return "--seed must be a whole number from 0 to 18446744073709551615; got \"" + text + "\"";
}

// Arguments are quoted back in messages; their control bytes are shown, not sent to the terminal.
Command bad(const std::string& problem) {
  // oneLine runs first, so line breaks are already spaces when printable makes the remaining
  // control bytes visible.
  return exitWith(kBadArguments, "critterlanes: " + engine::text::printable(oneLine(problem)));
}

// One side of a picture size, or nothing if the text is not wholly a number within the limits. At
// most five characters are taken, so "00720" reads as 720 but "000720" is refused.
std::optional<int> side(std::string_view digits) {
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  int v = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  // from_chars stops without an error at the first character it cannot use, so "720p" is caught by
  // the check that it reached the end.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (v < kMinSide || v > kMaxSide) return std::nullopt;
  return v;
}

// A seed is a whole number from 0 up; CLI11 alone would wrap "-5" round to a huge one.
bool parseSeed(const std::string& text, std::uint64_t& seed) {
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return false;
  // A number past 64 bits gives an error instead of wrapping. With "12x" the seed already holds 12
  // when false is returned, so a caller must not go on with it after a failure.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
  return ec == std::errc() && end == text.data() + text.size();
}

// A level is written in plain decimal digits: CLI11 alone would also take " 3" and "0x3".
const CLI::Validator kDigits(
    [](std::string& text) {
      // all_of is true for an empty string, hence the separate test for one.
      const bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                                       [](unsigned char c) { return std::isdigit(c); });
      // To CLI11 an empty string means the text passed; anything else is the error it reports.
      return digits ? std::string() : "must be a whole number, written in digits; got \"" + text + "\"";
    },
    "N");

// "WxH", each side a whole number of pixels within the limits.
bool parseSize(const std::string& text, int& width, int& height) {
  // The split is at the first 'x': "1280x720" gives "1280" and "720", while "1x2x3" leaves "2x3",
  // which side() refuses.
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  const auto w = side(std::string_view(text).substr(0, x)), h = side(std::string_view(text).substr(x + 1));
  if (!w || !h) return false;
  // Both outputs are written only once both sides are good, so a refused size leaves the caller's
  // values alone.
  width = *w;
  height = *h;
  return true;
}

// A command's options and its seed option (parsed by hand, as is the size).
struct Subcommand {
  // Both pointers belong to the parser and are valid only as long as the CLI::App in
  // parseCommandLine.
  CLI::App* app;
  CLI::Option* seed;
};

// The options keep references to cmd and simSeed and write to them during the parse, so both must
// stay in place until it is over.
Subcommand addSim(CLI::App& cli, Command& cmd, std::string& simSeed) {
  CLI::App* sim = cli.add_subcommand("sim", "Play one battle headless and print a JSON summary");
  sim->add_option("--level", cmd.sim.level, "Level to play, 1 to " + std::to_string(levels::kCount))
      ->required()
      ->check(kDigits);
  // Read as text so that parseSeed decides what is valid; the type name keeps the help showing a
  // number.
  CLI::Option* simSeedOption = sim->add_option("--seed", simSeed, "Seed of the battle")->type_name("UINT");
  sim->add_option("--player", cmd.sim.player, "idle (presses nothing) or bot");
  sim->add_option("--pace", cmd.sim.pace,
                  "The bot's pace: quick (0.25 s to react, 4 presses a second) or casual (0.6 s, 2)");
  // One argument holds the whole list: "Frog,Duck" makes two entries.
  sim->add_option("--deck", cmd.sim.deck, "Cards to take, comma separated")->delimiter(',');
  sim->add_option("--max-seconds", cmd.sim.maxSeconds, "Game seconds before the battle counts as a timeout");
  sim->add_option("--trace", cmd.sim.trace, "Write one JSON event per line to this file");
  sim->add_option("--data-dir", cmd.sim.dataDir, "Play on this data folder instead of a temporary copy");
  sim->add_flag("--verbose", cmd.sim.verbose, "Also print the game's log lines on stderr");
  sim->add_option("--after", cmd.sim.after,
                  "After the battle press this button of its board (next, replay or home) and go on to "
                  "the screen that follows");

  return {sim, simSeedOption};
}

// Some options here share a name with a global one. Written after "run" they fill cmd.run; written
// before it they fill the global values, which finishRun falls back on.
Subcommand addRun(CLI::App& cli, Command& cmd, std::string& runSeed) {
  CLI::App* run = cli.add_subcommand("run", "Play the whole game headless from its first screen");
  run->add_option("--input", cmd.run.input, "Replay the session in this file");
  CLI::Option* runSeedOption = run->add_option("--seed", runSeed, "Seed of the run")->type_name("UINT");
  run->add_option("--max-seconds", cmd.run.maxSeconds, "Run time before the run ends (default 600)");
  run->add_option("--trace", cmd.run.trace, "Write one JSON event per line to this file");
  run->add_option("--data-dir", cmd.run.dataDir, "Play on this data folder instead of the player's own");
  run->add_option("--cloud-dir", cmd.run.cloudDir, "Keep the cloud saves in this folder");
  run->add_option("--reachability", cmd.run.reachability, "Address the connectivity check asks");
  run->add_flag("--verbose", cmd.run.verbose, "Also print the game's log lines on stderr");

  return {run, runSeedOption};
}

Subcommand addShot(CLI::App& cli, Command& cmd, std::string& shotSeed, std::string& size) {
  CLI::App* shot = cli.add_subcommand("shot", "Render one frame of a scene offscreen into a PNG");
  shot->add_option("--scene", cmd.shot.scene, "Scene to open")->required();
  shot->add_option("--level", cmd.shot.level,
                   "Level the player has just unlocked, 1 to " + std::to_string(levels::kCount))
      ->check(kDigits);
  shot->add_option("--seconds", cmd.shot.seconds, "Game seconds to run before the picture");
  CLI::Option* shotSeedOption = shot->add_option("--seed", shotSeed, "Seed of the run")->type_name("UINT");
  shot->add_option("--out", cmd.shot.out, "PNG file to write")->required();
  shot->add_option("--size", size, "Picture size in pixels, WxH (default 1280x720)");
  shot->add_option("--player", cmd.shot.player, "Who plays until the picture: idle or bot (default idle)");
  shot->add_option("--show", cmd.shot.show,
                   "Show the object of that name (a board) in the picture; repeatable");
  shot->add_option("--hover", cmd.shot.hover,
                   "Put the pointer over the object of this name, so that its information shows");
  shot->add_flag("--verbose", cmd.shot.verbose, "Print the game's log lines on stderr");
  // `critterlanes shot --data-dir DIR ...` reads as well as the global form before the command.
  shot->fallthrough();

  return {shot, shotSeedOption};
}

// The seed is parsed only if the option was given, since parseSeed would refuse the empty text of
// an absent one.
Command finishSim(Command cmd, const std::string& simSeed, const CLI::Option* simSeedOption,
                  const std::string& globalDataDir) {
  cmd.kind = Command::Kind::Sim;
  // The subcommand's own folder wins: "--data-dir A sim --data-dir B" plays on B.
  if (cmd.sim.dataDir.empty()) cmd.sim.dataDir = globalDataDir;
  if (simSeedOption->count() > 0 && !parseSeed(simSeed, cmd.sim.seed)) return bad(badSeed(simSeed));
  if (auto problem = validate(cmd.sim)) return bad(*problem);
  return cmd;
}

Command finishRun(Command cmd, const std::string& runSeed, const CLI::Option* runSeedOption,
                  const std::string& globalDataDir) {
  cmd.kind = Command::Kind::Run;
  if (cmd.run.dataDir.empty()) cmd.run.dataDir = globalDataDir;
  // The global cloud folder and address were parsed into cmd.play, so they are taken from there.
  if (cmd.run.cloudDir.empty()) cmd.run.cloudDir = cmd.play.cloudDir;
  if (cmd.run.reachability.empty()) cmd.run.reachability = cmd.play.reachability;
  if (runSeedOption->count() > 0) {
    std::uint64_t seed = 0;
    if (!parseSeed(runSeed, seed)) return bad(badSeed(runSeed));
    cmd.run.seed = seed;
  }
  if (auto problem = validate(cmd.run)) return bad(*problem);
  return cmd;
}

// Takes no data folder: shot has no such option of its own, and the global one is already in
// cmd.dataDir.
Command finishShot(Command cmd, const std::string& shotSeed, const CLI::Option* shotSeedOption,
                   const std::string& size) {
  cmd.kind = Command::Kind::Shot;
  if (shotSeedOption->count() > 0 && !parseSeed(shotSeed, cmd.shot.seed)) return bad(badSeed(shotSeed));
  // An empty size leaves the width and height that Command starts with.
  if (!size.empty() && !parseSize(size, cmd.shot.width, cmd.shot.height))
    return bad("--size must be WxH with each side from " + std::to_string(kMinSide) + " to " +
               std::to_string(kMaxSide) + " pixels, e.g. 1280x720; got \"" + size + "\"");
  // A throwaway SimOptions puts the level through the same check as sim's, with its other fields
  // at their defaults.
  SimOptions level;
  level.level = cmd.shot.level;
  if (auto problem = validate(level)) return bad(*problem);
  // NaN compares false with everything and would slip past both range tests, so isfinite is
  // needed.
  if (!std::isfinite(cmd.shot.seconds) || cmd.shot.seconds < 0 || cmd.shot.seconds > kMaxGameSeconds)
    return bad("--seconds must be a number of seconds from 0 to " + std::to_string(int(kMaxGameSeconds)));
  if (cmd.shot.scene.empty()) return bad("--scene must name a scene");
  if (cmd.shot.out.empty()) return bad("--out must name a file");
  if (cmd.shot.player != "idle" && cmd.shot.player != "bot") return bad("--player must be idle or bot");
  return cmd;
}

}  // namespace

Command parseCommandLine(const std::vector<std::string>& args) {
  Command cmd;
  std::string size;  // parsed by hand below, as are the seeds
  std::string simSeed, shotSeed, runSeed;
  std::string globalDataDir;

  CLI::App cli{"Critter Lanes: a lane-defence game. Without a command it opens the game's window.",
               "critterlanes"};
  // At most one subcommand; none at all means play.
  cli.require_subcommand(0, 1);
  cli.footer(
      "Commands:\n"
      "  critterlanes [--fullscreen|--windowed] [--data-dir DIR] [--cloud-dir DIR]\n"
      "               [--reachability URL] [--record FILE]\n"
      "                                    play in a window\n"
      "  critterlanes sim --level N [--seed S] [--player idle|bot] [--deck NAME,NAME,...]\n"
      "                   [--max-seconds T] [--trace FILE] [--data-dir DIR] [--after next|replay|home]\n"
      "                   [--pace quick|casual]\n"
      "  critterlanes run [--input FILE] [--seed S] [--max-seconds T] [--trace FILE] [--data-dir DIR]\n"
      "                   [--cloud-dir DIR] [--reachability URL]\n"
      "  critterlanes shot --scene NAME [--level N] [--seconds T] [--seed S] --out FILE.png [--size WxH]\n"
      "                   [--hover NAME]\n"
      "                   [--player idle|bot] [--show NAME]...");
  cli.add_option("--data-dir", globalDataDir, "Use this data folder instead of the player's own");
  cli.add_option("--cloud-dir", cmd.play.cloudDir,
                 "Keep the cloud saves in this folder (one a sync tool shares)");
  cli.add_option("--reachability", cmd.play.reachability, "Address the connectivity check asks");
  cli.add_option("--record", cmd.play.record, "Write the session to this file, for run --input");
  cli.add_flag_callback(
      "-v,--version", [] { throw VersionAsked{}; }, "Print the version and exit");
  bool fullscreen = false, windowed = false;
  CLI::Option* fullscreenOption =
      cli.add_flag("--fullscreen", fullscreen, "Start in fullscreen (and keep it for the next start)");
  // Giving both flags is a parse error, so at most one of the two is true below.
  cli.add_flag("--windowed", windowed, "Start in a window (and keep it for the next start)")
      ->excludes(fullscreenOption);

  const Subcommand sim = addSim(cli, cmd, simSeed);
  const Subcommand run = addRun(cli, cmd, runSeed);
  const Subcommand shot = addShot(cli, cmd, shotSeed, size);
  // The parser skips the first entry as the program's name. The others point into args, which must
  // outlive the parse.
  std::vector<const char*> argv{"critterlanes"};
  for (const auto& a : args) argv.push_back(a.c_str());
  // CLI11 derives its help exceptions from ParseError, so they must be caught before it, or --help
  // would exit as a bad argument.
  try {
    cli.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const VersionAsked&) {
    return exitWith(0, std::string("critterlanes ") + CRITTER_VERSION);
  } catch (const CLI::CallForHelp&) {
    return exitWith(0, cli.help());
  } catch (const CLI::CallForAllHelp&) {
    return exitWith(0, cli.help("", CLI::AppFormatMode::All));
  } catch (const CLI::ParseError& e) {
    return bad(e.what());
  }

  cmd.dataDir = globalDataDir;
  if (sim.app->parsed()) return finishSim(std::move(cmd), simSeed, sim.seed, globalDataDir);
  if (run.app->parsed()) return finishRun(std::move(cmd), runSeed, run.seed, globalDataDir);
  if (shot.app->parsed()) return finishShot(std::move(cmd), shotSeed, shot.seed, size);
  cmd.kind = Command::Kind::Play;
  // With neither flag the field stays as Command set it, so a plain start asks for no change of
  // mode.
  if (fullscreen) cmd.play.fullscreen = true;
  if (windowed) cmd.play.fullscreen = false;
  // Checked only when playing in a window; a path that is a plain file is refused as well.
  if (!cmd.play.cloudDir.empty() && !std::filesystem::is_directory(cmd.play.cloudDir))
    return bad("--cloud-dir: there is no folder \"" + cmd.play.cloudDir + "\"");
  return cmd;
}

Command parseCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> args;
  // Starts at 1 to leave out the program's name, which the other overload adds itself.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return parseCommandLine(args);
}

}  // namespace app
