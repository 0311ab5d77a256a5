// The whole game headless: a session replayed by name, its trace, and the cloud folder between two
// data folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/run.h"
#include "app/session.h"
#include "content/scenes.h"
#include "data/data_support.h"
#include "data/sqlite.h"
#include "economy/gold_drops.h"
#include "platform/app.h"
#include "platform/facilities/web_request.h"
#include "platform/files.h"
#include "platform/game_events.h"
#include "platform/game_loop.h"
#include "platform/presenter.h"
#include "platform/settings.h"
#include "services/loading.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// Fixture for whole runs. A test builds a data folder with folder(), writes a session with file(),
// plays it with run(), and reads the trace back through events() and named(). The names passed in
// become paths through dir(), so two data folders in one test stay apart.
class Run : public datatest::AppFolders {
 protected:
  // A data folder with the packaged database in it; the intro already seen when asked.
  std::string folder(const std::string& name, bool introSeen = true) {
    const std::string d = dir(name);
    // A copy of the packaged database for each folder, so a test can alter one, as the cloud test
    // does with UPDATE, without touching the other or the packaged file.
    engine::files::writeBytes(d + "/StreamingAssets/mydatabase.sqlite",
                              engine::files::readBytes(datatest::packagedDatabase()));
    if (introSeen) engine::files::writeText(d + "/settings.json", R"({"intro":"true"})");
    return d;
  }
  std::string file(const std::string& name, const std::string& text) {
    const std::string path = dir(name);
    engine::files::writeText(path, text);
    return path;
  }
  // Reads a trace written as one JSON object per line. json::parse throws on anything else, an
  // empty line included, so a broken trace fails the test at once.
  static std::vector<json> events(const std::string& trace) {
    std::vector<json> out;
    std::istringstream in(engine::files::readText(trace));
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
  }
  // Keeps the trace's order, which the tests rely on when they index the result. Each line must
  // have an "event" key, since operator[] on a const json object may not be asked for a key it
  // lacks.
  static std::vector<json> named(const std::vector<json>& all, const std::string& event) {
    std::vector<json> out;
    for (const json& e : all)
      if (e["event"] == event) out.push_back(e);
    return out;
  }
  // An empty input plays without a session file and an empty cloud leaves the cloud folder unset.
  // There is no seed argument: a test that wants one puts it in the session.
  app::RunSummary run(const std::string& data, const std::string& input, double seconds,
                      const std::string& trace, const std::string& cloud = {}) {
    app::RunOptions o;
    o.dataDir = data;
    o.input = input;
    o.maxSeconds = seconds;
    o.trace = trace;
    o.cloudDir = cloud;
    // The settings belong to the process, not to one run, so they are reloaded before each run
    // that goes through this helper.
    engine::settings::reload();
    return app::runGame(o);
  }
};

TEST_F(Run, StartsInTheLoadingSceneWhichOpensHome) {
  const std::string trace = dir("trace.jsonl");
  const app::RunSummary s = run(folder("data"), "", 1, trace);
  EXPECT_EQ(s.scene, "Home");
  EXPECT_EQ(s.seed, 1u);
  // One second at the default frame of 0.02 s is 50 frames.
  EXPECT_EQ(s.frames, 50);
  EXPECT_DOUBLE_EQ(s.runSeconds, 1.0);
  const auto scenes = named(events(trace), "scene");
  // Asserted first because the lines below index the second entry.
  ASSERT_GE(scenes.size(), 2u);
  EXPECT_EQ(scenes[0]["name"], "Loading");
  EXPECT_EQ(scenes[1]["name"], "Home");
  // The whole list is compared, order included, so a new button on the home screen has to be added
  // here.
  EXPECT_EQ(scenes[1]["pressable"], json({"Mountain", "Sea", "Settings", "Almanac", "Quit"}));
  for (const json& e : events(trace)) EXPECT_TRUE(e.contains("rt") && e.contains("t")) << e.dump();
}

