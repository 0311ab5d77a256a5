#include "app/sim.h"

#include <stdlib.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/bot.h"
#include "app/deck_rule.h"
#include "battle/battle_events.h"
#include "battle/button_tap.h"
#include "battle/field.h"
#include "battle/gold.h"
#include "battle/night_check.h"
#include "battle/spawn.h"
#include "content/battle_scene.h"
#include "content/economy_units.h"
#include "content/house_adverts.h"
#include "content/monsters.h"
#include "content/scenes.h"
#include "content/units.h"
#include "data/card_catalogue.h"
#include "data/game_localize.h"
#include "data/sqlite.h"
#include "platform/app.h"
#include "platform/facilities/adverts.h"
#include "platform/facilities/web_request.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/stop_signals.h"
#include "platform/text.h"
#include "platform/toast.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace app {

namespace {
constexpr double kFrame = 0.02;  // the runner's fixed real delta per frame: one step at scale 1

// How long the way on from a board may take: the advert, the connectivity check, the cloud step.
constexpr int kAfterFrames = 60 * 50;

// Presses the board's button for `after` as a person would and runs frames until the loading scene
// has opened the screen that follows; returns that scene, or nothing. The outside world answers at
// the next frame, and a house advert is watched to its end on the frames' clock, so the way on is
// the same on every run.
std::string leaveBoard(engine::World& world, const std::string& after, bool won) {
  // The win board has Next, Replay and Home; the lose board Retry and Menu.
  const char* name = after == "next"     ? (won ? "Next" : nullptr)
                     : after == "replay" ? (won ? "Replay" : "Retry")
                                         : (won ? "Home" : "Menu");
  engine::GameObject* board = world.find(won ? "WinBoard" : "LoseBoard");
  engine::GameObject* target = board && name ? board->findChild(name) : nullptr;
  engine::Button* button = target ? target->getComponent<engine::Button>() : nullptr;
  if (!button) {
    engine::log(std::string("--after ") + after + ": the board has no such button");
    return {};
  }
  world.press(*button);
  bool loading = false;
  for (int frame = 0; frame < kAfterFrames && engine::stopSignal() == 0; ++frame) {
    engine::WebRequest::settleAll();
    world.advance(kFrame);
    if (world.sceneName() == "Loading") {
      loading = true;
    } else if (loading) {
      return world.sceneName();
    }
  }
  return {};
}

void preparePlayer(int level, const std::vector<std::string>& asked) {
  const std::vector<std::string> deck = asked.empty() ? defaultDeck(level) : asked;
  SQLite::upLevel(level, level);
  SQLite::chooseLevel(level);
  const auto catalogue = CardCatalogue::getListCards();
  for (std::size_t k = 0; k < deck.size(); ++k) {
    for (const Card& c : catalogue)
      if (c.name == deck[k]) SQLite::chooseCard(static_cast<int>(k) + 1, c);
  }
  // Six cards come with the game; the seventh and eighth need the bought slots. A deck asked for
  // gets the slots it needs; the default one those the player could have bought by now.
  SQLite::SetSlot(asked.empty() ? slotsByLevel(level) : std::max(0, static_cast<int>(deck.size()) - 6));
}
}  // namespace

void checkSavedGame() {
  const std::string file = SQLite::path();
  if (auto problem = SQLite::checkFile(file))
    throw std::runtime_error("cannot use the saved game " + file + " (" + *problem +
                             "); it was left as it is");
}

void refuseKeptFile(const std::string& output, const std::string& option,
                    const std::vector<std::string>& folders) {
  if (output.empty()) return;
  std::error_code ec;
  if (!std::filesystem::exists(output, ec)) return;
  for (const std::string& folder : folders) {
    for (const char* kept : {"StreamingAssets/mydatabase.sqlite", "StreamingAssets/mydatabase.sqlite-wal",
                             "StreamingAssets/mydatabase.sqlite-shm", "mydatabase.sqlite", "settings.json",
                             "gameservices.json", "critterlanes.lock"}) {
      const std::string file = folder + "/" + kept;
      if (std::filesystem::equivalent(output, file, ec) && !ec)
        throw std::runtime_error(option + ": " + output + " is the game's own " + file +
                                 "; it was left as it is");
    }
  }
}

void tellFailedSavesOnce() {
  SQLite::setWriteFailureListener([](int failures) {
    if (failures != 1) return;
    std::string text = "Your progress could not be saved";
    try {
      text = GameLocalize::getGame(GameLocalize::KeySaveFailed);
    } catch (const std::exception&) {
      // Said in English rather than not at all.
    }
    engine::showToast(text);
  });
}

