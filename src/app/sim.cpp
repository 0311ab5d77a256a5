#include "app/sim.h"

#include <stdlib.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/bot.h"
#include "battle/battle_events.h"
#include "battle/night_check.h"
#include "battle/spawn.h"
#include "content/battle_scene.h"
#include "content/economy_units.h"
#include "content/monsters.h"
#include "content/scenes.h"
#include "content/units.h"
#include "data/card_catalogue.h"
#include "data/game_localize.h"
#include "data/sqlite.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/toast.h"
#include "platform/world.h"

namespace app {

namespace {
constexpr double kFrame = 0.02;  // the runner's fixed real delta per frame: one step at scale 1

// The deck the player has when none is asked for. The first levels play the packaged rows, as a
// new player does; later ones take the eight strongest unlocked cards that can be placed, the way a
// player would fill the deck screen: something to make gold with first (the mouse at night, when no
// gold falls), a raft on the water, then the shooters.
std::vector<std::string> defaultDeck(int level) {
  if (level <= 8) return {};
  const bool night = NightCheck::isNight(level);
  const bool water = level > 16;
  std::vector<std::string> wanted;
  if (night) wanted.push_back("Mouse");
  wanted.push_back("Hamster");
  if (water) wanted.push_back("Raft");
  for (const char* c : {"Snake3", "Double", "Giraffe", "Foot", "Golden", "Ice", "Twins", "Hedgehog", "Silver",
                        "Frog", "Mushroom", "Bunny", "Monkey", "Duck"})
    wanted.emplace_back(c);
  const auto catalogue = CardCatalogue::getListCards();
  std::vector<std::string> deck;
  for (const std::string& name : wanted) {
    if (deck.size() == 8) break;
    for (std::size_t p = 0; p < catalogue.size(); ++p) {
      // Card p is unlocked once `card` reaches p + 1; only the progress cards come with levels.
      if (catalogue[p].name != name || static_cast<int>(p) >= std::min(level, CardCatalogue::FirstPricedCard))
        continue;
      if (unitTemplate(name) || economyUnitTemplate(name)) deck.push_back(name);
    }
  }
  return deck;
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
  // Six cards come with the game; the seventh and eighth need the bought slots.
  const int size = deck.empty() ? 8 : static_cast<int>(deck.size());
  SQLite::SetSlot(std::max(0, size - 6));
}
}  // namespace

void checkSavedGame() {
  const std::string file = SQLite::path();
  if (auto problem = SQLite::checkFile(file))
    throw std::runtime_error("cannot use the saved game " + file + " (" + *problem +
                             "); it was left as it is");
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
  return j.dump();
}

std::optional<std::string> validate(const SimOptions& o) {
  if (o.level < 1 || o.level > Spawn::MaxLevel) return "--level must be between 1 and 40";
  if (o.player != "idle" && o.player != "bot") return "--player must be idle or bot";
  if (!(o.maxSeconds > 0)) return "--max-seconds must be greater than 0";
  if (o.deck.size() > 8) return "--deck holds at most 8 cards";
  const auto catalogue = CardCatalogue::getListCards();
  for (const auto& name : o.deck) {
    bool known = false;
    for (const Card& c : catalogue) known |= c.name == name;
    if (!known) return "--deck: unknown card \"" + name + "\"";
  }
  return std::nullopt;
}

// Everything one battle needs, in the order it is made (and unmade in reverse): the trace file, the
// summary the listeners fill in, the world, the listeners themselves, the data folder, the scene and
// the bot.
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
  std::unique_ptr<Bot> bot;
  bool played = false;

  explicit State(const SimOptions& o) : options(o), trace(openTrace(o.trace)), world(o.seed) {
    s.level = o.level;
    s.seed = o.seed;
    restore.listener = BattleEvents::setListener([this](const BattleEvent& e) { listen(e); });
    restore.sink = engine::setLogSink([this](std::string_view line) {
      if (trace.is_open())
        write(BattleEvent{"log", world.timeExact(), {BattleEventField("text", std::string(line))}});
    });
    data = std::make_unique<LevelData>(o.level, o.deck, o.dataDir);
    content::registerScenes(world);
    world.openScene(content::battleSceneFor(o.level));
    if (o.player == "bot") bot = std::make_unique<Bot>(world);
  }

  static std::ofstream openTrace(const std::string& path) {
    std::ofstream f;
    if (path.empty()) return f;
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
  engine::World& world = st.world;
  SimSummary& s = st.s;
  while (s.result.empty() && world.timeExact() < st.options.maxSeconds) {
    if (st.bot) st.bot->act();
    world.advance(kFrame);
    // The win and the lose boards stop time; nothing more can happen without a press.
    if (world.timeScale() == 0 && s.result.empty()) break;
  }
  if (s.result.empty()) s.result = "timeout";
  s.gameSeconds = world.timeExact();
  s.fixedSteps = world.fixedSteps();
  if (auto* bottom = world.find("Bottom")) {
    if (auto* spawn = bottom->getComponent<Spawn>()) s.maxRound = spawn->maxRound;
  }
  return s;
}

SimSummary runSim(const SimOptions& o) { return Sim(o).play(); }

}  // namespace app
