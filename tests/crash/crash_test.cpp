// Kills a real `critterlanes sim` with SIGKILL at random moments while it stores coins, the deck and
// a level-up, again and again, and checks after every kill that the saved game is whole: it passes
// SQLite's integrity check and holds the values from before a write or after it, never a mix.
//
// It also starts several games at once on one data folder (`--owner-trials N` rounds of 2 and of 4)
// and stops runs with TERM, INT and HUP.
//
//   crash_tests [--trials N] [--owner-trials N] [--seed S] [gtest flags]
//
// The suite runs a few trials; `--trials 1000` is the long run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;

int gTrials = 8;
int gOwnerTrials = 3;
std::uint64_t gSeed = 1;

constexpr int kLevel = 1;  // short, won by the bot, with coins on the way
constexpr int kStartCoins = 500;

struct Row {
  int level = 0, card = 0, currentLevel = 0, slot = 0, coin = 0;
};

// Opens the file the way the game would after a crash (recovering its log), checks it and reads it.
struct Inspection {
  std::string integrity;
  std::vector<Row> players;
  std::vector<std::string> deck;  // "name|gold|number|delay" per Card row
};

Inspection inspect(const fs::path& file) {
  Inspection in;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    in.integrity = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    return in;
  }
  auto each = [&](const char* sql, auto&& row) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
      in.integrity = sqlite3_errmsg(db);
      return;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) row(stmt);
    sqlite3_finalize(stmt);
  };
  each("PRAGMA integrity_check",
       [&](sqlite3_stmt* s) { in.integrity += reinterpret_cast<const char*>(sqlite3_column_text(s, 0)); });
  each("SELECT level, card, currentLevel, slot, coin FROM Player", [&](sqlite3_stmt* s) {
    in.players.push_back(Row{sqlite3_column_int(s, 0), sqlite3_column_int(s, 1), sqlite3_column_int(s, 2),
                             sqlite3_column_int(s, 3), sqlite3_column_int(s, 4)});
  });
  each("SELECT name, gold, number, delay FROM Card ORDER BY id", [&](sqlite3_stmt* s) {
    std::string r;
    for (int c = 0; c < 4; ++c) {
      if (c) r += '|';
      r += reinterpret_cast<const char*>(sqlite3_column_text(s, c));
    }
    in.deck.push_back(r);
  });
  sqlite3_close(db);
  return in;
}

