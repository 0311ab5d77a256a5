#pragma once
// Shared pieces of the services tests: a fresh services context (so the counters, the player record
// and the database connection start empty), app folders in a temporary directory, a progress
// database holding one Player row, and the fake game services and toast installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/data_support.h"
#include "platform/app.h"
#include "platform/context.h"
#include "platform/facilities/game_services.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/toast.h"
#include "services/gpgs_ids.h"
#include "services/play_services.h"

namespace servicestest {
namespace fs = std::filesystem;
using Op = engine::FakeGameServices::Op;

using datatest::exec;
using datatest::TempDir;

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::app::setPlatform(engine::app::RuntimePlatform::Desktop);
    engine::app::setDataPath((temp_.path() / "data").string());
    engine::app::setPersistentDataPath((temp_.path() / "persistent").string());
    engine::setGameServices(services_);
    engine::setToast(toast_);
  }

  // Where the game reads the database on the platform the test pretends to run on.
  static std::string databasePath() {
    return engine::app::isAndroid() ? engine::app::persistentDataPath() + "/mydatabase.sqlite"
                                    : engine::app::dataPath() + "/StreamingAssets/mydatabase.sqlite";
  }
  // A database whose one progress row has these values.
  static void writePlayer(int currentLevel, int level = 40, int card = 40) {
    const std::string path = databasePath();
    std::error_code ec;
    fs::remove(path, ec);
    exec(path,
         "CREATE TABLE Player (id INTEGER PRIMARY KEY, level INTEGER NOT NULL, card INTEGER NOT NULL,"
         " currentLevel INTEGER NOT NULL, slot INTEGER NOT NULL, coin INTEGER NOT NULL);"
         "INSERT INTO Player VALUES (1, " +
             std::to_string(level) + ", " + std::to_string(card) + ", " + std::to_string(currentLevel) +
             ", 0, 0);");
  }

  // Lets the services answer until nothing is left to answer (bounded, for retry loops).
  static void settle(int pumps = 10) {
    for (int i = 0; i < pumps && engine::gameServices().pendingCompletions() > 0; ++i)
      engine::pumpGameServices();
  }

  TempDir temp_;
  // Before the rest, so that it is current for everything below and goes after it (closing the
  // database while its folder is still there).
  engine::ScopedContext context_;
  std::shared_ptr<engine::FakeGameServices> services_ = std::make_shared<engine::FakeGameServices>();
  std::shared_ptr<engine::FakeToast> toast_ = std::make_shared<engine::FakeToast>();
  engine::LogCapture log_;
};

}  // namespace servicestest