TEST_F(Run, PressesByNameLeadFromHomeToTheFirstBattleAndMissesAreTraced) {
  const std::string input = file("session.jsonl",
                                 "{\"rt\":0.5,\"press\":\"Mountain\"}\n"
                                 "{\"rt\":1.0,\"press\":\"Nothing here\"}\n"
                                 "{\"rt\":1.5,\"press\":\"1\"}\n");
  const std::string trace = dir("trace.jsonl");
  const app::RunSummary s = run(folder("data"), input, 3, trace);
  EXPECT_EQ(s.scene, "Ground");
  // Three presses were asked for and two found their object: presses counts only those that
  // landed, misses the others.
  EXPECT_EQ(s.presses, 2);
  EXPECT_EQ(s.misses, 1);
  const auto all = events(trace);
  std::vector<std::string> way;
  for (const json& e : named(all, "loading"))
    way.push_back(e["direction"].get<std::string>() + "/" + e["method"].get<std::string>());
  // One entry per trip through the loading scene: "Mountain" leads to the level list, "1" to the
  // battle. The missed press between them adds none.
  EXPECT_EQ(way, (std::vector<std::string>{"Level/Load", "Ground/Save"}));
  const auto misses = named(all, "miss");
  ASSERT_EQ(misses.size(), 1u);
  EXPECT_EQ(misses[0]["press"], "Nothing here");
  EXPECT_DOUBLE_EQ(misses[0]["rt"].get<double>(), 1.0);
}

// A script that pauses the first battle, changes a setting and looks in the almanac comes back to
// the same battle: no trip through the loading scene, every press lands, both panels are traced.
TEST_F(Run, TheSettingsAndTheAlmanacOpenOverThePausedBattleAndLeadBackIntoIt) {
  const std::string input = file("session.jsonl",
                                 "{\"rt\":0.5,\"press\":\"Mountain\"}\n"
                                 "{\"rt\":1.5,\"press\":\"1\"}\n"
                                 "{\"rt\":4.0,\"press\":\"Pause\"}\n"
                                 "{\"rt\":4.5,\"press\":\"Settings\"}\n"
                                 "{\"rt\":5.0,\"press\":\"MusicDown\"}\n"
                                 "{\"rt\":5.5,\"press\":\"Back\"}\n"
                                 "{\"rt\":6.0,\"press\":\"Almanac\"}\n"
                                 "{\"rt\":6.5,\"press\":\"Monkey\"}\n"
                                 "{\"rt\":7.0,\"key\":\"Escape\"}\n"
                                 "{\"rt\":7.5,\"press\":\"Resume\"}\n");
  const std::string trace = dir("trace.jsonl");
  const app::RunSummary s = run(folder("data"), input, 9, trace);
  EXPECT_EQ(s.scene, "Ground");
  EXPECT_EQ(s.misses, 0);
  // The script has ten inputs, but Escape is a key and is not counted as a press.
  EXPECT_EQ(s.presses, 9);
  const auto all = events(trace);
  EXPECT_EQ(named(all, "loading").size(), 2u) << "Level, then the battle, and no fresh start";
  std::map<std::string, json> boards;
  // Keyed by name, so a board traced more than once keeps its last event.
  for (const json& e : named(all, "board")) boards[e["name"].get<std::string>()] = e;
  // Asserted before the lookups, since operator[] on the map would quietly add a null entry for a
  // panel that was not traced.
  ASSERT_TRUE(boards.count("SettingsPanel"));
  ASSERT_TRUE(boards.count("AlmanacPanel"));
  const json& settings = boards["SettingsPanel"]["pressable"];
  EXPECT_NE(std::find(settings.begin(), settings.end(), "MusicDown"), settings.end()) << settings.dump();
  const json& almanac = boards["AlmanacPanel"]["pressable"];
  EXPECT_NE(std::find(almanac.begin(), almanac.end(), "Monkey"), almanac.end()) << almanac.dump();
  // Paused from 4 s to 7.5 s of the 8.5 s in the battle: its game time shows the pause.
  EXPECT_LT(s.gameSeconds, 6.0);
  // The run lasts 9 s and the pause 3.5 s, which leaves about 5.5 s. A clock that ignored the
  // pause would break the upper bound; one that stayed stopped after Resume would break the lower.
  EXPECT_GT(s.gameSeconds, 3.0);
}

TEST_F(Run, FramesLastWhatTheSessionSaysAndRunTimeGoesOnWhileTheGameIsPaused) {
  // Three long frames, then the default; time scale 0 in a paused battle still lets rt advance.
  const std::string input =
      file("session.jsonl", "{\"seed\":77}\n{\"dt\":0.1}\n{\"dt\":0.1}\n{\"dt\":0.1}\n");
  const app::RunSummary s = run(folder("data"), input, 0.5, dir("trace.jsonl"));
  EXPECT_EQ(s.seed, 77u);
  // Three frames of 0.1 s use 0.3 s; the 0.2 s left over is filled by ten default frames of 0.02
  // s.
  EXPECT_EQ(s.frames, 3 + 10);
  EXPECT_NEAR(s.runSeconds, 0.5, 1e-9);
}

// One refused session: the case's name, which GoogleTest allows only letters, digits and
// underscores in, the session's text, and a part of the error that must appear.
struct BadSession {
  const char* name;
  const char* text;
  const char* says;
};