void exec(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

pid_t spawn(std::vector<std::string> args) {
  const std::string bin = CRITTER_BIN;
  args.insert(args.begin(), bin);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, bin.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// The same with standard output and standard error written to files.
pid_t spawnInto(std::vector<std::string> args, const fs::path& out, const fs::path& err) {
  const std::string bin = CRITTER_BIN;
  args.insert(args.begin(), bin);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, bin.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

std::string slurp(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The exit status, or -1 when the process did not exit by itself.
int exitStatus(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// A battle of kLevel played by the bot on the data folder.
pid_t start(const fs::path& data, int seed) {
  return spawn({"sim", "--level", std::to_string(kLevel), "--player", "bot", "--seed", std::to_string(seed),
                "--data-dir", data.string()});
}

// The whole game headless from its first screen, which restores the save from the cloud folder.
pid_t startWithCloud(const fs::path& data, const fs::path& cloud) {
  return spawn({"run", "--max-seconds", "2", "--data-dir", data.string(), "--cloud-dir", cloud.string()});
}

// Waits for the process; true when it ran to its end rather than being killed.
bool finished(pid_t pid) {
  int status = 0;
  return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class CrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "critter-crash-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A data folder with the packaged save, a few coins and an old deck, so that the run's own writes
  // (level, deck rows, coins) all change something.
  fs::path freshFolder(int trial) {
    const fs::path data = dir_ / ("trial-" + std::to_string(trial));
    const fs::path save = data / "StreamingAssets" / "mydatabase.sqlite";
    fs::create_directories(save.parent_path());
    fs::copy_file(fs::path(CRITTER_ASSETS_DIR) / "mydatabase.sqlite", save);
    exec(save, ("UPDATE Player SET coin = " + std::to_string(kStartCoins)).c_str());
    return data;
  }

  fs::path dir_;
};

TEST_F(CrashTest, AKillAtAnyMomentLeavesAWholeSaveWithOldOrNewValues) {
  const fs::path save = "StreamingAssets/mydatabase.sqlite";
  // How long one whole run takes here, so the kills spread over all of it.
  const fs::path probe = freshFolder(-1);
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t first = start(probe, 1);
  ASSERT_GT(first, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(first, &status, 0), first);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a whole run must succeed first";
  const auto whole = std::chrono::steady_clock::now() - t0;
  const Inspection done = inspect(probe / save);
  ASSERT_EQ(done.integrity, "ok");
  ASSERT_EQ(done.players.size(), 1u);
  const std::set<std::string> oldDeck = [&] {
    const Inspection packaged = inspect(fs::path(CRITTER_ASSETS_DIR) / "mydatabase.sqlite");
    return std::set<std::string>(packaged.deck.begin(), packaged.deck.end());
  }();

  std::mt19937_64 random(gSeed);
  // Kills fall in the first three quarters of a run's length: how long a run takes here varies with
  // the machine's load, and a run that is over before its kill checks nothing new. Such a run halves
  // the span for the trials after it, and more trials follow while too few kills landed midway.
  auto span = std::chrono::duration_cast<std::chrono::microseconds>(whole).count() * 3 / 4;
  const int midwayWanted = std::max(1, gTrials / 4);
  int killedMidway = 0;
  for (int trial = 0; trial < gTrials || (killedMidway < midwayWanted && trial < 4 * gTrials); ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial) + " (seed " + std::to_string(gSeed) + ")");
    const fs::path data = freshFolder(trial);
    const pid_t pid = start(data, 1 + trial % 3);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % static_cast<std::uint64_t>(span + 1)));
    ::kill(pid, SIGKILL);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (WIFSIGNALED(status)) {
      ++killedMidway;
    } else {
      span /= 2;
    }

    const Inspection in = inspect(data / save);
    ASSERT_EQ(in.integrity, "ok");
    ASSERT_EQ(in.players.size(), 1u);
    const Row& p = in.players[0];
    // The level and the card count move together in one write: both before, or both after.
    EXPECT_TRUE((p.level == 1 && p.card == 1) || (p.level == 2 && p.card == 2)) << p.level << "/" << p.card;
    EXPECT_EQ(p.currentLevel, kLevel);
    // Coins only ever arrive ten at a time, each stored whole.
    EXPECT_GE(p.coin, kStartCoins);
    EXPECT_EQ((p.coin - kStartCoins) % 10, 0) << p.coin;
    // Every deck row is a whole row, either the packaged one or one the run wrote.
    ASSERT_EQ(in.deck.size(), done.deck.size());
    for (std::size_t r = 0; r < in.deck.size(); ++r)
      EXPECT_TRUE(oldDeck.count(in.deck[r]) || in.deck[r] == done.deck[r])
          << "row " << r << ": " << in.deck[r];
    fs::remove_all(data);
  }
  // The kills must land while runs are going, or the test proves nothing.
  EXPECT_GE(killedMidway, midwayWanted);
}

// The cloud restore renames a whole new file over the save: a kill on the way leaves the old save or
// the cloud's, whole.
TEST_F(CrashTest, AKillDuringACloudRestoreLeavesTheOldSaveOrTheCloudsWhole) {
  const fs::path save = "StreamingAssets/mydatabase.sqlite";
  const fs::path cloud = dir_ / "cloud";
  fs::create_directories(cloud);
  // The cloud gets a player further on than a fresh folder: the first run finds it empty and uploads.
  const fs::path source = freshFolder(-1);
  exec(source / save, "UPDATE Player SET level = 9, card = 9, coin = 777");
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(finished(startWithCloud(source, cloud)));
  const auto whole = std::chrono::steady_clock::now() - t0;
  {
    const fs::path check = freshFolder(-2);
    ASSERT_TRUE(finished(startWithCloud(check, cloud)));
    const Inspection restored = inspect(check / save);
    ASSERT_EQ(restored.players.size(), 1u);
    ASSERT_EQ(restored.players[0].coin, 777) << "the restore must happen for the kills to mean anything";
  }

  std::mt19937_64 random(gSeed);
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(whole).count();
  for (int trial = 0; trial < gTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial) + " (seed " + std::to_string(gSeed) + ")");
    const fs::path data = freshFolder(trial);
    const pid_t pid = startWithCloud(data, cloud);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % static_cast<std::uint64_t>(span + 1)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);

    const Inspection in = inspect(data / save);
    ASSERT_EQ(in.integrity, "ok");
    ASSERT_EQ(in.players.size(), 1u);
    const Row& p = in.players[0];
    const bool old = p.level == 1 && p.card == 1 && p.coin == kStartCoins;
    const bool restored = p.level == 9 && p.card == 9 && p.coin == 777;
    EXPECT_TRUE(old || restored) << p.level << "/" << p.card << "/" << p.coin;
    fs::remove_all(data);
  }
  // The cloud's own copy is never touched by a restore.
  const Inspection kept = inspect(cloud / "mydatabase.sqlite");
  ASSERT_EQ(kept.players.size(), 1u);
  EXPECT_EQ(kept.players[0].coin, 777);
}

