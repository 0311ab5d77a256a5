// Coins are savings: each one collected is written to the progress database at once, and the coin
// counter shows the stored total. A database that refuses the write loses the coin, not the game.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>
#include <string>
#include <vector>

#include "battle/battle_events.h"
#include "battle/health.h"
#include "content/monsters.h"
#include "content/pickups.h"
#include "data/data_support.h"
#include "economy/coin.h"
#include "economy_support.h"
#include "platform/files.h"

using namespace econtest;

namespace {

constexpr int kStartCoins = 490;

class CoinCollectionTest : public datatest::AppFolders, public EconomyFixture {
 protected:
  void SetUp() override {
    AppFolders::SetUp();
    ASSERT_TRUE(engine::files::exists(datatest::packagedDatabase()))
        << "no packaged database at " << datatest::packagedDatabase() << " (build critter_database)";
    installPackagedDatabase();
    datatest::exec(desktopDatabase(), "UPDATE Player SET coin = " + std::to_string(kStartCoins));
    addCoinCounter();
    step();  // the counter reads the stored total when it is created
  }

  static int storedCoin() {
    const std::vector<std::string> r =
        datatest::rows(desktopDatabase(), "SELECT coin FROM Player WHERE id = 1");
    return r.size() == 1 ? std::stoi(r[0]) : -1;
  }

  // A coin lying still at `at`, already created.
  ObjectRef restingCoin(Vec2 at = kRestingSpot) {
    ObjectRef c = drop(coinTemplate(), at);
    step();
    return c;
  }