class BadSessions : public Run, public ::testing::WithParamInterface<BadSession> {};

TEST_P(BadSessions, NameTheLineAndTheFault) {
  try {
    // The text is handed over directly; "s.jsonl" is only the name the errors quote, so no such
    // file has to exist.
    app::parseSession(GetParam().text, "s.jsonl");
    FAIL() << "accepted";
  } catch (const app::SessionError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().says), std::string::npos) << e.what();
  }
}

// Lines are counted from 1: in "BackInTime" the second line's 1 comes after a 2, so the error
// points at s.jsonl:2. The same holds for "NotJson", where the first line is good.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSessions,
    ::testing::Values(BadSession{"NotJson", "{\"rt\":1,\"press\":\"A\"}\nhello\n",
                                 "s.jsonl:2: not a JSON object"},
                      BadSession{"NoRunTime", "{\"press\":\"A\"}\n", "needs its \"rt\""},
                      BadSession{"NegativeDelta", "{\"dt\":-0.02}\n", "\"dt\" must be 0 or more"},
                      BadSession{"BackInTime", "{\"rt\":2,\"key\":\"Space\"}\n{\"rt\":1,\"key\":\"Space\"}\n",
                                 "s.jsonl:2: \"rt\" goes back"},
                      BadSession{"PressAndKey", "{\"rt\":1,\"press\":\"A\",\"key\":\"B\"}\n", "one of"},
                      BadSession{"LateSeed", "{\"dt\":0.02}\n{\"seed\":3}\n", "first line"},
                      BadSession{"NegativeSeed", "{\"seed\":-3}\n", "whole number"}),
    [](const auto& p) { return std::string(p.param.name); });

// A person at the window: the loop the window uses, recorded as the window records it, with the
// game's events as they happened.
class WindowSession {
 public:
  // The recording holds on to the world and the recorder, so both are declared before it below;
  // members are built in the order of their declaration, whatever this list says.
  WindowSession(const std::string& data, const std::string& sessionFile, std::uint64_t seed)
      : world_(seed), recorder_(sessionFile, seed), recording_(world_, recorder_) {
    engine::app::setDataPath(data);
    engine::settings::reload();
    // The listener and the clock are process-wide. The former ones are kept for the destructor to
    // put back, so that the replay that follows does not report into this object.
    previous_ = engine::GameEvents::setListener(
        [this](const engine::GameEvent& e) { recorded_.push_back(engine::GameEvents::jsonLine(e)); });
    // Events are stamped with the world's own time, which is what makes their times comparable
    // with a replay's.
    previousClock_ = engine::GameEvents::setClock([this] { return world_.timeExact(); });
    loop_.framesPerSecond = 60;
    // The recording is told whether the input was a press, and the key's name only when it was a
    // key; otherwise the name is empty.
    loop_.onInput = [this](const engine::InputEvent& e) {
      recording_.onInput(e.kind == engine::InputEvent::Kind::Press,
                         e.kind == engine::InputEvent::Kind::Key ? e.key : "");
    };
    // The frame is recorded first. Settling web requests here makes their answers arrive at a
    // fixed point of the frame, not whenever the network is ready, or the replay could see them on
    // another frame.
    loop_.onFrame = [this](double dt) {
      recording_.onFrame(dt);
      engine::WebRequest::settleAll();  // as the headless runner waits for the outside world
    };
    // The loading state is static and may still hold the destination of an earlier run in this
    // process, so it is set before the opening scene reads it.
    Loading::state().directionScene = "Home";
    Loading::state().methodLoading = "Load";
    content::registerScenes(world_);
    world_.openScene(content::openingScene());
    engine::WebRequest::settleAll();
  }
  // Both lambdas capture this. Putting the old ones back in the body, before any member is
  // destroyed, keeps an event sent while the world is torn down from reaching a vector that is
  // already gone.
  ~WindowSession() {
    engine::GameEvents::setListener(std::move(previous_));
    engine::GameEvents::setClock(std::move(previousClock_));
  }

