#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim.h"
#include "data/data_support.h"
#include "data/level_facts.h"
#include "platform/app.h"

namespace {

// A file that cannot be opened reads as an empty string, not as an error. A test that compares two
// files must therefore check first that one of them has content.
std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Sim : public ::testing::Test {
 protected:
  // A fatal failure in here keeps the test body from running, so no test works with an empty dir_.
  void SetUp() override {
    // Unique per process: another run of the same test (another build, another worktree) may be
    // going at the same time.
    std::string pattern = (std::filesystem::temp_directory_path() / "critter-sim-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's in place. The string must be writable, and
    // afterwards it holds the path of the directory that was created.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  app::SimSummary run(int level, std::uint64_t seed, const std::string& player, const std::string& trace = {},
                      double maxSeconds = 0, const std::string& pace = "quick") {
    app::SimOptions o;
    o.pace = pace;
    o.level = level;
    o.seed = seed;
    o.player = player;
    if (maxSeconds > 0) o.maxSeconds = maxSeconds;
    if (!trace.empty()) o.trace = (dir_ / trace).string();
    return app::runSim(o);
  }

  std::filesystem::path dir_;
};

// One battle to win: the seed is part of the case because a result holds for one level and one
// seed together.
struct BotCase {
  int level;
  std::uint64_t seed;
};

class BotWins : public Sim, public ::testing::WithParamInterface<BotCase> {};

// A win must come with the last round reached and with as many kills as spawns. The check on
// placed makes sure the bot really took part.
TEST_P(BotWins, TheReferencePlayerHoldsTheEarlyLevels) {
  const auto s = run(GetParam().level, GetParam().seed, "bot");
  EXPECT_EQ(s.result, "win") << s.json();
  EXPECT_EQ(s.rounds, s.maxRound);
  EXPECT_GT(s.placed, 0);
  EXPECT_EQ(s.killed, s.spawned) << "a won battle leaves no attacker";
}

// Level 1 is played on three seeds, levels 2 to 5 on one each. The generator builds names from
// both numbers, since gtest needs them unique: BotCase{1, 2} becomes level1_seed2, which the level
// alone would not tell from seed 1.
INSTANTIATE_TEST_SUITE_P(EarlyLevels, BotWins,
                         ::testing::Values(BotCase{1, 1}, BotCase{1, 2}, BotCase{1, 3}, BotCase{2, 1},
                                           BotCase{3, 1}, BotCase{4, 1}, BotCase{5, 1}),
                         [](const auto& p) {
                           return "level" + std::to_string(p.param.level) + "_seed" +
                                  std::to_string(p.param.seed);
                         });

// The events of a trace file, one JSON object per line.
std::vector<nlohmann::json> events(const std::filesystem::path& p) {
  // A missing file gives an empty list, so a caller has to check that it found what it was looking
  // for. Blank lines are skipped, but a malformed line makes parse throw, which fails the test.
  std::vector<nlohmann::json> out;
  std::ifstream in(p);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(nlohmann::json::parse(line));
  return out;
}

// The bot's hand keeps its pace, as the trace shows: a placement is two presses (the card, then the
// cell, when the trace writes it), so two placements lie at least two press gaps apart, and the
// first comes no sooner than the reaction time and one press after the battle opened.
TEST_F(Sim, TheBotPlacesNoFasterThanItsPaceAllows) {
  struct Pace {
    const char* name;
    double reaction;
    int presses;
  };
  for (const Pace p : {Pace{"quick", 0.25, 4}, Pace{"casual", 0.6, 2}}) {
    SCOPED_TRACE(p.name);
    const std::string file = std::string(p.name) + ".jsonl";
    run(6, 1, "bot", file, 150, p.name);
    std::vector<double> at;
    for (const auto& e : events(dir_ / file))
      if (e["event"] == "place") at.push_back(e["t"].get<double>());
    ASSERT_GT(at.size(), 5u);
    EXPECT_GE(at[0], p.reaction + 1.0 / p.presses - 1e-6);
    double closest = 1e9;
    for (std::size_t k = 1; k < at.size(); ++k) closest = std::min(closest, at[k] - at[k - 1]);
    EXPECT_GE(closest, 2.0 / p.presses - 1e-6);
  }
}

TEST_F(Sim, TheBotHoldsARiverLevelWithUnitsStandingOnTheWater) {
  const auto s = run(17, 1, "bot", "river.jsonl");
  EXPECT_EQ(s.result, "win") << s.json();
  // Lanes 3 and 4 (cells 27 to 44) are water on the river: a unit placed there stands on a raft.
  int carried = 0;
  for (const auto& e : events(dir_ / "river.jsonl")) {
    // The lower bound is enough: 27 / 9 is lane 3, and the lanes from there on are both water.
    if (e["event"] != "place" || e["cell"].get<int>() < 27) continue;
    // The raft is what carries, so placing one proves nothing. Only another card on a water cell
    // shows that a unit stands on it.
    if (e["card"] != "Raft") ++carried;
  }
  EXPECT_GT(carried, 0) << "units on water cells";
}

// Level 39 sends a flyer in every round from the first on, and a flyer passes every unit but those
// that aim up. The bot once spent the battle's first gold on gold makers and the flock, which the
// rounds that follow an empty field at once outran: the fourth round's flyer crossed unshot and the
// level was lost at 55 s on every seed. Now a unit that aims up goes into the flyer's own lane at once.
TEST_F(Sim, TheBotPutsAUnitThatAimsUpIntoTheLaneOfTheFirstFlyer) {
  // The run is capped at 60 seconds, so the battle need not be decided by then. That is why the
  // check below rules out a defeat and does not ask for a win.
  const auto s = run(39, 1, "bot", "flyers.jsonl", 60);
  EXPECT_NE(s.result, "lose") << s.json();
  // A value of -1 means not seen yet. Event times are not negative, so the tests for < 0 in the
  // loop let only the first match set each variable.
  double spawnedAt = -1, diedAt = -1, aimedAt = -1;
  int lane = -1;
  for (const auto& e : events(dir_ / "flyers.jsonl")) {
    const double t = e["t"].get<double>();
    // The first flyer fixes the lane. Until then lane is -1 and placements are passed over, so a
    // unit that was already standing there does not count as the answer to it.
    if (e["event"] == "spawn" && e["template"] == "fly" && spawnedAt < 0) {
      spawnedAt = t;
      lane = e["lane"].get<int>();
    } else if (e["event"] == "place" && lane >= 0 && aimedAt < 0 && e["cell"].get<int>() / 9 == lane) {
      const std::string card = e["card"];
      // Only these two cards count as aiming up; any other card placed in the lane leaves aimedAt
      // unset.
      if (card == "Giraffe" || card == "Golden") aimedAt = t;
    } else if (e["event"] == "death" && e["template"] == "fly" && diedAt < 0) {
      diedAt = t;
    }
  }
  ASSERT_GE(spawnedAt, 0) << "the first round brings a flyer";
  // This has to stop the test: with aimedAt still at -1 the difference below would be negative and
  // would pass the limit of 3 seconds.
  ASSERT_GE(aimedAt, 0) << "nothing that aims up went into lane " << lane;
  EXPECT_LT(aimedAt - spawnedAt, 3) << "the flyer's lane waited for its anti-air";
  // Fatal for the same reason: a flyer that never died would leave -1 here and look like a very
  // quick kill.
  ASSERT_GE(diedAt, 0);
  // A flyer crosses the field in about 27 s.
  EXPECT_LT(diedAt - spawnedAt, 20) << "the first flyer was not shot down on its way";
}

// The bar shows as many buttons as the level allows (six from level 7 on); a shorter deck asked for
// once left the saved game's own cards on the rest, and the bot played them.
struct AskedDeck {
  int level;
  std::vector<std::string> deck;
};

class SimDeck : public Sim, public ::testing::WithParamInterface<AskedDeck> {};

TEST_P(SimDeck, OnlyTheCardsAskedForArePlayed) {
  app::SimOptions o;
  o.level = GetParam().level;
  o.seed = 1;
  o.player = "bot";
  o.deck = GetParam().deck;
  o.maxSeconds = 60;
  o.trace = (dir_ / "deck.jsonl").string();
  app::runSim(o);
  int placed = 0;
  for (const auto& e : events(dir_ / "deck.jsonl")) {
    if (e["event"] != "place") continue;
    ++placed;
    const std::string card = e["card"];
    EXPECT_NE(std::find(o.deck.begin(), o.deck.end(), card), o.deck.end()) << card << " was not asked for";
  }
  EXPECT_GT(placed, 0);
}

INSTANTIATE_TEST_SUITE_P(ShorterThanTheBar, SimDeck,
                         ::testing::Values(AskedDeck{5, {"Hamster", "Monkey"}},
                                           AskedDeck{13, {"Frog", "Mouse"}}),
                         [](const auto& p) { return "level" + std::to_string(p.param.level); });

TEST_F(Sim, SpawnsNameTheirSourceAndPuddlesReleaseOnlyAfterTheFinalWave) {
  run(9, 1, "bot", "rain.jsonl");
  // i numbers the events from 1 in file order, so a spawn can be compared with the final round by
  // its place in the trace, even where two events carry the same time.
  int lastRound = 0, finalRoundAt = -1, puddles = 0, i = 0;
  for (const auto& e : events(dir_ / "rain.jsonl")) {
    ++i;
    // The round is noted before the filter for spawns below, so lastRound is the round in force
    // when a spawn is examined.
    if (e["event"] == "round") lastRound = e["round"].get<int>();
    if (e["event"] == "round" && e["round"] == 10) finalRoundAt = i;
    if (e["event"] != "spawn") continue;
    const std::string source = e["source"];
    EXPECT_TRUE(source == "wave" || source == "puddle") << source;
    if (source == "puddle") {
      ++puddles;
      EXPECT_EQ(lastRound, 10) << "a puddle releases once the final wave has begun";
      EXPECT_GT(i, finalRoundAt);
    }
  }
  // Without a puddle spawn in the trace the checks in the loop would never run, and the test would
  // pass without having shown anything.
  EXPECT_GT(puddles, 0);
}

class IdleLoses : public Sim, public ::testing::WithParamInterface<int> {};

// With nothing placed the defeat cannot come from bad play, and spawned above zero shows that
// monsters did enter the field.
TEST_P(IdleLoses, NobodyDefendingLosesTheBattle) {
  const auto s = run(GetParam(), 1, "idle");
  EXPECT_EQ(s.result, "lose") << s.json();
  EXPECT_EQ(s.placed, 0);
  EXPECT_GT(s.spawned, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, IdleLoses, ::testing::Values(1, 5, 17, 33));

// The sky's bags fall over the whole field, the leftmost past the gold counter: nobody presses, so
// none may reach it.
TEST_F(Sim, GoldThatNobodyTapsIsNeverCollected) {
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    const std::string trace = "idle" + std::to_string(seed) + ".jsonl";
    const auto s = run(3, seed, "idle", trace);
    EXPECT_EQ(s.goldEarned, 0) << "seed " << seed;
    for (const auto& e : events(dir_ / trace))
      EXPECT_NE(e["event"], "pickup") << "seed " << seed << ": " << e.dump();
  }
}

// Traces are compared as whole text, so any difference in an event, a time or the order of fields
// counts. Levels and player are equal in all three runs; only the seed changes.
TEST_F(Sim, TheSameSeedGivesTheSameTraceAndAnotherSeedADifferentOne) {
  run(2, 7, "bot", "a.jsonl");
  run(2, 7, "bot", "b.jsonl");
  run(2, 8, "bot", "c.jsonl");
  const std::string a = readAll(dir_ / "a.jsonl");
  // Two missing files would both read as empty and compare equal, so the first must have content
  // before the comparison means anything.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, readAll(dir_ / "b.jsonl"));
  EXPECT_NE(a, readAll(dir_ / "c.jsonl"));
}

TEST_F(Sim, TheTraceHasOneJsonObjectPerLineWithEventAndTime) {
  const auto s = run(1, 1, "bot", "t.jsonl");
  std::ifstream in(dir_ / "t.jsonl");
  std::string line;
  int rounds = 0, places = 0, wins = 0;
  // Starting from 0 also makes a negative first time fail. Equal times are accepted, since several
  // events can fall in one step.
  double last = 0;
  // Unlike events(), this loop does not skip blank lines: parse throws on one, so an empty line in
  // the trace fails the test.
  while (std::getline(in, line)) {
    const auto j = nlohmann::json::parse(line);
    ASSERT_TRUE(j.contains("event")) << line;
    ASSERT_TRUE(j.contains("t")) << line;
    const double t = j["t"].get<double>();
    EXPECT_GE(t, last) << "events come in game-time order";
    last = t;
    const std::string e = j["event"];
    // Each comparison adds 1 when it holds and 0 otherwise.
    rounds += e == "round";
    places += e == "place";
    wins += e == "win";
    if (e == "place") {
      EXPECT_TRUE(j["card"].is_string());
      // Cells 18 to 26 give 2 when divided by 9.
      EXPECT_EQ(j["cell"].get<int>() / 9, 2) << "the first level is fought in the middle lane";
    }
  }
  // The trace and the summary must agree: one round event for each round of the level, one place
  // event for each unit the summary counts, and a single win.
  EXPECT_EQ(rounds, s.maxRound);
  EXPECT_EQ(places, s.placed);
  EXPECT_EQ(wins, 1);
}

TEST_F(Sim, TheSummaryCarriesTheAgreedFields) {
  const auto s = run(1, 1, "idle");
  const auto j = nlohmann::json::parse(s.json());
  for (const char* key : {"level", "seed", "result", "gameSeconds", "fixedSteps", "rounds", "maxRound",
                          "spawned", "killed", "coinsCollected", "goldEarned", "goldSpent"})
    EXPECT_TRUE(j.contains(key)) << key;
  // A fixed step is 0.02 s, so 55 s of game time is 2750 steps. The quotient is rounded, since a
  // floating-point division may land just under the whole number and a plain cast would then lose
  // a step.
  EXPECT_EQ(j["fixedSteps"].get<std::int64_t>(),
            static_cast<std::int64_t>(std::llround(s.gameSeconds / 0.02)));
}

TEST_F(Sim, ADamagedSavedGameIsReportedAndLeftAsItIs) {
  // runSim takes the save from StreamingAssets below dataDir, so the file is laid out that way.
  const auto db = dir_ / "StreamingAssets" / "mydatabase.sqlite";
  std::filesystem::create_directories(db.parent_path());
  // An SQLite database starts with a fixed header text, so a file of nothing but x cannot be
  // opened as one.
  const std::string junk(4096, 'x');
  // The stream is a temporary, destroyed at the end of this statement. That closes and flushes the
  // file before runSim opens it.
  std::ofstream(db, std::ios::binary) << junk;
  app::SimOptions o;
  o.level = 2;
  o.dataDir = dir_.string();
  try {
    app::runSim(o);
    FAIL() << "a battle on a damaged file";
  } catch (const std::runtime_error& e) {
    // The message has to say which save is meant, so it must contain the directory. Another type
    // of exception would not be caught here and would fail the test as well.
    EXPECT_NE(std::string(e.what()).find(dir_.string()), std::string::npos) << e.what();
  }
  EXPECT_EQ(readAll(db), junk);
}

// A run checks the whole save before it touches it: a Card table the battle could not read must not
// cost the player their Player row on the way to the error.
TEST_F(Sim, ASaveThatFailsItsCheckFailsTheRunBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    const char* sql;
  };
  // Each case works in a directory of its own name, so the second starts from a fresh copy and not
  // from the save the first one changed.
  for (const Case& c :
       {Case{"Card table of two columns", "DROP TABLE Card; CREATE TABLE Card (id INTEGER, name TEXT)"},
        Case{"no player", "DELETE FROM Player"}}) {
    SCOPED_TRACE(c.name);
    const auto db = dir_ / c.name / "StreamingAssets" / "mydatabase.sqlite";
    std::filesystem::create_directories(db.parent_path());
    std::filesystem::copy_file(engine::app::packagePath() + "/mydatabase.sqlite", db);
    datatest::exec(db.string(), c.sql);
    // Read after the SQL has run, so the test's own edit is part of the expected content and only
    // a write by runSim can make a difference.
    const std::string before = readAll(db);
    app::SimOptions o;
    o.level = 5;
    o.dataDir = (dir_ / c.name).string();
    try {
      app::runSim(o);
      // ADD_FAILURE does not leave the function as FAIL would, so the remaining case still runs.
      ADD_FAILURE() << "a battle on a save that fails its check";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(db.string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(readAll(db), before);
  }
}

// A set of options that must be refused, and the text its message must contain: the flag at fault
// or the offending value.
struct BadOptions {
  const char* name;
  app::SimOptions options;
  const char* mentions;
};

class SimValidation : public ::testing::TestWithParam<BadOptions> {};

TEST_P(SimValidation, NamesTheProblem) {
  const auto problem = app::validate(GetParam().options);
  // Fatal, because the lines below dereference the optional.
  ASSERT_TRUE(problem.has_value());
  EXPECT_NE(problem->find(GetParam().mentions), std::string::npos) << *problem;
  EXPECT_EQ(problem->find('\n'), std::string::npos) << "one line";
}

// Starts from the defaults, which pass validation, so the one change is the only reason for a
// refusal. The parameter is a plain function pointer, so the lambdas handed in cannot capture.
app::SimOptions with(void (*change)(app::SimOptions&)) {
  app::SimOptions o;
  change(o);
  return o;
}

INSTANTIATE_TEST_SUITE_P(
    Options, SimValidation,
    ::testing::Values(
        BadOptions{"LevelZero", with([](app::SimOptions& o) { o.level = 0; }), "--level"},
        BadOptions{"LevelTooHigh", with([](app::SimOptions& o) { o.level = levels::kCount + 1; }), "--level"},
        BadOptions{"Player", with([](app::SimOptions& o) { o.player = "human"; }), "--player"},
        BadOptions{"Seconds", with([](app::SimOptions& o) { o.maxSeconds = 0; }), "--max-seconds"},
        BadOptions{"SecondsForEver", with([](app::SimOptions& o) { o.maxSeconds = 1e9; }), "--max-seconds"},
        BadOptions{"UnknownCard", with([](app::SimOptions& o) {
                     o.deck = {"Monkey", "Dragon"};
                   }),
                   "Dragon"},
        BadOptions{"DeckTooLong", with([](app::SimOptions& o) { o.deck.assign(9, "Monkey"); }), "--deck"},
        BadOptions{"After", with([](app::SimOptions& o) { o.after = "onwards"; }), "--after"}),
    [](const auto& p) { return std::string(p.param.name); });

// Past the end of the battle: the board's button, the interstitial watched to its end, the loading
// scene, and the screen it opens.
struct AfterCase {
  const char* name;
  int level;
  const char* player;
  const char* after;
  const char* next;  // empty: none
};

class SimAfter : public Sim, public ::testing::WithParamInterface<AfterCase> {};

// The same way is checked in three places: the next field of the summary, its JSON text, and the
// order of the events in the trace.
TEST_P(SimAfter, GoesThroughTheAdvertAndTheLoadingSceneToTheNextScreen) {
  const AfterCase& c = GetParam();
  app::SimOptions o;
  o.level = c.level;
  o.player = c.player;
  o.after = c.after;
  o.trace = (dir_ / "after.jsonl").string();
  const app::SimSummary s = app::runSim(o);
  EXPECT_EQ(s.next, c.next);
  const std::string json = s.json();
  // An empty next must be written as null and not as an empty string. The search is for exact
  // text, so it also depends on there being no space after the colon.
  EXPECT_NE(json.find(*c.next ? std::string("\"next\":\"") + c.next + "\"" : "\"next\":null"),
            std::string::npos)
      << json;
  std::ifstream in(o.trace);
  std::string line, names;
  while (std::getline(in, line)) {
    const auto j = nlohmann::json::parse(line);
    const std::string e = j["event"];
    // The name is read only once the event is known to be a scene, since indexing a const JSON
    // object with a missing key is not allowed. Scenes other than Loading are left out of the
    // list.
    if (e == "advert" || e == "loading" || (e == "scene" && j["name"] == "Loading")) names += e + " ";
  }
  if (*c.next) {
    // The exact string fixes both order and number: a second advert, or a loading event ahead of
    // it, would change the text.
    EXPECT_EQ(names, "advert loading scene ");
  } else {
    EXPECT_EQ(names, "");
  }
}

// A win may lead on or home, and a defeat allows a replay. Asking for the next level after a
// defeat leads nowhere, which is the case with the empty next.
INSTANTIATE_TEST_SUITE_P(Ways, SimAfter,
                         ::testing::Values(AfterCase{"NextAfterAWin", 1, "bot", "next", "Ground"},
                                           AfterCase{"HomeAfterAWin", 1, "bot", "home", "Home"},
                                           AfterCase{"ReplayAfterADefeat", 1, "idle", "replay", "Ground"},
                                           AfterCase{"NoNextAfterADefeat", 1, "idle", "next", ""}),
                         [](const auto& p) { return std::string(p.param.name); });

// Every case built by with() rests on this: if the defaults were refused, those cases would prove
// nothing about their own change.
TEST(SimValidationOk, TheDefaultsAreFine) { EXPECT_FALSE(app::validate(app::SimOptions{}).has_value()); }

}  // namespace
