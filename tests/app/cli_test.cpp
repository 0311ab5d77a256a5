/*
 * Checks how a list of argument strings becomes one app::Command, without opening a window or
 * playing a battle. The command's kind tells which part of the result to read: sim, shot, run and
 * play hold options of their own, while Exit carries a status and a message. Accepted lines are
 * tested command by command, with given values and then defaults. Refused lines sit in one table
 * whose rows pair the arguments with a text the message has to contain. The lists leave out the
 * program's name, so an empty list stands for a bare start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli.h"
#include "data/level_facts.h"

namespace {

using app::Command;
using Args = std::vector<std::string>;

TEST(CommandLine, NoCommandPlaysInAWindow) {
  const Command c = app::parseCommandLine(Args{});
  EXPECT_EQ(c.kind, Command::Kind::Play);
  EXPECT_EQ(c.dataDir, "");

  // A global option with no command after it still means Play, so the kind has to come from the
  // absence of a command and not from an empty list.
  const Command d = app::parseCommandLine(Args{"--data-dir", "/tmp/player"});
  EXPECT_EQ(d.kind, Command::Kind::Play);
  EXPECT_EQ(d.dataDir, "/tmp/player");
}

TEST(CommandLine, SimTakesEveryOption) {
  // Each value differs from the default the next test expects, so an option that was parsed but
  // not stored would show up here.
  const Command c = app::parseCommandLine(
      Args{"sim", "--level", "17", "--seed", "42", "--player", "bot", "--deck", "Monkey,Raft,Frog",
           "--max-seconds", "90.5", "--trace", "t.jsonl", "--data-dir", "/tmp/d", "--pace", "casual"});
  // An assert, not an expect: if the line is refused, the sim options mean nothing, and the
  // parser's own message tells why.
  ASSERT_EQ(c.kind, Command::Kind::Sim) << c.message;
  EXPECT_EQ(c.sim.level, 17);
  EXPECT_EQ(c.sim.pace, "casual");
  EXPECT_EQ(c.sim.seed, 42u);
  EXPECT_EQ(c.sim.player, "bot");
  // The comma-separated list is split into three names and keeps the order in which they were
  // typed.
  EXPECT_EQ(c.sim.deck, (std::vector<std::string>{"Monkey", "Raft", "Frog"}));
  EXPECT_DOUBLE_EQ(c.sim.maxSeconds, 90.5);
  EXPECT_EQ(c.sim.trace, "t.jsonl");
  EXPECT_EQ(c.sim.dataDir, "/tmp/d");
}

TEST(CommandLine, SimDefaultsMatchTheRunner) {
  const Command c = app::parseCommandLine(Args{"sim", "--level", "3"});
  ASSERT_EQ(c.kind, Command::Kind::Sim) << c.message;
  // Comparing with a default-constructed SimOptions ties the parser to the runner's own defaults:
  // changing a default there needs no change here, but a second copy of it in the parser would
  // fail. The pace is spelled out instead, so changing that default means editing this test.
  const app::SimOptions defaults;
  EXPECT_EQ(c.sim.level, 3);
  EXPECT_EQ(c.sim.seed, defaults.seed);
  EXPECT_EQ(c.sim.player, defaults.player);
  EXPECT_EQ(c.sim.pace, "quick");
  EXPECT_TRUE(c.sim.deck.empty());
  EXPECT_DOUBLE_EQ(c.sim.maxSeconds, defaults.maxSeconds);
  EXPECT_EQ(c.sim.trace, "");
  EXPECT_EQ(c.sim.dataDir, "");
}

TEST(CommandLine, DataDirBeforeSimReachesTheSimUnlessItHasItsOwn) {
  EXPECT_EQ(app::parseCommandLine(Args{"--data-dir", "/g", "sim", "--level", "1"}).sim.dataDir, "/g");
  // With both forms given, the one after the command wins: "/g" is set first and "/s" replaces it.
  EXPECT_EQ(
      app::parseCommandLine(Args{"--data-dir", "/g", "sim", "--level", "1", "--data-dir", "/s"}).sim.dataDir,
      "/s");
}

TEST(CommandLine, ShotTakesEveryOption) {
  const Command c = app::parseCommandLine(Args{"shot", "--scene", "Ground", "--level", "9", "--seconds",
                                               "2.5", "--seed", "7", "--out", "x.png", "--size", "640x360"});
  ASSERT_EQ(c.kind, Command::Kind::Shot) << c.message;
  EXPECT_EQ(c.shot.scene, "Ground");
  EXPECT_EQ(c.shot.level, 9);
  EXPECT_DOUBLE_EQ(c.shot.seconds, 2.5);
  EXPECT_EQ(c.shot.seed, 7u);
  // The largest 64-bit unsigned value, 2^64 - 1, must come through whole, which rules out parsing
  // the seed as a signed number or a double. The table of refused lines holds the other side of
  // the limit, the same number plus one.
  EXPECT_EQ(app::parseCommandLine(Args{"sim", "--level", "1", "--seed", "18446744073709551615"}).sim.seed,
            18446744073709551615u);
  EXPECT_EQ(c.shot.out, "x.png");
  // "640x360" is split at the x into width and height, in that order.
  EXPECT_EQ(c.shot.width, 640);
  EXPECT_EQ(c.shot.height, 360);
}

TEST(CommandLine, ShotDefaults) {
  const Command c = app::parseCommandLine(Args{"shot", "--scene", "Sandbox", "--out", "a.png"});
  ASSERT_EQ(c.kind, Command::Kind::Shot) << c.message;
  EXPECT_EQ(c.shot.level, 1);
  EXPECT_DOUBLE_EQ(c.shot.seconds, 0);
  EXPECT_EQ(c.shot.seed, 1u);
  EXPECT_EQ(c.shot.width, 1280);
  EXPECT_EQ(c.shot.height, 720);
}

TEST(CommandLine, ShotAcceptsTheDataDirBeforeOrAfterTheCommand) {
  // For a shot the folder is read from the command itself, whichever side of "shot" it was given
  // on; a sim has its own copy in sim.dataDir.
  EXPECT_EQ(app::parseCommandLine(Args{"--data-dir", "/g", "shot", "--scene", "S", "--out", "a.png"}).dataDir,
            "/g");
  EXPECT_EQ(app::parseCommandLine(Args{"shot", "--scene", "S", "--out", "a.png", "--data-dir", "/h"}).dataDir,
            "/h");
}

TEST(CommandLine, HelpAndVersionExitCleanly) {
  const Command version = app::parseCommandLine(Args{"--version"});
  EXPECT_EQ(version.kind, Command::Kind::Exit);
  EXPECT_EQ(version.exitStatus, 0);
  // CRITTER_VERSION is a macro that is not defined in this file, so the build must supply it; the
  // comparison then follows a new version number without an edit.
  EXPECT_EQ(version.message, std::string("critterlanes ") + CRITTER_VERSION);

  for (const Args& args : {Args{"--help"}, Args{"-h"}}) {
    const Command help = app::parseCommandLine(args);
    EXPECT_EQ(help.kind, Command::Kind::Exit);
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_NE(help.message.find("sim"), std::string::npos);
    EXPECT_NE(help.message.find("shot"), std::string::npos);
  }
  // Help for a command shows that command's options, even when its required ones are missing.
  const Command simHelp = app::parseCommandLine(Args{"sim", "--help"});
  // "sim" alone is refused for want of --level, so status 0 here shows that --help is honoured
  // before the required options are checked.
  EXPECT_EQ(simHelp.exitStatus, 0);
  EXPECT_NE(simHelp.message.find("--max-seconds"), std::string::npos);
}

// One row of the table: an aggregate, filled in the order arguments first, expected text second.
struct BadLine {
  Args args;
  std::string mentions;  // the message must name the problem
};

class BadCommandLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLine, ExitsWithStatusTwoAndOneLineNamingTheProblem) {
  const Command c = app::parseCommandLine(GetParam().args);
  ASSERT_EQ(c.kind, Command::Kind::Exit);
  // Compared with the parser's constant, so scripts that tell bad arguments from other failures
  // depend on that one value.
  EXPECT_EQ(c.exitStatus, app::kBadArguments);
  EXPECT_EQ(c.message.find('\n'), std::string::npos) << c.message;
  // Where char is signed, bytes from 0x80 up are negative, and ch >= 0 keeps them from being
  // counted as control bytes; UTF-8 text in a message therefore passes.
  for (char ch : c.message) EXPECT_FALSE(ch >= 0 && ch < 0x20) << "a raw control byte in " << c.message;
  EXPECT_NE(c.message.find(GetParam().mentions), std::string::npos) << c.message;
}

// Rows come in pairs around a limit or a parsing habit. Level 0 and kCount + 1 sit just outside
// the range; "-5" matters because the C library's unsigned parsers accept a minus sign and wrap;
// "1e3" is a number but not a whole one in digits; "nan" compares false with any bound, so a plain
// less-than check would let it through. An option of another command, such as --size after sim, is
// refused by name as well.
INSTANTIATE_TEST_SUITE_P(
    Table, BadCommandLine,
    ::testing::Values(
        BadLine{{"fly"}, "fly"}, BadLine{{"--frobnicate"}, "--frobnicate"}, BadLine{{"sim"}, "--level"},
        BadLine{{"sim", "--level"}, "--level"}, BadLine{{"sim", "--level", "abc"}, "--level"},
        BadLine{{"sim", "--level", "0"}, "--level"},
        BadLine{{"sim", "--level", std::to_string(levels::kCount + 1)}, "--level"},
        BadLine{{"sim", "--level", "3", "--player", "human"}, "--player"},
        BadLine{{"sim", "--level", "3", "--pace", "slow"}, "--pace"},
        BadLine{{"sim", "--level", "3", "--seed", "x"}, "--seed"},
        BadLine{{"sim", "--level", "3", "--seed", "-5"}, "--seed"},
        BadLine{{"sim", "--level", "3", "--seed", ""}, "--seed"},
        BadLine{{"sim", "--level", "3", "--seed", "18446744073709551616"}, "--seed"},
        BadLine{{"shot", "--scene", "Sandbox", "--out", "a.png", "--seed", "1e3"}, "--seed"},
        BadLine{{"sim", "--level", "3", "--max-seconds", "0"}, "--max-seconds"},
        BadLine{{"sim", "--level", "3", "--deck", "Monkey,Unicorn"}, "Unicorn"},
        BadLine{{"sim", "--level", "3", "--size", "10x10"}, "--size"},
        BadLine{{"shot", "--out", "a.png"}, "--scene"}, BadLine{{"shot", "--scene", "Sandbox"}, "--out"},
        BadLine{{"shot", "--scene", "Sandbox", "--out", "a.png", "--size", "640"}, "--size"},
        BadLine{{"shot", "--scene", "Sandbox", "--out", "a.png", "--size", "640x"}, "--size"},
        BadLine{{"shot", "--scene", "Sandbox", "--out", "a.png", "--size", "0x360"}, "--size"},
        BadLine{{"shot", "--scene", "Sandbox", "--out", "a.png", "--size", "99999x360"}, "--size"},
        BadLine{{"shot", "--scene", "Sandbox", "--out", "a.png", "--size", "-640x360"}, "--size"},
        BadLine{{"shot", "--scene", "Sandbox", "--out", "a.png", "--seconds", "-1"}, "--seconds"},
        BadLine{{"shot", "--scene", "Sandbox", "--out", "a.png", "--seconds", "nan"}, "--seconds"},
        BadLine{{"shot", "--scene", "Sandbox", "--out", "a.png", "--seconds", "1e9"}, "--seconds"},
        BadLine{{"sim", "--level", "3", "--max-seconds", "1e9"}, "--max-seconds"},
        BadLine{{"sim", "--level", "3", "--max-seconds", "inf"}, "--max-seconds"},
        // An argument's control bytes are quoted back escaped, never sent to the terminal as they are.
        BadLine{{"sim", "--level", "3", "--deck", "Mon\x1b[2Jkey"}, "Mon\\x1b[2Jkey"},
        BadLine{{"shot", "--scene", "Sandbox", "--out", "a.png", "--level", "99"}, "--level"},
        BadLine{{"shot", "--scene", "", "--out", "a.png"}, "--scene"},
        BadLine{{"run", "--seed", "-1"}, "--seed"}, BadLine{{"run", "--max-seconds", "0"}, "--max-seconds"},
        BadLine{{"run", "--max-seconds", "nan"}, "--max-seconds"},
        BadLine{{"run", "--cloud-dir", "/no/such/cloud/folder"}, "--cloud-dir"},
        BadLine{{"--cloud-dir", "/no/such/cloud/folder"}, "--cloud-dir"},
        BadLine{{"run", "--level", "3"}, "--level"}));

TEST(CommandLine, RunTakesItsOptionsAndTheWindowsOutsideWorld) {
  // /tmp is used because the folder given to --cloud-dir has to exist: the table above expects a
  // path that does not to be refused.
  const Command c = app::parseCommandLine(Args{"--cloud-dir", "/tmp", "run", "--input", "s.jsonl", "--seed",
                                               "9", "--max-seconds", "30", "--trace", "t.jsonl",
                                               "--reachability", "http://example.invalid/ping"});
  ASSERT_EQ(c.kind, Command::Kind::Run);
  EXPECT_EQ(c.run.input, "s.jsonl");
  EXPECT_EQ(c.run.seed, std::optional<std::uint64_t>(9));
  EXPECT_EQ(c.run.maxSeconds, 30);
  EXPECT_EQ(c.run.trace, "t.jsonl");
  EXPECT_EQ(c.run.cloudDir, "/tmp") << "the global form before the command";
  EXPECT_EQ(c.run.reachability, "http://example.invalid/ping");
  // An empty optional keeps "no seed given" apart from a seed of 0, so the runner can tell whether
  // the command line asked for one.
  EXPECT_EQ(app::parseCommandLine(Args{"run"}).run.seed, std::nullopt)
      << "the session's seed, when it has one";

  // The same --cloud-dir that reached run.cloudDir above lands in play.cloudDir when no command
  // follows.
  const Command play = app::parseCommandLine(Args{"--record", "me.jsonl", "--cloud-dir", "/tmp"});
  ASSERT_EQ(play.kind, Command::Kind::Play);
  EXPECT_EQ(play.play.record, "me.jsonl");
  EXPECT_EQ(play.play.cloudDir, "/tmp");
}

}  // namespace