  // Touches the coin and lets it fly to the counter; true once it is gone.
  bool collect(const ObjectRef& c) {
    EXPECT_TRUE(touch(c));
    return stepUntil([&] { return !c; }, 1);
  }
};

TEST_F(CoinCollectionTest, EachCoinAddsTenToTheStoredTotalAtOnceAndTheLabelFollows) {
  EXPECT_EQ(coinText->text, std::to_string(kStartCoins)) << "the counter shows the stored total";
  BattleEventCapture events;
  std::vector<ObjectRef> coins;
  for (float x : {1.0f, 4.0f, 7.0f}) coins.push_back(restingCoin({x, kRestingSpot.y}));

  int expected = kStartCoins;
  for (std::size_t k = 0; k < coins.size(); ++k) {
    SCOPED_TRACE("coin " + std::to_string(k + 1));
    ASSERT_TRUE(collect(coins[k]));
    expected += 10;
    EXPECT_EQ(storedCoin(), expected) << "stored the moment it is collected";
    EXPECT_EQ(coinText->text, std::to_string(expected));
    EXPECT_EQ(PlayServices::state()._earnCoin, 10 * static_cast<int>(k + 1));
    EXPECT_EQ(logCount("Add coin: OK"), static_cast<int>(k + 1));
    const auto pickups = events.named("pickup");
    ASSERT_EQ(pickups.size(), k + 1);
    EXPECT_EQ(pickups.back().text("kind"), "coin");
    EXPECT_EQ(pickups.back().integer("amount"), 10);
    EXPECT_NEAR(pickups.back().t, now(), 1e-4);
  }
  for (std::size_t k = 1; k < coins.size(); ++k) EXPECT_FALSE(coins[k]);
  EXPECT_EQ(PlayServices::state()._earnGold, 0) << "coins are not gold";
}

// Savings at the top of the range stay there: a hand-edited or damaged total never wraps negative.
TEST_F(CoinCollectionTest, ATotalAtTheLimitSaturatesInsteadOfWrapping) {
  constexpr int kMax = std::numeric_limits<int>::max();
  for (const int start : {kMax - 5, kMax}) {
    SCOPED_TRACE(start);
    datatest::exec(desktopDatabase(), "UPDATE Player SET coin = " + std::to_string(start));
    ASSERT_TRUE(collect(restingCoin()));
    EXPECT_EQ(storedCoin(), kMax);
  }
}

TEST_F(CoinCollectionTest, UntouchedCoinFallingOntoTheCounterIsCollectedToo) {
  ObjectRef c = drop(coinTemplate(), {kCoinAt.x, kCoinAt.y + 1.5f});
  ASSERT_TRUE(stepUntil([&] { return !c; }, 2));
  EXPECT_EQ(storedCoin(), kStartCoins + 10);
  EXPECT_EQ(coinText->text, std::to_string(kStartCoins + 10));
}

TEST_F(CoinCollectionTest, CoinADyingMonsterLeavesIsStoredWhenCollected) {
  const MonsterTemplates set = makeMonsterTemplates(coinTemplate());
  GameObject* coin = nullptr;
  for (int i = 0; i < 60 && !coin; ++i) {
    ObjectRef m = spawnMonster(set.find("monster"), 2, 6);
    step();
    m->getComponent<Health>()->health = 0;
    step();
    world.forEachObject([&](GameObject& o) {
      if (!coin && o.getComponent<DropCoin>()) coin = &o;
    });
  }
  ASSERT_NE(coin, nullptr) << "one death in seven leaves a coin";
  EXPECT_NEAR(coin->position().x, 6, 0.1f);
  const ObjectRef c = coin->ref();
  step();  // it takes touches once it has been through a physics step
  ASSERT_TRUE(collect(c));
  EXPECT_EQ(storedCoin(), kStartCoins + 10);
  EXPECT_EQ(coinText->text, std::to_string(kStartCoins + 10));
}

TEST_F(CoinCollectionTest, CoinsLyingOnEachOtherCollectNothing) {
  // Coin pickups carry the counter's tag, so only the counter may count as the collector.
  ObjectRef a = restingCoin();
  ObjectRef b = restingCoin();
  stepFor(1);
  EXPECT_TRUE(a);
  EXPECT_TRUE(b);
  EXPECT_EQ(storedCoin(), kStartCoins);
  EXPECT_EQ(PlayServices::state()._earnCoin, 0);
  EXPECT_EQ(logCount("Add coin: OK"), 0);
}

TEST_F(CoinCollectionTest, GoldPickupOnTheCoinCounterPaysNothing) {
  ObjectRef g = drop(goldTemplate(), {kCoinAt.x, kCoinAt.y + 1.5f});
  stepFor(1.5f);
  EXPECT_TRUE(g);
  EXPECT_EQ(storedCoin(), kStartCoins);
  EXPECT_EQ(gold->currentGold, 0);
}

// The database can be read but refuses the new total: the failure is logged, the coin still goes,
// and the counter keeps showing what is stored.
enum class WriteFailure { LockedByAnotherWriter, UpdateRefused };

class CoinWriteFailureTest : public CoinCollectionTest, public ::testing::WithParamInterface<WriteFailure> {
 protected:
  void TearDown() override {
    if (writer_) {
      sqlite3_exec(writer_, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(writer_);
    }
    CoinCollectionTest::TearDown();
  }
  // Another connection in the middle of a write: readers go on, other writers are refused.
  void holdWriteLock() {
    ASSERT_EQ(sqlite3_open(desktopDatabase().c_str(), &writer_), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }

  sqlite3* writer_ = nullptr;
};

TEST_P(CoinWriteFailureTest, FailureIsLoggedAndTheCoinStillGoes) {
  std::string error;
  switch (GetParam()) {
    case WriteFailure::LockedByAnotherWriter:
      holdWriteLock();
      error = "database is locked";
      break;
    case WriteFailure::UpdateRefused:
      datatest::exec(desktopDatabase(),
                     "CREATE TRIGGER frozen BEFORE UPDATE OF coin ON Player "
                     "BEGIN SELECT RAISE(ABORT, 'coins are frozen'); END;");
      error = "coins are frozen";
      break;
  }
  ObjectRef c = restingCoin();
  ASSERT_TRUE(collect(c)) << "the pickup is destroyed regardless";
  EXPECT_EQ(logCount("Add coin ERROR: " + error), 1);
  EXPECT_EQ(logCount("Add coin: OK"), 0);
  EXPECT_EQ(storedCoin(), kStartCoins);
  EXPECT_EQ(coinText->text, std::to_string(kStartCoins)) << "the label shows what is stored";
  stepFor(1);
  EXPECT_EQ(logCount("Add coin ERROR: " + error), 1) << "one attempt per coin";
}

INSTANTIATE_TEST_SUITE_P(Failures, CoinWriteFailureTest,
                         ::testing::Values(WriteFailure::LockedByAnotherWriter, WriteFailure::UpdateRefused),
                         [](const ::testing::TestParamInfo<WriteFailure>& p) {
                           return p.param == WriteFailure::LockedByAnotherWriter ? "Locked" : "Refused";
                         });

TEST_F(CoinCollectionTest, UnreadableDatabaseKeepsTheCoinUntilTheTotalCanBeRead) {
  // Adding 10 to a total that cannot be read would overwrite the savings, so nothing is written: the
  // coin waits on the counter, and the failure is told once.
  const std::vector<std::uint8_t> damaged{'n', 'o', 't', ' ', 'a', ' ', 'd', 'b', '\n'};
  engine::files::writeBytes(desktopDatabase(), damaged);
  BattleEventCapture events;
  ObjectRef c = restingCoin();
  ASSERT_TRUE(touch(c));
  stepFor(2);
  ASSERT_TRUE(c);
  EXPECT_LE(engine::distance(c->position(), kCoinAt), kCollectorRadius);
  EXPECT_EQ(logCount("file is not a database"), 1);
  EXPECT_EQ(engine::files::readBytes(desktopDatabase()), damaged) << "nothing written";
  EXPECT_EQ(PlayServices::state()._earnCoin, 0);
  EXPECT_TRUE(events.named("pickup").empty());

  // Once the file is good again the waiting coin is counted, once.
  installPackagedDatabase();
  ASSERT_TRUE(stepUntil([&] { return !c; }, 0.1f));
  EXPECT_EQ(storedCoin(), 10);
  EXPECT_EQ(coinText->text, "10");
  EXPECT_EQ(PlayServices::state()._earnCoin, 10);
  EXPECT_EQ(events.named("pickup").size(), 1u);
}

}  // namespace