// Several games started at once on one data folder: one owns it, the others are refused with a line
// naming the folder, and the coins stored are exactly the coins the finished ones collected.
TEST_F(CrashTest, ProcessesSharingOneDataFolderLoseNoCoins) {
  const fs::path save = "StreamingAssets/mydatabase.sqlite";
  for (const int owners : {2, 4}) {
    int refused = 0, lost = 0;
    for (int trial = 0; trial < gOwnerTrials; ++trial) {
      SCOPED_TRACE(std::to_string(owners) + " processes, trial " + std::to_string(trial));
      const fs::path data = freshFolder(1000 + trial);
      std::vector<pid_t> pids;
      for (int k = 0; k < owners; ++k)
        pids.push_back(spawnInto({"sim", "--level", "3", "--player", "bot", "--seed", std::to_string(1 + k),
                                  "--data-dir", data.string()},
                                 dir_ / ("out" + std::to_string(k)), dir_ / ("err" + std::to_string(k))));
      long long collected = 0;
      for (int k = 0; k < owners; ++k) {
        ASSERT_GT(pids[static_cast<std::size_t>(k)], 0);
        const int status = exitStatus(pids[static_cast<std::size_t>(k)]);
        const std::string out = slurp(dir_ / ("out" + std::to_string(k)));
        const std::string err = slurp(dir_ / ("err" + std::to_string(k)));
        if (status == 0) {
          const auto at = out.find("\"coinsCollected\":");
          ASSERT_NE(at, std::string::npos) << out;
          collected += std::atoll(out.c_str() + at + 17);
        } else {
          ++refused;
          EXPECT_EQ(status, 1) << err;
          EXPECT_NE(err.find("the data folder " + data.string() + " is in use"), std::string::npos) << err;
          EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
        }
      }
      const Inspection in = inspect(data / save);
      ASSERT_EQ(in.players.size(), 1u);
      lost += kStartCoins + collected - in.players[0].coin;
      EXPECT_EQ(in.players[0].coin, kStartCoins + collected);
      fs::remove_all(data);
    }
    std::cout << owners << " processes on one folder, " << gOwnerTrials << " trials: " << refused
              << " refused, " << lost << " coins lost\n";
  }
}

// A TERM, INT or HUP in the middle: the run or the battle stops between frames, its trace is whole
// lines to the last, and the summary so far is printed before it fails.
TEST_F(CrashTest, AStopSignalEndsARunWithItsSummaryAndAWholeTrace) {
  struct Case {
    std::vector<std::string> args;
    int signal;
    const char* name;
  };
  const fs::path data = freshFolder(2000);
  const fs::path trace = dir_ / "trace.jsonl";
  for (const Case& c :
       {Case{{"run", "--max-seconds", "86400", "--data-dir", data.string()}, SIGTERM, "SIGTERM"},
        Case{{"sim", "--level", "32", "--player", "bot", "--max-seconds", "80000"}, SIGINT, "SIGINT"},
        Case{{"sim", "--level", "32", "--player", "bot", "--max-seconds", "80000"}, SIGHUP, "SIGHUP"}}) {
    SCOPED_TRACE(std::string(c.args[0]) + " " + c.name);
    fs::remove(trace);  // the wait below looks for this run's own trace
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--trace", trace.string()});
    const pid_t pid = spawnInto(args, dir_ / "out", dir_ / "err");
    ASSERT_GT(pid, 0);
    // Until the trace file is there: the process has its handlers by then and has begun. No wait
    // beyond that: an optimised build plays a whole battle, or a day on the home screen, in well
    // under a second, and writes most of its trace only at its end.
    for (int k = 0; k < 5000 && !fs::exists(trace); ++k)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::kill(pid, c.signal);
    EXPECT_EQ(exitStatus(pid), 1);
    const std::string out = slurp(dir_ / "out");
    EXPECT_NE(out.find(std::string("\"stopped\":\"") + c.name + "\""), std::string::npos) << out;
    EXPECT_NE(slurp(dir_ / "err").find(std::string("stopped by ") + c.name), std::string::npos);
    const std::string lines = slurp(trace);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), '\n') << "the trace ends with a whole line";
    std::size_t start = 0;
    for (std::size_t end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1) {
      ASSERT_EQ(lines[start], '{');
      ASSERT_EQ(lines[end - 1], '}');
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--trials") gTrials = std::max(1, std::atoi(argv[i + 1]));
    if (a == "--seed") gSeed = std::strtoull(argv[i + 1], nullptr, 10);
    if (a == "--owner-trials") gOwnerTrials = std::max(1, std::atoi(argv[i + 1]));
  }
  return RUN_ALL_TESTS();
}
