// A whole level-40 battle played headless by the reference bot with a full deck: how many seconds of
// game time the runner gets through per second of real time ("sim_s_per_real_s").
#include <benchmark/benchmark.h>

#include "app/sim.h"

namespace {

void BM_Level40Battle(benchmark::State& state) {
  app::SimOptions o;
  o.level = 40;
  o.seed = 1;
  o.player = "bot";
  o.maxSeconds = 600;
  double simulated = 0;
  std::int64_t steps = 0;
  for (auto _ : state) {
    const app::SimSummary s = app::runSim(o);
    simulated += s.gameSeconds;
    steps += s.fixedSteps;
    benchmark::DoNotOptimize(s.spawned);
  }
  state.counters["sim_s_per_real_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Level40Battle)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
