// Whole battles played headless by the reference bot (the cards a player has unlocked by that level),
// from the first step to the end of the battle: how many seconds of game time the runner gets
// through per second of real (wall-clock) time, "sim_s_per_real_s". The set-up (data folder, scene,
// bot) and the clean-up are left out of the timing.
//
// BM_HeaviestBattle is the battle that costs the most to play to its end: level 31 (seed 1, 45
// monsters), which the bot holds to its last rounds and loses. The ranking follows the game and the
// bot: BM_EveryLevel plays each level once to find the heaviest again. Its data folder is a scratch
// folder on a RAM disk when there is one (/dev/shm), so that the coin writes' disk flushes do not
// stand in for the simulation's cost; BM_HeaviestBattleOnDisk plays the same battle on the ordinary
// temporary folder.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/sim.h"

namespace {

constexpr int kHeaviestLevel = 31;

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

void playBattle(benchmark::State& state, int level, bool inMemory) {
  app::SimOptions o;
  o.level = level;
  o.seed = 1;
  o.player = "bot";
  double simulated = 0;
  std::int64_t steps = 0;
  app::SimSummary last;
  for (auto _ : state) {
    state.PauseTiming();
    auto folder = std::make_unique<ScratchFolder>(inMemory);
    o.dataDir = folder->path;
    auto sim = std::make_unique<app::Sim>(o);
    state.ResumeTiming();
    last = sim->play();
    state.PauseTiming();
    sim.reset();
    folder.reset();
    state.ResumeTiming();
    simulated += last.gameSeconds;
    steps += last.fixedSteps;
  }
  state.counters["sim_s_per_real_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
  state.counters["game_s"] = last.gameSeconds;
  state.counters["monsters"] = last.spawned;
  state.counters["won"] = last.result == "win" ? 1 : 0;
  state.SetLabel("level " + std::to_string(level) + " " + last.result);
}

void BM_HeaviestBattle(benchmark::State& state) { playBattle(state, kHeaviestLevel, true); }
BENCHMARK(BM_HeaviestBattle)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_HeaviestBattleOnDisk(benchmark::State& state) { playBattle(state, kHeaviestLevel, false); }
BENCHMARK(BM_HeaviestBattleOnDisk)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Every level once, for finding the heaviest: compare the "Time" column (real time of one battle).
void BM_EveryLevel(benchmark::State& state) { playBattle(state, static_cast<int>(state.range(0)), true); }
BENCHMARK(BM_EveryLevel)
    ->DenseRange(1, 40)
    ->ArgName("level")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
