// One offscreen frame of a crowded battle picture (45 cells, the night, 40 units, 100 monsters of
// which some flash from a hit and some are cold, 60 shots, six gold bags flying to the counter,
// three clouds, rain and a card bar with captions) through SDL's software renderer.
// "frames_per_s" against the 120 the window aims at says how much room drawing leaves; the software
// renderer is the slowest path we have. "within_4ms" is 1 when a 1280 x 720 frame takes at most the
// 4 ms we allow drawing.
//
// BM_SceneFrame draws the game's own screens as the window shows them, at 1280 x 720 on a player who
// has reached level 6: Home, the level screen, the settings, the battle's preview, and a battle of
// level 6 a minute in, played by the bot. A menu should cost no more to draw than a battle.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/bot.h"
#include "app/sim.h"
#include "content/scenes.h"
#include "data/level_facts.h"
#include "data/physics_layers.h"
#include "platform/context.h"
#include "platform/log.h"
#include "platform/sdl/backend.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace {

constexpr const char* kUnits[] = {"Monkey", "Hamster", "Frog", "Owl", "Giraffe", "Wall", "Bear", "Duck"};
constexpr const char* kMonsters[] = {"monster", "monster2", "horse", "fast",
                                     "witch",   "tank",     "fly",   "runner"};

void buildCrowd(engine::World& w) {
  w.camera().center = {4.8f, 2.6f};
  w.camera().halfHeight = 4;
  for (int p = 0; p < 45; ++p) {
    auto& cell =
        w.createObject("cell", nullptr, {static_cast<float>(p % 9), 4.0f - static_cast<float>(p / 9)});
    cell.addComponent<engine::Sprite>("ground", 0, engine::Vec2{1, 1});
  }
  auto& night = w.createObject("night", nullptr, {4.8f, 2.6f});
  night.addComponent<engine::Sprite>("night", 8, engine::Vec2{16, 9}).color = {0.05f, 0.05f, 0.2f, 0.45f};
  for (int i = 0; i < 40; ++i) {
    auto& u = w.createObject("unit", nullptr, {static_cast<float>(i % 8), 4.0f - static_cast<float>(i % 5)});
    u.addComponent<engine::Sprite>(kUnits[i % 8], 10 + 10 * (i % 5), engine::Vec2{0.8f, 0.8f});
  }
  for (int i = 0; i < 100; ++i) {
    auto& m = w.createObject("monster", nullptr,
                             {2 + 0.08f * static_cast<float>(i), 4.0f - static_cast<float>(i % 5)});
    auto& sprite =
        m.addComponent<engine::Sprite>(kMonsters[i % 8], 15 + 10 * (i % 5), engine::Vec2{0.9f, 0.9f});
    m.setLocalRotation(static_cast<float>(i % 3) * 10 - 10);
    // A battle under way: some monsters just hit (flashing), some cold (tinted inside their rim).
    if (i % 4 == 0) sprite.hitAt = 0;
    if (i % 5 == 1) sprite.color = {0, 0.7f, 1, 1};
  }
  for (int i = 0; i < 60; ++i) {
    auto& s =
        w.createObject("shot", nullptr, {0.15f * static_cast<float>(i), 4.0f - static_cast<float>(i % 5)});
    s.addComponent<engine::Sprite>("Monkey_ball", 60, engine::Vec2{0.4f, 0.4f});
  }
  // Gold on its way to the counter, drawn along arcs.
  for (int k = 0; k < 6; ++k) {
    const engine::Vec2 from{1.0f + static_cast<float>(k), 3.0f - 0.4f * static_cast<float>(k)};
    auto& bag = w.createObject("gold", nullptr, from);
    bag.addComponent<engine::Sprite>("gold", 70, engine::Vec2{0.7f, 0.7f}).flight = {
        true, from, {-1.5f, 5.7f}, 0};
  }
  for (int k = 0; k < 3; ++k) {
    auto& cloud =
        w.createObject("cloud", nullptr, {2.0f + 2.5f * static_cast<float>(k), 1.0f + static_cast<float>(k)});
    cloud.addComponent<engine::Sprite>("weather_cloud", 62, engine::Vec2{3.2f, 2.2f}).color = {1, 1, 1, 0.8f};
  }
  auto& rain = w.createObject("rain", nullptr, {4.8f, 2.6f});
  rain.addComponent<engine::Sprite>("weather_rain", 64, engine::Vec2{16, 9});
  for (int k = 0; k < 8; ++k) {
    auto& card = w.createObject("card", nullptr, {300 + 150 * static_cast<float>(k), 1000});
    card.addComponent<engine::UiRect>(engine::Vec2{120, 150});
    card.addComponent<engine::Image>(kUnits[k]);
    card.addComponent<engine::Button>();
    card.addComponent<engine::Text>(std::to_string(25 * (k + 1)), 32);
  }
}

void BM_OffscreenFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = width * 9 / 16;
  engine::World w(1);
  buildCrowd(w);
  engine::sdl::OffscreenCanvas canvas(width, height);
  canvas.draw(w);  // the first frame renders every picture and caption into the caches
  for (auto _ : state) canvas.draw(w);
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  if (width == 1280) {
    // Wall time per frame, measured around the same loop once more.
    const auto start = std::chrono::steady_clock::now();
    constexpr int kFrames = 100;
    for (int i = 0; i < kFrames; ++i) canvas.draw(w);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kFrames;
    state.counters["frame_ms"] = ms;
    state.counters["within_4ms"] = ms <= 4.0 ? 1 : 0;
  }
}
BENCHMARK(BM_OffscreenFrame)->Arg(640)->Arg(1280)->Arg(1920)->Unit(benchmark::kMillisecond);

struct SceneCase {
  const char* scene;
  double seconds;  // game seconds before the frame is drawn
  bool bot;
};
constexpr int kSceneLevel = 6;
constexpr SceneCase kScenes[] = {
    {"Home", 1, false}, {"Level", 1, false}, {"Settings", 1, false}, {"Preview", 1, false}, {"", 60, true}};

void BM_SceneFrame(benchmark::State& state) {
  const SceneCase& c = kScenes[state.range(0)];
  const std::string scene = *c.scene ? c.scene : std::string(levels::nearest(kSceneLevel).scene);
  state.SetLabel(*c.scene ? scene : scene + " battle");
  engine::ScopedContext services;
  const engine::LogSink quiet = engine::setLogSink([](std::string_view) {});
  definePhysicsLayers();
  app::LevelData data(kSceneLevel, {});
  engine::World w(1);
  content::registerScenes(w);
  w.openScene(scene);
  std::unique_ptr<app::Bot> bot;
  if (c.bot) bot = std::make_unique<app::Bot>(w, kSceneLevel);
  for (int i = 0; i < static_cast<int>(c.seconds / 0.02); ++i) {
    if (bot) bot->act();
    w.advance(0.02);
  }
  engine::sdl::OffscreenCanvas canvas(1280, 720);
  canvas.draw(w);  // the first frame renders every picture and caption into the caches
  for (auto _ : state) canvas.draw(w);
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  engine::setLogSink(quiet);
}
BENCHMARK(BM_SceneFrame)->DenseRange(0, 4)->ArgName("scene")->Unit(benchmark::kMillisecond);

}  // namespace
