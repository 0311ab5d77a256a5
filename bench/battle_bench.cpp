// Whole battles played headless by the reference bot (the cards a player has unlocked by that level),
// from the first step to the end of the battle: how many seconds of game time the runner gets
// through per second of real (wall-clock) time, "sim_s_per_real_s", and per second of the
// process's processor time, "sim_s_per_cpu_s" (what one core does when other work on the machine
// takes turns with it). The set-up (data folder, scene, bot) and the clean-up are left out.
//
// Which battle is the heaviest follows the game and the bot, so it is found rather than named: the
// first battle benchmark of a run plays every level once on seed 1 (untimed) and ranks them by the
// processor time they took. BM_HeaviestBattle is the first of that ranking; BM_HeavyBattle/rank:N
// the next ones; each says its level in the label. CRITTER_BENCH_LEVEL=N plays that level instead
// of the ranking's first. BM_EveryLevel plays each level once, for the whole table.
//
// The data folder is a scratch folder on a RAM disk when there is one (/dev/shm), so that the coin
// writes' disk flushes do not stand in for the simulation's cost; BM_HeaviestBattleOnDisk plays the
// heaviest on the ordinary temporary folder.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/sim.h"
#include "data/physics_layers.h"

// The game gives its physics layers before anything asks for one (data/physics_layers.h).
static const bool kLayersGiven = (definePhysicsLayers(), true);

namespace {

constexpr int kLevels = 40;
constexpr int kRanked = 3;  // heavy battles benchmarked one by one

double cpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A fresh empty folder for one battle's data, removed afterwards; empty path for the default.
struct ScratchFolder {
  std::string path;
  explicit ScratchFolder(bool inMemory) {
    if (!inMemory) return;
    std::error_code ec;
    if (!std::filesystem::is_directory("/dev/shm", ec)) return;
    std::string pattern = "/dev/shm/critter-bench-XXXXXX";
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

app::SimOptions optionsFor(int level, const std::string& dataDir) {
  app::SimOptions o;
  o.level = level;
  o.seed = 1;
  o.player = "bot";
  o.dataDir = dataDir;
  return o;
}

// The levels from the heaviest down, by the processor time one battle of each took.
const std::vector<int>& ranking() {
  static const std::vector<int> ranked = [] {
    std::vector<std::pair<double, int>> cost;
    for (int level = 1; level <= kLevels; ++level) {
      ScratchFolder folder(true);
      app::Sim sim(optionsFor(level, folder.path));
      const double t0 = cpuSeconds();
      sim.play();
      cost.push_back({cpuSeconds() - t0, level});
    }
    std::sort(cost.begin(), cost.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<int> levels;
    std::fprintf(stderr, "heaviest battles (seed 1, processor ms):");
    for (std::size_t i = 0; i < cost.size(); ++i) {
      levels.push_back(cost[i].second);
      if (i < 6) std::fprintf(stderr, " level %d %.0f;", cost[i].second, cost[i].first * 1000);
    }
    std::fprintf(stderr, "\n");
    return levels;
  }();
  return ranked;
}

int heavyLevel(int rank) {
  if (rank == 0)
    if (const char* forced = std::getenv("CRITTER_BENCH_LEVEL")) {
      const int level = std::atoi(forced);
      if (level >= 1 && level <= kLevels) return level;
    }
  return ranking()[static_cast<std::size_t>(rank)];
}

void playBattle(benchmark::State& state, int level, bool inMemory) {
  double simulated = 0, cpu = 0;
  std::int64_t steps = 0;
  app::SimSummary last;
  for (auto _ : state) {
    state.PauseTiming();
    auto folder = std::make_unique<ScratchFolder>(inMemory);
    auto sim = std::make_unique<app::Sim>(optionsFor(level, folder->path));
    state.ResumeTiming();
    const double t0 = cpuSeconds();
    last = sim->play();
    cpu += cpuSeconds() - t0;
    state.PauseTiming();
    sim.reset();
    folder.reset();
    state.ResumeTiming();
    simulated += last.gameSeconds;
    steps += last.fixedSteps;
  }
  state.counters["sim_s_per_real_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["sim_s_per_cpu_s"] = cpu > 0 ? simulated / cpu : 0;
  state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
  state.counters["game_s"] = last.gameSeconds;
  state.counters["monsters"] = last.spawned;
  state.counters["won"] = last.result == "win" ? 1 : 0;
  state.SetLabel("level " + std::to_string(level) + " " + last.result);
}

void BM_HeaviestBattle(benchmark::State& state) { playBattle(state, heavyLevel(0), true); }
BENCHMARK(BM_HeaviestBattle)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_HeavyBattle(benchmark::State& state) {
  playBattle(state, heavyLevel(static_cast<int>(state.range(0))), true);
}
BENCHMARK(BM_HeavyBattle)
    ->DenseRange(1, kRanked - 1)
    ->ArgName("rank")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_HeaviestBattleOnDisk(benchmark::State& state) { playBattle(state, heavyLevel(0), false); }
BENCHMARK(BM_HeaviestBattleOnDisk)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Every level once: compare the "Time" column (real time of one battle) or sim_s_per_cpu_s.
void BM_EveryLevel(benchmark::State& state) { playBattle(state, static_cast<int>(state.range(0)), true); }
BENCHMARK(BM_EveryLevel)
    ->DenseRange(1, kLevels)
    ->ArgName("level")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
