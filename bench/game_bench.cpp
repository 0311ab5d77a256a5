// What the battle asks most often, one question at a time: a shooter's lane query against a crowded
// registry, and the database operations the battle and the menus run, in wall-clock time, beside the
// same operations done the old way (a new connection each).
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <stdlib.h>
#include <filesystem>
#include <string>

#include "battle/counting.h"
#include "battle/field.h"
#include "content/battlefield.h"
#include "content/monsters.h"
#include "data/physics_layers.h"
#include "data/sqlite.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/world.h"

// The game gives its physics layers before anything asks for one (data/physics_layers.h).
static const bool kLayersGiven = (definePhysicsLayers(), true);

namespace {

// Thirty monsters in each lane, walking in from the spawn zones; a shooter's sprite in lane 2.
struct CrowdedLanes {
  engine::World world{1};
  Battlefield field = buildBattlefield(world);
  engine::Sprite* shooter = nullptr;
  CrowdedLanes() {
    for (int lane = 0; lane < field::kLanes; ++lane)
      for (int i = 0; i < 30; ++i) {
        engine::GameObject& zone = *field.spawnZones[static_cast<std::size_t>(lane)];
        engine::GameObject& m =
            world.instantiate(monsterTemplate(i % 3 ? "monster" : "monster2"),
                              {1.5f + 0.3f * static_cast<float>(i), field::laneY(lane)}, 0, &zone);
        if (auto* s = m.getComponent<engine::Sprite>()) s->sortingOrder = field::monsterOrder(lane);
      }
    engine::GameObject& unit = world.createObject("unit", nullptr, field::cellCenter(20));
    shooter = &unit.addComponent<engine::Sprite>("Monkey", field::unitOrder(2));
    world.step();  // the registry lists them
  }
};

void BM_LaneQuery(benchmark::State& state) {
  CrowdedLanes lanes;
  const Counting& registry = *lanes.field.counting;
  const bool armour = state.range(0) != 0;
  for (auto _ : state) benchmark::DoNotOptimize(registry.hitting(*lanes.shooter, armour));
  state.counters["queries_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LaneQuery)->Arg(0)->Arg(1)->ArgNames({"armour"});

void BM_ThreeLaneQuery(benchmark::State& state) {
  CrowdedLanes lanes;
  const Counting& registry = *lanes.field.counting;
  for (auto _ : state) benchmark::DoNotOptimize(registry.threeLandHitting(*lanes.shooter));
  state.counters["queries_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThreeLaneQuery);

// A scratch data folder with the packaged database, for as long as the benchmark runs.
struct ScratchDatabase {
  std::string path;
  engine::LogCapture quiet;  // the writers' "OK" lines
  ScratchDatabase() {
    std::string pattern = (std::filesystem::temp_directory_path() / "critter-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
    engine::app::setDataPath(path);
    engine::app::layOutDataFolder();
  }
  ~ScratchDatabase() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// What each operation cost when every one opened the file anew, read the schema and closed again,
// on a file with a rollback journal and full syncing: the baseline the kept connection is measured
// against, in the same run.
struct PerOperationOpen {
  std::string file;
  explicit PerOperationOpen(const std::string& folder) : file(folder + "/baseline.sqlite") {
    std::filesystem::copy_file(engine::app::packagePath() + "/mydatabase.sqlite", file);
    run("PRAGMA journal_mode=DELETE");
  }
  void run(const char* sql, int value = 0) const {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (sqlite3_bind_parameter_count(stmt) > 0) sqlite3_bind_int(stmt, 1, value);
    while (sqlite3_step(stmt) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
  }
};

void rate(benchmark::State& state) {
  state.counters["ops_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ReadPlayer(benchmark::State& state) {
  ScratchDatabase db;
  for (auto _ : state) benchmark::DoNotOptimize(SQLite::getPlayer());
  rate(state);
}
BENCHMARK(BM_ReadPlayer)->UseRealTime();

void BM_ReadPlayerOpeningEachTime(benchmark::State& state) {
  ScratchDatabase db;
  PerOperationOpen baseline(db.path);
  for (auto _ : state) baseline.run("SELECT * FROM Player");
  rate(state);
}
BENCHMARK(BM_ReadPlayerOpeningEachTime)->UseRealTime();

void BM_ReadDeck(benchmark::State& state) {
  ScratchDatabase db;
  for (auto _ : state) benchmark::DoNotOptimize(SQLite::getCard());
  rate(state);
}
BENCHMARK(BM_ReadDeck)->UseRealTime();

// A coin picked up: the total written at once.
void BM_StoreCoins(benchmark::State& state) {
  ScratchDatabase db;
  int coins = 0;
  for (auto _ : state) SQLite::SetCoin(coins += 10);
  rate(state);
}
BENCHMARK(BM_StoreCoins)->UseRealTime();

void BM_StoreCoinsOpeningEachTime(benchmark::State& state) {
  ScratchDatabase db;
  PerOperationOpen baseline(db.path);
  int coins = 0;
  for (auto _ : state) baseline.run("UPDATE Player SET coin = ?1 WHERE id = 1", coins += 10);
  rate(state);
}
BENCHMARK(BM_StoreCoinsOpeningEachTime)->UseRealTime();

}  // namespace
