// The saved game's own checks: the whole check before a game starts on a file, the quick check that
// keeps a damaged file from ever being written, and the kept connection that follows the file on disk.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "data/sqlite.h"
#include "data_support.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {
using datatest::exec;
using datatest::rows;

class SaveCheck : public datatest::AppFolders {
 protected:
  void SetUp() override {
    AppFolders::SetUp();
    installPackagedDatabase();
    file_ = desktopDatabase();
  }
  void TearDown() override {
    SQLite::setWriteFailureListener({});
    AppFolders::TearDown();
  }

  // Breaks the header of the Shop table's page (the fourth) so that an integrity check fails while
  // the Player table still reads.
  void breakShopPage() {
    SQLite::release();
    auto bytes = engine::files::readBytes(file_);
    ASSERT_GE(bytes.size(), 4u * 4096u);
    bytes[3 * 4096] = 0x07;
    engine::files::writeBytes(file_, bytes);
  }

  std::string file_;
};

struct FileFault {
  const char* name;
  std::function<void(const std::string&)> arrange;
  const char* mentions;  // the problem must say this
};

const FileFault kFaults[] = {
    {"missing", [](const std::string& f) { engine::files::remove(f); }, "unable to open"},
    {"not a database", [](const std::string& f) { engine::files::writeText(f, "hello, not sqlite"); },
     "not a database"},
    {"no Card table", [](const std::string& f) { exec(f, "DROP TABLE Card"); }, "no such table: Card"},
    {"a Shop table of two columns",
     [](const std::string& f) { exec(f, "DROP TABLE Shop; CREATE TABLE Shop (id INTEGER, name TEXT)"); },
     "Shop has 2 columns"},
    {"no player", [](const std::string& f) { exec(f, "DELETE FROM Player"); }, "no player"},
    {"coins that are not a number", [](const std::string& f) { exec(f, "UPDATE Player SET coin = 'lots'"); },
     "column 5 of Player"},
    {"a level past 32 bits", [](const std::string& f) { exec(f, "UPDATE Player SET level = 4294967296"); },
     "32-bit"},
};

TEST_F(SaveCheck, TheWholeCheckNamesWhatIsWrongAndChangesNothing) {
  EXPECT_EQ(SQLite::checkFile(file_), std::nullopt) << "the packaged file is a good save";
  for (const FileFault& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    installPackagedDatabase();
    fault.arrange(file_);
    const bool present = engine::files::exists(file_);
    const auto before = present ? engine::files::readBytes(file_) : std::vector<std::uint8_t>{};
    const auto problem = SQLite::checkFile(file_);
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find(fault.mentions), std::string::npos) << *problem;
    EXPECT_EQ(engine::files::exists(file_), present);
    if (present) {
      EXPECT_EQ(engine::files::readBytes(file_), before);
    }
  }
}

TEST_F(SaveCheck, TheWholeCheckFindsABrokenPageThatTheReadersWouldNotNotice) {
  breakShopPage();
  EXPECT_EQ(SQLite::getPlayer().at(0).level, 1) << "the progress row still reads";
  const auto problem = SQLite::checkFile(file_);
  ASSERT_TRUE(problem.has_value());
  EXPECT_NE(problem->find("integrity"), std::string::npos) << *problem;
}

TEST_F(SaveCheck, ADamagedFileIsReadButNeverWritten) {
  breakShopPage();
  const auto before = engine::files::readBytes(file_);
  int told = 0;
  SQLite::setWriteFailureListener([&](int) { ++told; });
  const int failedBefore = SQLite::failedWrites();
  engine::LogCapture log;
  SQLite::SetCoin(500);
  SQLite::upLevel(9, 9);
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].rfind("Add coin ERROR: ", 0), 0u) << log.lines()[0];
  EXPECT_NE(log.lines()[0].find(file_), std::string::npos) << "names the file";
  EXPECT_NE(log.lines()[0].find("damaged"), std::string::npos);
  EXPECT_EQ(SQLite::failedWrites() - failedBefore, 2);
  EXPECT_EQ(told, 2);
  EXPECT_EQ(engine::files::readBytes(file_), before);
  EXPECT_EQ(SQLite::getPlayer().at(0).coin, 0);
}

TEST_F(SaveCheck, AFileRenamedOverTheSaveIsSeenByTheNextOperation) {
  SQLite::SetCoin(70);
  EXPECT_EQ(SQLite::getPlayer().at(0).coin, 70);
  // What the cloud restore does: a whole new file renamed into place.
  const std::string other = dir("other.sqlite");
  engine::files::writeBytes(other, engine::files::readBytes(datatest::packagedDatabase()));
  exec(other, "UPDATE Player SET coin = 333, level = 12");
  SQLite::release();  // whoever replaces the file lets go of it first
  std::filesystem::rename(other, file_);
  EXPECT_EQ(SQLite::getPlayer().at(0).coin, 333);
  SQLite::SetCoin(343);
  EXPECT_EQ(rows(file_, "SELECT coin, level FROM Player"), std::vector<std::string>{"343|12"});
}

TEST_F(SaveCheck, AReplacementTheConnectionWasNotToldAboutIsSeenToo) {
  SQLite::SetCoin(70);
  engine::files::writeBytes(file_, engine::files::readBytes(datatest::packagedDatabase()));
  EXPECT_EQ(SQLite::getPlayer().at(0).coin, 0) << "the new file, not what the old connection remembers";
  SQLite::SetCoin(10);
  EXPECT_EQ(rows(file_, "SELECT coin FROM Player"), std::vector<std::string>{"10"});
}

TEST_F(SaveCheck, AfterACheckpointTheFileAloneHoldsTheLatestWrites) {
  SQLite::SetCoin(1234);
  SQLite::upLevel(5, 6);
  SQLite::checkpoint();
  // The bytes as an upload would take them, without the log beside them.
  const std::string copy = dir("copy/mydatabase.sqlite");
  engine::files::writeBytes(copy, engine::files::readBytes(file_));
  EXPECT_EQ(rows(copy, "SELECT level, card, coin FROM Player"), std::vector<std::string>{"5|6|1234"});
}

TEST_F(SaveCheck, AFolderThatStartsWithTwoSlashesOpens) {
  engine::app::setDataPath("/" + dir("slashes"));  // "//tmp/..." is the same folder to the system
  installPackagedDatabase();
  engine::LogCapture log;
  SQLite::SetCoin(25);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Add coin: OK"});
  EXPECT_EQ(SQLite::getPlayer().at(0).coin, 25);
}

}  // namespace