LevelData::LevelData(int level, const std::vector<std::string>& deck, const std::string& dataDir) {
  if (dataDir.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "critterlanes-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary data folder");
    path_ = pattern;
    temporary_ = true;
  } else {
    path_ = dataDir;
  }
  engine::app::setDataPath(path_);
  try {
    std::string problem;
    if (!engine::app::layOutDataFolder(&problem))
      throw std::runtime_error("cannot prepare the data folder " + path_ + ": " + problem);
    checkSavedGame();
  } catch (...) {
    removeScratch();  // the destructor does not run for a constructor that throws
    throw;
  }
  preparePlayer(level, deck);
}

LevelData::~LevelData() { removeScratch(); }

void LevelData::removeScratch() {
  if (!temporary_) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  temporary_ = false;
}

std::string SimSummary::json() const {
  nlohmann::ordered_json j;
  j["level"] = level;
  j["seed"] = seed;
  j["result"] = result;
  j["gameSeconds"] = std::round(gameSeconds * 1000) / 1000;
  j["fixedSteps"] = fixedSteps;
  j["rounds"] = rounds;
  j["maxRound"] = maxRound;
  j["spawned"] = spawned;
  j["killed"] = killed;
  j["placed"] = placed;
  j["coinsCollected"] = coinsCollected;
  j["goldEarned"] = goldEarned;
  j["goldSpent"] = goldSpent;
  j["goldLeft"] = goldLeft;
  j["closest"] = std::round(closest * 1000) / 1000;
  if (after) j["next"] = next.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(next);
  if (stoppedBy != 0) j["stopped"] = engine::signalName(stoppedBy);
  return j.dump();
}

std::optional<std::string> validate(const SimOptions& o) {
  if (o.level < 1 || o.level > Spawn::MaxLevel)
    return "--level must be between 1 and " + std::to_string(Spawn::MaxLevel);
  if (o.player != "idle" && o.player != "bot") return "--player must be idle or bot";
  if (!BotPace::named(o.pace)) return "--pace must be quick or casual";
  if (!(o.maxSeconds > 0) || o.maxSeconds > kMaxGameSeconds)
    return "--max-seconds must be greater than 0 and at most " + std::to_string(int(kMaxGameSeconds));
  if (o.deck.size() > 8) return "--deck holds at most 8 cards";
  if (!o.after.empty() && o.after != "next" && o.after != "replay" && o.after != "home")
    return "--after must be next, replay or home";
  const auto catalogue = CardCatalogue::getListCards();
  for (const auto& name : o.deck) {
    bool known = false;
    for (const Card& c : catalogue) known |= c.name == name;
    if (!known) return "--deck: unknown card \"" + name + "\"";
  }
  return std::nullopt;
}

// Everything one battle needs, in the order it is made (and unmade in reverse): the trace file, the
// summary the listeners fill in, the world, the listeners themselves, the data folder, the adverts,
// the scene and the bot.
struct Sim::State {
  const SimOptions options;
  std::ofstream trace;
  SimSummary s;
  engine::World world;
  const std::vector<Card> catalogue = CardCatalogue::getListCards();
  struct Restore {
    BattleEvents::Listener listener;
    engine::LogSink sink;
    ~Restore() {
      BattleEvents::setListener(std::move(listener));
      engine::setLogSink(std::move(sink));
    }
  } restore;
  std::unique_ptr<LevelData> data;
  std::shared_ptr<engine::AdvertNetwork> house;
  struct RestoreAdverts {
    std::shared_ptr<engine::AdvertNetwork> previous;
    bool set = false;
    ~RestoreAdverts() {
      if (set) engine::setAdverts(std::move(previous));
    }
  } restoreAdverts;
  std::unique_ptr<Bot> bot;
  bool played = false;

  explicit State(const SimOptions& o) : options(o), trace(openTrace(o)), world(o.seed) {
    s.level = o.level;
    s.seed = o.seed;
    restore.listener = BattleEvents::setListener([this](const BattleEvent& e) { listen(e); });
    restore.sink = engine::setLogSink([this](std::string_view line) {
      if (trace.is_open())
        write(BattleEvent{"log", world.timeExact(), {BattleEventField("text", std::string(line))}});
      if (options.verbose) std::cerr << engine::text::printable(line) << '\n';
    });
    // The bot's person takes the firefly under the clouds; the idle one the cards as they come.
    const bool botsDeck = o.player == "bot" && o.deck.empty();
    data = std::make_unique<LevelData>(o.level, botsDeck ? botDeck(o.level) : o.deck, o.dataDir);
    // Our own adverts, watched to their end: nobody is there to close them.
    auto adverts = content::makeHouseAdverts();
    adverts->setWatchToEnd(true);
    house = adverts;
    restoreAdverts.previous = engine::setAdverts(house);
    restoreAdverts.set = true;
    content::registerScenes(world);
    world.openScene(content::battleSceneFor(o.level));
    if (!o.deck.empty()) hideButtonsPast(o.deck.size());
    if (o.player == "bot") bot = std::make_unique<Bot>(world, o.level, *BotPace::named(o.pace));
  }

