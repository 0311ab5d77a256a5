// Two writers on one save, as two processes would be if the data folder's lock were not there: each
// with its own connection (its own services context). Coins are added in the file, so no
// interleaving loses any, and a writer meeting the other's lock waits for it instead of failing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <thread>

#include "data/data_support.h"
#include "data/sqlite.h"

namespace {
using datatest::TempDir;

class TwoWriters : public ::testing::Test {
 protected:
  void SetUp() override {
    save_ = (temp_.path() / "StreamingAssets" / "mydatabase.sqlite").string();
    engine::files::writeBytes(save_, engine::files::readBytes(datatest::packagedDatabase()));
    for (engine::Context* c : {&first_, &second_}) {
      engine::ContextScope in(*c);
      engine::app::setDataPath(temp_.path().string());
    }
  }
  template <class F>
  void as(engine::Context& c, F&& f) {
    engine::ContextScope in(c);
    f();
  }
  int storedCoins() const { return std::stoi(datatest::rows(save_, "SELECT coin FROM Player").at(0)); }

  TempDir temp_;
  std::string save_;
  engine::Context first_, second_;
};

TEST_F(TwoWriters, CoinsAddedInTurnAreAllKept) {
  // Each reads the total first, as a coin pickup does, and then adds: the old way, writing back the
  // total read plus ten, lost every other coin here.
  for (int k = 0; k < 20; ++k) {
    as(first_, [] { SQLite::getPlayer(); });
    as(second_, [] {
      SQLite::getPlayer();
      SQLite::AddCoin(10);
    });
    as(first_, [] { SQLite::AddCoin(10); });
  }
  EXPECT_EQ(storedCoins(), 400);
  as(first_, [] { EXPECT_EQ(SQLite::failedWrites(), 0); });
  as(second_, [] { EXPECT_EQ(SQLite::failedWrites(), 0); });
}

TEST_F(TwoWriters, SpendingTakesFromWhatTheOtherAdded) {
  as(first_, [] { SQLite::AddCoin(1500); });
  as(second_, [] { SQLite::AddCoin(-500); });
  as(first_, [] { SQLite::AddCoin(10); });
  EXPECT_EQ(storedCoins(), 1010);
}

TEST_F(TwoWriters, TheSumStopsAtTheEndsOfAnInteger) {
  datatest::exec(save_, "UPDATE Player SET coin = 2147483640");
  as(first_, [] { SQLite::AddCoin(10); });
  EXPECT_EQ(storedCoins(), 2147483647);
}

TEST_F(TwoWriters, AWriterWaitsForTheOthersLockInsteadOfFailing) {
  as(first_, [] { SQLite::getPlayer(); });  // the file is in its write-ahead mode from here on
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(save_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE Player SET coin = coin + 5", nullptr, nullptr, nullptr),
      SQLITE_OK);
  std::thread release([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  as(first_, [] { SQLite::AddCoin(10); });
  release.join();
  sqlite3_close(other);
  as(first_, [] { EXPECT_EQ(SQLite::failedWrites(), 0); });
  EXPECT_EQ(storedCoins(), 15);
}

}  // namespace