  engine::World& world() { return world_; }
  void frames(int n) {
    loop_.maxFrames = n;
    engine::runLoop(world_, presenter_, screen_, loop_);
  }
  // A click where the object is drawn, as a person's.
  void click(const engine::GameObject& o) {
    const app::PressPoint at = app::pressPointOf(world_, o);
    presenter_.queuePress(at.canvas, at.world);
    // The press is only queued; this one frame lets the loop take it in. A click therefore adds a
    // frame to the session.
    frames(1);
  }
  void press(const std::string& name) {
    engine::GameObject* o = world_.findPressable(name);
    // An assert in a helper leaves only the helper: the test goes on after a name that was not
    // found, with the failure noted.
    ASSERT_NE(o, nullptr) << name << " in " << world_.sceneName();
    click(*o);
  }
  // Unlike click(), this runs no frame, so the key takes effect in the next call to frames().
  void key(const std::string& name) { presenter_.queueKey(name); }
  // Ends the recording; the events of the session but its log lines.
  std::vector<std::string> finish() {
    recording_.onFrame(0);  // nothing further
    recorder_.finish();
    std::vector<std::string> out;
    for (const std::string& line : recorded_)
      if (json::parse(line)["event"] != "log") out.push_back(line);
    return out;
  }

 private:
  engine::World world_;
  app::SessionRecorder recorder_;
  app::WindowRecording recording_;
  engine::NullPresenter presenter_;
  engine::Screen screen_;
  engine::LoopOptions loop_;
  std::vector<std::string> recorded_;
  engine::GameEvents::Listener previous_;
  engine::GameEvents::Clock previousClock_;
};

// The session file replayed headless on a fresh data folder: its events but the log lines, without
// the run time.
std::vector<std::string> replayedEvents(const std::string& trace) {
  // ordered_json keeps the keys in the order they were written. Plain json would sort them, and
  // the text could then differ from the recorded line although the event is the same.
  std::vector<std::string> replayed;
  std::istringstream lines(engine::files::readText(trace));
  for (std::string line; std::getline(lines, line);) {
    nlohmann::ordered_json e = nlohmann::ordered_json::parse(line);
    if (e["event"] == "log") continue;
    // The window's events carry only the game time "t". With "rt" removed, the lines can be
    // compared as text, and "t" still checks when things happened.
    e.erase("rt");
    replayed.push_back(e.dump());
  }
  return replayed;
}

// The sum of the recorded frame times, passed as the replay's limit so that it covers the whole
// session and little more.
double lengthOf(const app::Session& session) {
  double total = 0;
  for (double dt : session.deltas) total += dt;
  return total;
}

// A session played through the loop the window uses, recorded as the window records it, then
// replayed headless: the same events at the same times.
TEST_F(Run, AReplayedSessionGivesTheTraceOfTheSessionThatRecordedIt) {
  const std::string replayedData = folder("replayed");
  const std::string sessionFile = dir("session.jsonl");
  const std::uint64_t seed = 4242;

  std::vector<std::string> expected;
  {
    // The inner block ends the window session, and so gives back the listener and the clock,
    // before the replay starts.
    WindowSession person(folder("recorded"), sessionFile, seed);
    person.frames(10);
    person.press("Sea");  // only a toast
    person.frames(5);
    person.press("Mountain");
    person.frames(10);
    person.press("1");
    person.frames(30);
    person.key("Space");  // pauses the battle
    person.frames(20);
    person.press("Resume");
    person.frames(10);
    expected = person.finish();
  }

  const std::string trace = dir("replay.jsonl");
  const app::Session session = app::readSession(sessionFile);
  EXPECT_EQ(session.seed, seed);
  // Sea, Mountain, 1, Space and Resume: five inputs, with the key at index 3.
  ASSERT_EQ(session.inputs.size(), 5u);
  EXPECT_EQ(session.inputs[3].kind, app::SessionInput::Kind::Key);
  run(replayedData, sessionFile, lengthOf(session), trace);

  EXPECT_EQ(replayedEvents(trace), expected);
  // Two empty lists would be equal too, so the comparison above needs proof that something was
  // recorded.
  EXPECT_GT(expected.size(), 8u) << "the session did something";
  bool toasted = false;
  for (const std::string& line : expected) toasted |= line.find("\"toast\"") != std::string::npos;
  EXPECT_TRUE(toasted) << "the sea mode answers with a toast";
}

