// critterlanes: the game in a window, a headless battle (`sim`), the whole game headless (`run`) or a
// picture of a scene (`shot`).
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>

#include "app/bot.h"
#include "app/cli.h"
#include "app/run.h"
#include "app/session.h"
#include "app/sim.h"
#include "content/almanac.h"
#include "content/house_adverts.h"
#include "content/pictures.h"
#include "content/scenes.h"
#include "data/physics_layers.h"
#include "data/sqlite.h"
#include "platform/app.h"
#include "platform/backend_library.h"
#include "platform/context.h"
#include "platform/facilities/adverts.h"
#include "platform/facilities/video.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/presentation_settings.h"
#include "platform/presenter.h"
#include "platform/stop_signals.h"
#include "platform/text.h"
#include "platform/world.h"

namespace {

constexpr int kFailed = 1;
constexpr double kShotFrame = 0.02;  // one fixed step per frame at time scale 1

int fail(const std::string& why) {
  std::cerr << "critterlanes: " << engine::text::printable(why) << '\n';
  return kFailed;
}

// Standard output may be a full disk or a closed pipe: a summary nobody received is a failure.
int flushed(int status) {
  std::cout.flush();
  if (!std::cout) return fail("cannot write to standard output");
  return status;
}

// The packaged data the game cannot start without; a broken install says so at once rather than
// looping on "No internet!" (the desktop's connectivity check reads the same folder).
bool packaged(int& status) {
  const std::string folder = engine::app::packagePath();
  for (const char* needed : {"mydatabase.sqlite", "localization"}) {
    std::error_code ec;
    if (!std::filesystem::exists(folder + "/" + needed, ec)) {
      status = fail("the packaged data folder " + folder + " is missing or incomplete (no " + needed +
                    "); reinstall the game or point CRITTER_ASSETS at the folder");
      return false;
    }
  }
  return true;
}

// A run ended early by a signal tells so after its summary, and fails.
int stopped(int status) {
  if (const int signal = engine::stopSignal(); signal != 0)
    return fail("stopped by " + engine::signalName(signal) + " before the end");
  return status;
}

// One process at a time plays on a data folder: a second window on the same save would write over
// the first one's progress. The lock lasts until the process ends.
bool own(const std::string& folder, int& status) {
  std::string problem;
  if (engine::app::ownDataFolder(folder, &problem)) return true;
  status = fail("the data folder " + folder + " is in use (" + problem + ")");
  return false;
}

int play(const app::Command& cmd) {
  if (int status = 0; !packaged(status)) return status;
  if (!cmd.dataDir.empty()) engine::app::setDataPath(cmd.dataDir);
  if (int status = 0; !own(engine::app::dataPath(), status)) return status;
  std::string problem;
  if (!engine::app::layOutDataFolder(&problem))
    return fail("cannot prepare the data folder " + engine::app::dataPath() + ": " + problem);
  if (cmd.play.fullscreen) {
    // Kept like F11's choice: the next start without the option opens the same way.
    engine::PresentationSettings settings = engine::PresentationSettings::read();
    settings.fullscreen = *cmd.play.fullscreen;
    settings.write();
  }
  app::checkSavedGame();
  app::tellFailedSavesOnce();
  app::connectOutsideWorld(cmd.play.cloudDir, cmd.play.reachability);
  // Every session plays its own chance; a recorded one keeps its seed for the replay.
  const std::uint64_t seed =
      (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
  engine::World world(seed);
  std::unique_ptr<app::SessionRecorder> recorder;
  std::unique_ptr<app::WindowRecording> recording;
  engine::LoopOptions hooks;
  if (!cmd.play.record.empty()) {
    app::refuseKeptFile(cmd.play.record, "--record", {engine::app::dataPath()});
    try {
      recorder = std::make_unique<app::SessionRecorder>(cmd.play.record, seed);
    } catch (const app::SessionError& e) {
      return fail(std::string("--record: ") + e.what());
    }
    recording = std::make_unique<app::WindowRecording>(world, *recorder);
    hooks.onInput = [&](const engine::InputEvent& e) {
      using Kind = engine::InputEvent::Kind;
      const bool press = e.kind == Kind::Press;
      std::string key;
      if (e.kind == Kind::Key) key = e.key;
      if (e.kind == Kind::Cancel && e.onPicture) key = std::string(engine::kCancelKey);
      recording->onInput(press, key);
    };
    hooks.onFrame = [&](double delta) { recording->onFrame(delta); };
  }
  hooks.namer = content::describe;
  content::registerScenes(world);
  // Our own house adverts, about the game's cards, stand in for an advert network.
  engine::setAdverts(content::makeHouseAdverts());
  world.openScene(content::openingScene());
  engine::windowBackend().runWindow(world, hooks);
  recording.reset();
  if (recorder) {
    try {
      recorder->finish();
    } catch (const app::SessionError& e) {
      return fail(std::string("--record: ") + e.what());
    }
  }
  return 0;
}

int run(const app::Command& cmd) {
  if (int status = 0; !packaged(status)) return status;
  if (int status = 0; !own(cmd.run.dataDir.empty() ? engine::app::dataPath() : cmd.run.dataDir, status))
    return status;
  const app::RunSummary summary = app::runGame(cmd.run);
  std::cout << summary.json() << '\n';
  if (flushed(0) != 0) return kFailed;
  if (stopped(0) != 0) return kFailed;
  if (SQLite::failedWrites() > 0)
    return fail(std::to_string(SQLite::failedWrites()) + " write(s) to the saved game " + SQLite::path() +
                " failed; see the log");
  return 0;
}

int sim(const app::Command& cmd) {
  if (int status = 0; !packaged(status)) return status;
  // Without --data-dir the battle plays on a temporary folder of its own.
  if (int status = 0; !cmd.sim.dataDir.empty() && !own(cmd.sim.dataDir, status)) return status;
  const app::SimSummary summary = app::runSim(cmd.sim);
  std::cout << summary.json() << '\n';
  if (flushed(0) != 0) return kFailed;
  if (stopped(0) != 0) return kFailed;
  // The battle is told as it went, but a run whose progress was not stored did not succeed.
  if (SQLite::failedWrites() > 0)
    return fail(std::to_string(SQLite::failedWrites()) + " write(s) to the saved game " + SQLite::path() +
                " failed; see the log");
  return 0;
}

// Whether a film plays in the world: only then is the film's decoder (with the window) loaded.
bool filmPlays(engine::World& world) {
  bool plays = false;
  world.forEachObject([&](engine::GameObject& obj) {
    if (plays || !obj.activeInHierarchy()) return;
    const auto* player = obj.getComponent<engine::VideoPlayer>();
    plays = player && player->isActiveAndEnabled() && player->isPlaying();
  });
  return plays;
}

int shot(const app::Command& cmd) {
  const app::ShotOptions& o = cmd.shot;
  // The picture is the output; what the scenes log on the way is only wanted when asked for.
  engine::LogSink quiet = o.verbose ? engine::LogSink{} : engine::setLogSink([](std::string_view) {});
  struct Restore {
    bool verbose;
    engine::LogSink sink;
    ~Restore() {
      if (!verbose) engine::setLogSink(std::move(sink));
    }
  } restore{o.verbose, std::move(quiet)};
  engine::World world(o.seed);
  content::registerScenes(world);
  if (!world.hasScene(o.scene)) {
    std::cerr << "critterlanes: --scene: unknown scene \"" << engine::text::printable(o.scene) << "\"\n";
    return app::kBadArguments;
  }
  // Battle scenes read the player's record at creation: give them one who has just reached the level,
  // always on a scratch copy of the packaged database, so that a picture never changes anybody's
  // progress (a --data-dir given with it is not written to).
  app::LevelData data(o.level, {});
  world.openScene(o.scene);
  const auto frames = static_cast<long long>(std::llround(o.seconds / kShotFrame));
  std::unique_ptr<app::Bot> bot;
  if (o.player == "bot") bot = std::make_unique<app::Bot>(world, o.level);
  for (long long i = 0; i < frames; ++i) {
    if (bot) bot->act();
    world.advance(kShotFrame);
  }
  if (!o.show.empty()) {
    for (const std::string& name : o.show) {
      engine::GameObject* found = nullptr;
      world.forEachObject([&](engine::GameObject& obj) {
        if (!found && obj.name() == name) found = &obj;
      });
      if (!found) {
        std::cerr << "critterlanes: --show: no object \"" << name << "\" in " << o.scene << '\n';
        return app::kBadArguments;
      }
      found->setActive(true);
    }
    world.advance(0);  // one frame, so what fills a board when it shows has done so
  } else if (frames == 0) {
    // The window draws after the frame's updates, never before the first: what a component shows
    // only from its update (the level screen's locks) is drawn as the window would.
    world.advance(0);
  }
  // The film, at the picture the window would be showing by now.
  engine::Screen screen;
  if (filmPlays(world)) engine::windowBackend().showFilmFrame(world, screen);
  if (!o.hover.empty()) {
    engine::GameObject* found = world.findPressable(o.hover);
    if (!found)
      world.forEachObject([&](engine::GameObject& obj) {
        if (!found && obj.activeInHierarchy() && !obj.isDestroyed() && obj.name() == o.hover) found = &obj;
      });
    if (!found) {
      std::cerr << "critterlanes: --hover: no object \"" << engine::text::printable(o.hover) << "\" in "
                << o.scene << '\n';
      return app::kBadArguments;
    }
    // A canvas object stands at its canvas point; a world object at its place seen by the camera.
    const engine::Camera& camera = world.camera();
    const float scale = engine::kCanvasHeight / (2 * camera.halfHeight);
    const engine::Vec2 centre{engine::kCanvasWidth / 2, engine::kCanvasHeight / 2};
    engine::Vec2 canvas = found->position(), place = found->position();
    if (found->getComponent<engine::UiRect>())
      place = camera.center + (canvas - centre) * (1 / scale);
    else
      canvas = centre + (place - camera.center) * scale;
    screen.hover = {true, canvas, place};
    screen.setNamer(content::describe);
    // The pointer is there for the scene too (the hit-point bar of a monster under it), drawn in
    // a frame that moves no time.
    world.pointer = {true, canvas, place};
    world.advance(0);
  }
  // Drawn into a scratch file first and then copied with every write checked: the image library
  // does not report a full disk, and the target may be a device or a pipe.
  const std::string scratch = data.path() + "/shot.png";
  engine::pictureBackend().writeScreenshot(world, o.width, o.height, scratch, &screen);
  engine::files::writeChecked(o.out, engine::files::readBytes(scratch));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  definePhysicsLayers();
  // The run's services context: log sink, toast, game services, settings, folders, counters, the
  // open database. Everything in it goes, in order, when main returns.
  engine::Context services;
  engine::ContextScope current(services);
  giveTablePictures();  // the cards' and monsters' pictures, for the painter
  const app::Command cmd = app::parseCommandLine(argc, argv);
  try {
    switch (cmd.kind) {
      case app::Command::Kind::Exit:
        (cmd.exitStatus == 0 ? std::cout : std::cerr)
            << cmd.message << (cmd.message.ends_with('\n') ? "" : "\n");
        return flushed(cmd.exitStatus);
      case app::Command::Kind::Play: engine::catchStopSignals(); return play(cmd);
      case app::Command::Kind::Sim: engine::catchStopSignals(); return sim(cmd);
      case app::Command::Kind::Run: engine::catchStopSignals(); return run(cmd);
      case app::Command::Kind::Shot: return shot(cmd);
    }
  } catch (const app::SessionError& e) {
    // A session file that cannot be replayed is a bad argument, like a bad option.
    std::cerr << "critterlanes: --input: " << engine::text::printable(e.what()) << '\n';
    return app::kBadArguments;
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  return kFailed;
}