  // The bar shows as many buttons as the level and the bought slots allow (six from level 7 on);
  // those past an asked deck would hold the saved game's own cards, which nobody asked for.
  void hideButtonsPast(std::size_t cards) {
    Button_tap* bar = nullptr;
    world.forEachObject([&](engine::GameObject& o) {
      if (!bar) bar = o.getComponent<Button_tap>();
    });
    if (!bar) return;
    for (std::size_t k = cards; k < bar->buttons.size(); ++k)
      if (engine::Button* b = bar->buttons[k].get()) b->gameObject().setActive(false);
  }

  static std::ofstream openTrace(const SimOptions& o) {
    const std::string& path = o.trace;
    std::ofstream f;
    if (path.empty()) return f;
    refuseKeptFile(path, "--trace",
                   {engine::app::dataPath(), o.dataDir.empty() ? engine::app::dataPath() : o.dataDir});
    f.open(path, std::ios::trunc);
    if (!f) throw std::runtime_error("cannot write the trace file " + path);
    return f;
  }

  // Everything the game says goes to the trace, events and log lines alike, stamped with game time.
  void write(const BattleEvent& e) {
    if (trace.is_open()) trace << BattleEvents::jsonLine(e) << '\n';
  }

  void listen(const BattleEvent& e) {
    write(e);
    if (e.name == "round") {
      s.rounds = std::max<int>(s.rounds, static_cast<int>(e.integer("round").value_or(0)));
    } else if (e.name == "spawn") {
      ++s.spawned;
    } else if (e.name == "death") {
      if (monsterTemplate(e.text("template").value_or(""))) ++s.killed;
    } else if (e.name == "place") {
      ++s.placed;
      const auto card = e.text("card").value_or("");
      for (const Card& c : catalogue)
        if (c.name == card) s.goldSpent += c.gold;
    } else if (e.name == "pickup") {
      const auto amount = e.integer("amount").value_or(0);
      if (e.text("kind").value_or("") == "coin") {
        s.coinsCollected += amount;
      } else {
        s.goldEarned += amount;
      }
    } else if (e.name == "win" && s.result.empty()) {
      s.result = "win";
    } else if (e.name == "lose" && s.result.empty()) {
      s.result = "lose";
    }
  }
};

Sim::Sim(const SimOptions& options) : state_(std::make_unique<State>(options)) {}

Sim::~Sim() = default;

SimSummary Sim::play() {
  State& st = *state_;
  if (st.played) throw std::logic_error("a battle is played once");
  st.played = true;
  const SimOptions& o = st.options;
  engine::World& world = st.world;
  SimSummary& s = st.s;
  // The nearest an attacker came to the lose line, looked at after every frame.
  static const engine::Tag kAttackers[] = {engine::Tag("Enemy"), engine::Tag("FlyEnemy"),
                                           engine::Tag("SubEnemy")};
  const float loseEdge = field::kLoseX;
  double closest = std::numeric_limits<double>::infinity();
  auto lookAtField = [&] {
    for (const engine::Tag& tag : kAttackers)
      world.forEachWithTag(tag, [&](const engine::GameObject& m) {
        if (m.position().x < field::kSpawnZoneMaxX)
          closest = std::min<double>(closest, m.position().x - loseEdge);
      });
  };
  // A TERM, INT or HUP ends the battle between two frames (platform/stop_signals.h).
  while (s.result.empty() && world.timeExact() < o.maxSeconds && engine::stopSignal() == 0) {
    if (st.bot) st.bot->act();
    world.advance(kFrame);
    lookAtField();
    // The win and the lose boards stop time; nothing more can happen without a press.
    if (world.timeScale() == 0 && s.result.empty()) break;
  }
  if (s.result.empty()) s.result = "timeout";
  // The battle's own figures, before --after leaves its scene.
  if (auto* bottom = world.find("Bottom")) {
    if (auto* spawn = bottom->getComponent<Spawn>()) s.maxRound = spawn->maxRound;
  }
  s.after = !o.after.empty();
  if (s.after && s.result != "timeout" && engine::stopSignal() == 0)
    s.next = leaveBoard(world, o.after, s.result == "win");
  s.closest = s.result == "lose" ? 0 : std::isinf(closest) ? -1 : std::max(0.0, closest);
  s.stoppedBy = engine::stopSignal();
  if (const Gold* gold = Gold::onBoard(world).get()) s.goldLeft = gold->currentGold;
  if (st.trace.is_open()) {
    st.trace.close();
    if (!st.trace) throw std::runtime_error("cannot write the trace file " + o.trace);
  }
  s.gameSeconds = world.timeExact();
  s.fixedSteps = world.fixedSteps();
  return s;
}

SimSummary runSim(const SimOptions& o) { return Sim(o).play(); }

}  // namespace app