// Two bags on the field at once, the newer tapped first: the replay taps the same two, in the same
// order, since each bag is pressed by a name of its own.
TEST_F(Run, TapsOnTwoGoldBagsReplayOnTheSameBags) {
  const std::string sessionFile = dir("session.jsonl");
  std::vector<std::string> expected;
  std::vector<std::string> tapped;
  {
    WindowSession person(folder("recorded"), sessionFile, 7);
    person.frames(10);
    person.press("Mountain");
    person.frames(10);
    person.press("1");
    // The sky drops a bag every 10 to 15 s; wait until two are on the field, untouched.
    std::vector<engine::GameObject*> bags;
    // Up to 160 rounds of 15 frames: at 60 frames a second, a look each quarter second for 40 s,
    // time enough for a second bag even at 15 s between drops.
    for (int i = 0; i < 4 * 40 && bags.size() < 2; ++i) {
      person.frames(15);
      // The pointers are collected anew in each round, since a bag seen earlier may have been
      // destroyed during the frames between.
      bags.clear();
      person.world().forEachObject([&](engine::GameObject& o) {
        if (const auto* g = o.getComponent<DropGold>(); g && !g->isClick && !g->deading && !o.isDestroyed())
          bags.push_back(&o);
      });
    }
    ASSERT_EQ(bags.size(), 2u) << "two bags at once in " << person.world().sceneName() << " at "
                               << person.world().time();
    // The names are copied now because the older bag is pressed by name later, after 31 more
    // frames, when its pointer might no longer hold.
    const std::string older = bags[0]->name(), newer = bags[1]->name();
    EXPECT_NE(older, newer);
    // A reference that turns false once its object is gone, where a raw pointer would dangle; it
    // follows the newer bag, the first to be tapped.
    const engine::ObjectRef first(bags[1]);
    person.click(*bags[1]);
    person.frames(30);
    EXPECT_FALSE(first) << "the newer bag has reached the counter";
    person.press(older);
    person.frames(60);
    tapped = {newer, older};
    expected = person.finish();
  }

  const app::Session session = app::readSession(sessionFile);
  std::vector<std::string> pressed;
  for (const app::SessionInput& in : session.inputs) pressed.push_back(in.name);
  // The newer bag's name comes before the older one's, as they were tapped. Had both bags shared a
  // name, the replay could not tell which was meant.
  EXPECT_EQ(pressed, (std::vector<std::string>{"Mountain", "1", tapped[0], tapped[1]}));
  const std::string trace = dir("replay.jsonl");
  run(folder("replayed"), sessionFile, lengthOf(session), trace);
  EXPECT_EQ(replayedEvents(trace), expected);
  int pickups = 0;
  for (const std::string& line : expected) pickups += json::parse(line)["event"] == "pickup";
  EXPECT_EQ(pickups, 2) << "both bags paid";
}

TEST_F(Run, WithACloudFolderProgressFromOneDataFolderAppearsInAnotherAfterItsNextLoad) {
  const std::string cloud = dir("cloud");
  fs::create_directories(cloud);
  const std::string first = folder("first"), second = folder("second");
  // Only the first folder's player is changed, so level 7 and 330 coins in the second can have
  // come only through the cloud.
  datatest::exec(first + "/StreamingAssets/mydatabase.sqlite",
                 "UPDATE Player SET level = 7, card = 7, coin = 330");

  // The first machine starts: the cloud is empty, so its progress goes up.
  const std::string trace = dir("first.jsonl");
  EXPECT_EQ(run(first, "", 1, trace, cloud).scene, "Home");
  const auto cloudOps = named(events(trace), "cloud");
  // Exactly two operations, the save before the load: had the load come first, it would have met
  // an empty folder.
  ASSERT_EQ(cloudOps.size(), 2u);
  EXPECT_EQ(cloudOps[0]["op"], "save");
  EXPECT_EQ(cloudOps[1]["op"], "load");
  EXPECT_EQ(cloudOps[1]["status"], "Success");
  EXPECT_TRUE(fs::exists(cloud + "/mydatabase.sqlite"));

  // The second starts: its loading scene restores what the first saved.
  EXPECT_EQ(run(second, "", 1, dir("second.jsonl"), cloud).scene, "Home");
  // SQLite works on the current data folder, so the path is set to the second one before its
  // player is read.
  engine::app::setDataPath(second);
  const Player p = SQLite::getPlayer().at(0);
  EXPECT_EQ(p.level, 7);
  EXPECT_EQ(p.coin, 330);
}

TEST_F(Run, ACloudFolderThatCannotBeReachedStopsAtNoInternet) {
  const std::string cloud = dir("cloud");
  fs::create_directories(cloud);
  app::RunOptions o;
  o.dataDir = folder("data");
  o.cloudDir = cloud;
  o.maxSeconds = 1;
  o.trace = dir("trace.jsonl");
  // The options already name the folder, and it is gone when runGame starts. The command line
  // would refuse such a path, so the options are filled in directly here.
  fs::remove_all(cloud);  // unplugged after the start
  // The run still ends normally at its one-second limit, but without leaving the loading scene.
  EXPECT_EQ(app::runGame(o).scene, "Loading");
  const auto boards = named(events(o.trace), "board");
  ASSERT_EQ(boards.size(), 1u);
  EXPECT_EQ(boards[0]["text"], "No internet!");
}

}  // namespace
