#include "app/run.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/session.h"
#include "app/sim.h"
#include "content/house_adverts.h"
#include "content/scenes.h"
#include "platform/app.h"
#include "platform/facilities/adverts.h"
#include "platform/facilities/saved_games.h"
#include "platform/facilities/web_request.h"
#include "platform/files.h"
#include "platform/game_events.h"
#include "platform/game_loop.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/presenter.h"
#include "platform/stop_signals.h"
#include "platform/text.h"
#include "services/loading.h"

namespace app {

namespace {
constexpr double kFrame = 0.02;  // a frame's real delta where the session gives none
// Run times in a session are sums of frame deltas; a press written at 3.0 belongs to the frame whose
// run time reads 2.9999999999.
constexpr double kSlack = 1e-6;
}  // namespace

std::string RunSummary::json() const {
  nlohmann::ordered_json j;
  j["seed"] = seed;
  j["scene"] = scene;
  j["gameSeconds"] = std::round(gameSeconds * 1000) / 1000;
  j["runSeconds"] = std::round(runSeconds * 1000) / 1000;
  j["frames"] = frames;
  j["presses"] = presses;
  j["keys"] = keys;
  j["misses"] = misses;
  if (stoppedBy != 0) j["stopped"] = engine::signalName(stoppedBy);
  return j.dump();
}

std::optional<std::string> validate(const RunOptions& o) {
  // An empty result means the options are good. NaN and infinity are refused first, before the
  // range is looked at.
  if (!std::isfinite(o.maxSeconds) || !(o.maxSeconds > 0) || o.maxSeconds > kMaxGameSeconds)
    return "--max-seconds must be more than 0 and at most " +
           std::to_string(static_cast<int>(kMaxGameSeconds));
  if (!o.cloudDir.empty() && !std::filesystem::is_directory(o.cloudDir))
    return "--cloud-dir: there is no folder \"" + o.cloudDir + "\"";
  return std::nullopt;
}

// An empty argument leaves that connection as it is. An address given outright wins; with a cloud
// folder alone, the connectivity check is pointed at that folder through a file URL, made from the
// absolute path because such a URL cannot carry a relative one.
void connectOutsideWorld(const std::string& cloudDir, const std::string& reachability) {
  if (!cloudDir.empty()) engine::setSavedGames(std::make_shared<engine::FolderSavedGames>(cloudDir));
  if (!reachability.empty()) {
    Loading::setReachabilityEndpoint(reachability);
  } else if (!cloudDir.empty()) {
    Loading::setReachabilityEndpoint(
        engine::WebRequest::fileUrl(std::filesystem::absolute(cloudDir).string() + "/"));
  }
}

// Clears both settings rather than bringing back earlier ones, so connections made before a run do
// not survive it.
void disconnectOutsideWorld() {
  engine::setSavedGames(nullptr);
  Loading::setReachabilityEndpoint("");
}

PressPoint pressPointOf(const engine::World& world, const engine::GameObject& o) {
  const engine::Camera& camera = world.camera();
  // Canvas units per world unit: the camera sees twice halfHeight from top to bottom. If the
  // canvas were 720 high and halfHeight 5, the scale would be 72, and an object 2 units right of
  // the camera would land 144 right of the middle. halfHeight must not be zero.
  const float scale = engine::kCanvasHeight / (2 * camera.halfHeight);
  const engine::Vec2 middle{engine::kCanvasWidth / 2, engine::kCanvasHeight / 2};
  PressPoint p;
  // An object with a canvas rectangle is placed by the centre of its box and converted to the
  // world; others start from their world position. The two conversions are inverses, so both
  // points name the same spot.
  if (const engine::UiRect* rect = engine::canvasRectOf(o)) {
    p.canvas = engine::canvasBoxOf({const_cast<engine::GameObject*>(&o), rect}).center();
    p.world = camera.center + (p.canvas - middle) * (1 / scale);
  } else {
    p.world = o.position();
    p.canvas = middle + (p.world - camera.center) * scale;
  }
  return p;
}

namespace {

// One recorded input, delivered as the person gave it; a press of a name the screen does not hold is
// a miss.
template <class Write>
void replay(const SessionInput& in, engine::World& world, engine::Presenter& presenter,
            engine::Screen& screen, RunSummary& s, const Write& write) {
  engine::InputEvent e;
  if (in.kind == SessionInput::Kind::Key) {
    ++s.keys;
    e.kind = in.name == engine::kCancelKey ? engine::InputEvent::Kind::Cancel : engine::InputEvent::Kind::Key;
    e.key = in.name;
  } else {
    engine::GameObject* target = world.findPressable(in.name);
    if (!target) {
      ++s.misses;
      write(engine::GameEvent{"miss", world.timeExact(), {engine::GameEventField("press", in.name)}});
      return;
    }
    ++s.presses;
    const PressPoint at = pressPointOf(world, *target);
    e.kind = engine::InputEvent::Kind::Press;
    e.canvas = at.canvas;
    e.world = at.world;
  }
  engine::deliver(world, presenter, screen, e);
}

// The trace file, emptied (none without a path); never a file the game keeps.
std::ofstream openTrace(const std::string& path) {
  std::ofstream trace;
  if (path.empty()) return trace;
  refuseKeptFile(path, "--trace", {engine::app::dataPath()});
  trace.open(path, std::ios::trunc);
  if (!trace) throw std::runtime_error("cannot write the trace file " + path);
  return trace;
}

void closeTrace(std::ofstream& trace, const std::string& path) {
  if (!trace.is_open()) return;
  trace.close();
  if (!trace) throw std::runtime_error("cannot write the trace file " + path);
}

// The data folder laid out, the save checked, the cloud folder and the connectivity check set up.
void prepareFolders(const RunOptions& o) {
  std::string problem;
  if (!engine::app::layOutDataFolder(&problem))
    throw std::runtime_error("cannot prepare the data folder " + engine::app::dataPath() + ": " + problem);
  checkSavedGame();
  connectOutsideWorld(o.cloudDir, o.reachability);
}

}  // namespace

RunSummary runGame(const RunOptions& o) {
  Session session;
  if (!o.input.empty()) session = readSession(o.input);

  if (!o.dataDir.empty()) engine::app::setDataPath(o.dataDir);
  std::ofstream trace = openTrace(o.trace);

  RunSummary s;
  s.seed = o.seed ? *o.seed : session.seed.value_or(1);
  engine::World world(s.seed);
  double rt = 0;

  // Every event with the run time beside the game time; the game's log lines as "log" events.
  auto write = [&](const engine::GameEvent& e) {
    if (!trace.is_open()) return;
    engine::GameEvent stamped = e;
    stamped.fields.insert(stamped.fields.begin(), engine::GameEventField("rt", rt));
    trace << engine::GameEvents::jsonLine(stamped) << '\n';
  };
  auto previousListener = engine::GameEvents::setListener(write);
  auto previousClock = engine::GameEvents::setClock([&world] { return world.timeExact(); });
  auto previousLog = engine::setLogSink([&](std::string_view line) {
    write(engine::GameEvent{"log", world.timeExact(), {engine::GameEventField("text", std::string(line))}});
    if (o.verbose) std::cerr << engine::text::printable(line) << '\n';
  });
  struct Restore {
    engine::GameEvents::Listener listener;
    engine::GameEvents::Clock clock;
    engine::LogSink sink;
    ~Restore() {
      engine::GameEvents::setListener(std::move(listener));
      engine::GameEvents::setClock(std::move(clock));
      engine::setLogSink(std::move(sink));
      disconnectOutsideWorld();
    }
  } restore{std::move(previousListener), std::move(previousClock), std::move(previousLog)};

  prepareFolders(o);

  // A run is a fresh start of the game: the loading scene has been asked nothing yet.
  Loading::state().directionScene = std::string(Loading::SCENE_HOME);
  Loading::state().methodLoading = std::string(Loading::METHOD_LOAD);
  engine::NullPresenter presenter;
  engine::Screen screen;
  // Our own house adverts, on this run's screen, watched to their end on the run's clock.
  auto house = content::makeHouseAdverts();
  house->setWatchToEnd(true);
  house->setScreen(&screen);
  struct RestoreAdverts {
    std::shared_ptr<engine::HouseAdverts> house;
    std::shared_ptr<engine::AdvertNetwork> previous;
    ~RestoreAdverts() {
      house->setScreen(nullptr);
      engine::setAdverts(std::move(previous));
    }
  } restoreAdverts{house, engine::setAdverts(house)};

  content::registerScenes(world);
  world.openScene(content::openingScene());

  std::size_t next = 0;
  // A TERM, INT or HUP ends the run between two frames (platform/stop_signals.h).
  while (rt < o.maxSeconds - kSlack && engine::stopSignal() == 0) {
    for (; next < session.inputs.size() && session.inputs[next].rt <= rt + kSlack; ++next) {
      replay(session.inputs[next], world, presenter, screen, s, write);
    }
    const double dt = static_cast<std::size_t>(s.frames) < session.deltas.size()
                          ? session.deltas[static_cast<std::size_t>(s.frames)]
                          : kFrame;
    // Whatever the frames before asked of the outside world has answered before this one looks.
    engine::WebRequest::settleAll();
    world.advance(dt);
    rt += dt;
    ++s.frames;
  }

  closeTrace(trace, o.trace);
  s.stoppedBy = engine::stopSignal();
  s.scene = world.sceneName();
  s.gameSeconds = world.timeExact();
  s.runSeconds = rt;
  return s;
}

}  // namespace app
