// Where the database file comes from: copied out of the package on Android's first use, laid out
// by the start-up on desktop. Neither ever replaces a file the player already has.
#include <gtest/gtest.h>

#include "data/sqlite.h"
#include "data_support.h"
#include "platform/log.h"

namespace {
using datatest::exec;
using datatest::rows;

class AndroidFirstRun : public datatest::AppFolders {
 protected:
  void SetUp() override {
    AppFolders::SetUp();
    engine::app::setPlatform(engine::app::RuntimePlatform::Android);
    // On Android the application data path is the package; the database ships under assets/.
    engine::app::setDataPath(dir("package"));
    packaged_ = dir("package") + "/assets/mydatabase.sqlite";
    engine::files::writeBytes(packaged_, engine::files::readBytes(datatest::packagedDatabase()));
    copy_ = engine::app::persistentDataPath() + "/mydatabase.sqlite";
  }
  std::string packaged_;
  std::string copy_;
};

TEST_F(AndroidFirstRun, CopiesThePackagedFileThenUsesTheCopy) {
  ASSERT_FALSE(engine::files::exists(copy_));
  EXPECT_EQ(SQLite::getPlayer().at(0).id, 1);
  ASSERT_TRUE(engine::files::exists(copy_));
  EXPECT_EQ(engine::files::readBytes(copy_), engine::files::readBytes(packaged_));

  SQLite::SetCoin(40);
  EXPECT_EQ(rows(copy_, "SELECT coin FROM Player"), std::vector<std::string>{"40"});
  EXPECT_EQ(rows(packaged_, "SELECT coin FROM Player"), std::vector<std::string>{"0"});
}

TEST_F(AndroidFirstRun, TheFirstOperationMayBeAWriter) {
  SQLite::upLevel(2, 2);
  EXPECT_EQ(rows(copy_, "SELECT level, card FROM Player"), std::vector<std::string>{"2|2"});
}

TEST_F(AndroidFirstRun, NeverCopiesAgainEvenWhenThePackageChanges) {
  SQLite::SetCoin(40);
  exec(packaged_, "UPDATE Player SET coin = 999, level = 30");
  EXPECT_EQ(SQLite::getPlayer().at(0).coin, 40);
  EXPECT_EQ(SQLite::getPlayer().at(0).level, 1);
}

TEST_F(AndroidFirstRun, AFailedPackageReadLeavesNoFileBehind) {
  engine::files::remove(packaged_);
  {
    engine::LogCapture log;
    EXPECT_THROW(SQLite::getPlayer(), SQLiteError);
    // Connect logs why, as is; the operation then fails on the file that is not there.
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines()[0].find(packaged_), std::string::npos) << log.lines()[0];
  }
  {
    engine::LogCapture log;
    SQLite::SetCoin(10);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[1].rfind("Add coin ERROR: ", 0), 0u) << log.lines()[1];
  }
  EXPECT_FALSE(engine::files::exists(copy_));

  // Once the package can be read, the next operation copies it as on a first run.
  engine::files::writeBytes(packaged_, engine::files::readBytes(datatest::packagedDatabase()));
  EXPECT_EQ(SQLite::getPlayer().at(0).id, 1);
  EXPECT_TRUE(engine::files::exists(copy_));
}

class DesktopDataFolder : public datatest::AppFolders {};

TEST_F(DesktopDataFolder, TheDatabaseIsUsedInPlace) {
  installPackagedDatabase();
  SQLite::SetCoin(15);
  EXPECT_EQ(rows(desktopDatabase(), "SELECT coin FROM Player"), std::vector<std::string>{"15"});
  EXPECT_FALSE(engine::files::exists(engine::app::persistentDataPath() + "/mydatabase.sqlite"));
}

TEST_F(DesktopDataFolder, StartUpLaysOutThePackagedDatabaseOnce) {
  ASSERT_FALSE(engine::files::exists(desktopDatabase()));
  ASSERT_TRUE(engine::app::layOutDataFolder());
  EXPECT_EQ(engine::files::readBytes(desktopDatabase()),
            engine::files::readBytes(datatest::packagedDatabase()));

  SQLite::SetCoin(70);
  SQLite::upLevel(4, 4);
  const auto progress = engine::files::readBytes(desktopDatabase());

  // A later start, or a rebuild that changed the packaged file, leaves the player's progress alone.
  engine::app::setPackagePath(dir("newer-package"));
  engine::files::writeBytes(datatest::packagedDatabase(), engine::files::readBytes(desktopDatabase()));
  exec(datatest::packagedDatabase(), "UPDATE Player SET coin = 5");
  EXPECT_TRUE(engine::app::layOutDataFolder());
  EXPECT_EQ(engine::files::readBytes(desktopDatabase()), progress);
  EXPECT_EQ(SQLite::getPlayer().at(0).coin, 70);
}

TEST_F(DesktopDataFolder, StartUpReportsAMissingPackage) {
  engine::app::setPackagePath(dir("no-package"));
  engine::LogCapture log;
  EXPECT_FALSE(engine::app::layOutDataFolder());
  EXPECT_FALSE(log.lines().empty());
  EXPECT_FALSE(engine::files::exists(desktopDatabase()));
}

}  // namespace
