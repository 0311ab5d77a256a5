// The fixed step of a crowded field (150 moving bodies in five lanes over 45 static triggers), in
// the engine and in a bare Box2D world with the same bodies and shapes, moved the same way and
// brought up to date by Box2D's own zero-length step. Compare the two "steps_per_s" counters: their
// ratio is what the engine costs against Box2D doing the same overlaps. (The engine uses Box2D's
// broad phase and its overlap test for close calls, but keeps the pairs itself and tests a pair
// again only when one of its bodies moved, so it may well come out below 1.) BM_EngineOverBareBox2d
// measures both in turns within one run and reports that ratio itself ("engine_over_bare",
// wall-clock time), which is steadier on a busy machine than two separate runs.
//
// BM_Crowd/movers:N puts N movers on the same field (spread evenly over its 12 units of width,
// in the same five lanes), so the crowd grows denser with N; its "per_mover_step" counter is
// the time one mover costs in one step. A physics without a density term keeps that figure flat from
// 25 to 1,600 movers.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/bench_support.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace {

constexpr int kMovers = 150;
constexpr int kCells = 45;

// Walks left and wraps round, like the bare world's bodies.
class Walker : public engine::Component {
 public:
  int touches = 0;
  void fixedUpdate() override {
    auto& o = gameObject();
    if (o.position().x < -1) o.setPosition({o.position().x + 12, o.position().y});
  }
  void onTriggerEnter(engine::Collider&) override { ++touches; }
};

void buildField(engine::World& w, int movers = kMovers, float spacing = 0.4f) {
  for (int i = 0; i < kCells; ++i) {
    auto& cell =
        w.createObject("cell", nullptr, {static_cast<float>(i % 9), 4.0f - static_cast<float>(i / 9)});
    cell.addComponent<engine::BoxCollider>(engine::Vec2{1, 1}, true);
  }
  for (int i = 0; i < movers; ++i) {
    auto& m = w.createObject("mover", nullptr,
                             {static_cast<float>(i / 5) * spacing, 4.0f - static_cast<float>(i % 5)});
    m.addComponent<engine::BoxCollider>(engine::Vec2{0.6f, 0.8f});
    m.addComponent<engine::RigidBody>().velocity = {-0.5f - 0.01f * static_cast<float>(i % 7), 0};
    m.addComponent<Walker>();
  }
}

void BM_EngineStep(benchmark::State& state) {
  engine::World w(1);
  buildField(w);
  w.step();
  for (auto _ : state) w.step();
  state.counters["steps_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_BareBox2dStep(benchmark::State& state) {
  engine::bench::BareField field(kMovers, kCells);
  field.step();
  for (auto _ : state) {
    field.step();
    benchmark::DoNotOptimize(field.touching());
  }
  state.counters["steps_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareBox2dStep)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_EngineOverBareBox2d(benchmark::State& state) {
  engine::World w(1);
  buildField(w);
  w.step();
  engine::bench::BareField field(kMovers, kCells);
  field.step();
  using Clock = std::chrono::steady_clock;
  constexpr int kBurst = 50;
  Clock::duration engineTime{}, bareTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kBurst; ++i) w.step();
    const auto t1 = Clock::now();
    for (int i = 0; i < kBurst; ++i) {
      field.step();
      benchmark::DoNotOptimize(field.touching());
    }
    const auto t2 = Clock::now();
    engineTime += t1 - t0;
    bareTime += t2 - t1;
  }
  const double engineSeconds = std::chrono::duration<double>(engineTime).count();
  const double bareSeconds = std::chrono::duration<double>(bareTime).count();
  const double steps = static_cast<double>(state.iterations()) * kBurst;
  state.counters["engine_over_bare"] = bareSeconds > 0 ? engineSeconds / bareSeconds : 0;
  state.counters["engine_steps_per_s"] = engineSeconds > 0 ? steps / engineSeconds : 0;
  state.counters["bare_steps_per_s"] = bareSeconds > 0 ? steps / bareSeconds : 0;
}
BENCHMARK(BM_EngineOverBareBox2d)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Crowd(benchmark::State& state) {
  const int movers = static_cast<int>(state.range(0));
  engine::World w(1);
  // Five lanes of movers spread over the 12 units a walker covers before it wraps round.
  buildField(w, movers, 12.0f / static_cast<float>((movers + 4) / 5));
  w.step();
  for (auto _ : state) w.step();
  state.counters["per_mover_step"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * movers,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Crowd)
    ->Arg(25)
    ->Arg(100)
    ->Arg(400)
    ->Arg(1600)
    ->ArgNames({"movers"})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
