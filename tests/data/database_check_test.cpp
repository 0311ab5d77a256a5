/*
 * Builds databases as plain byte vectors and hands them to checkGameDatabase, which answers
 * nullopt for one the game can use and otherwise a line saying what is wrong. Most inputs start
 * from the packaged database and are altered either by SQL run on a scratch copy or by editing the
 * bytes directly. The refusals share one parameterised test, driven by a table whose rows pair a
 * function that builds the bytes with a fragment the answer must contain.
 */
#include "data/database_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_support.h"

namespace {
using datatest::AppFolders;

class DatabaseCheck : public AppFolders {
 protected:
  // Reads the file again at each call and returns a fresh vector, so a case may resize or
  // overwrite its bytes without affecting another.
  std::vector<std::uint8_t> packaged() const {
    return engine::files::readBytes(datatest::packagedDatabase());
  }
  // The packaged database with `sql` run on it.
  std::vector<std::uint8_t> changed(const std::string& sql) {
    const std::string file = dir("changed.sqlite");
    // The copy is written before any SQL runs, so the packaged file itself is not altered for the
    // tests that follow.
    engine::files::writeBytes(file, packaged());
    datatest::exec(file, sql);
    return engine::files::readBytes(file);
  }
  // A database made from nothing but `sql`.
  std::vector<std::uint8_t> made(const std::string& sql) {
    // No file is written first, so exec has to create it. Nothing here clears it between calls
    // either, so one test should call this once.
    const std::string file = dir("made.sqlite");
    datatest::exec(file, sql);
    return engine::files::readBytes(file);
  }
};

TEST_F(DatabaseCheck, ThePackagedDatabasePasses) { EXPECT_EQ(checkGameDatabase(packaged()), std::nullopt); }

TEST_F(DatabaseCheck, AColumnAppendedAtTheEndStillPasses) {
  // Readers take columns by position, so later versions may only append.
  EXPECT_EQ(checkGameDatabase(changed("ALTER TABLE Player ADD COLUMN stars INTEGER NOT NULL DEFAULT 0")),
            std::nullopt);
}

// BadBytes and BadCase name each other: the fixture is parameterised by the case, and the case
// holds a function taking the fixture. This declaration breaks the circle.
struct BadCase;

// The builders in DatabaseCheck are protected and the lambdas in the case table are not members,
// so this class passes them on publicly.
class BadBytes : public DatabaseCheck, public ::testing::WithParamInterface<BadCase> {
 public:
  std::vector<std::uint8_t> packagedBytes() const { return packaged(); }
  std::vector<std::uint8_t> changedBytes(const std::string& sql) { return changed(sql); }
  std::vector<std::uint8_t> madeBytes(const std::string& sql) { return made(sql); }
};

struct BadCase {
  const char* name;
  // A plain function pointer, so the lambdas can capture nothing and get the running fixture as
  // their argument. The bytes are therefore built while the test runs, not when the table is
  // registered and no fixture exists yet.
  std::vector<std::uint8_t> (*bytes)(BadBytes&);
  const char* says;  // part of the problem line
};

TEST_P(BadBytes, AreRefusedWithTheReason) {
  const BadCase& c = GetParam();
  const auto problem = checkGameDatabase(c.bytes(*this));
  // Must stop the test here on failure, because the next line dereferences the optional.
  ASSERT_TRUE(problem.has_value());
  EXPECT_NE(problem->find(c.says), std::string::npos) << *problem;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadBytes,
    ::testing::Values(
        BadCase{"Empty", [](BadBytes&) { return std::vector<std::uint8_t>{}; }, "empty"},
        BadCase{"NotADatabase",
                [](BadBytes&) {
                  const std::string text = "{\"player\": {\"level\": 40}}";
                  return std::vector<std::uint8_t>(text.begin(), text.end());
                },
                "not an SQLite database"},
        BadCase{"TruncatedToHalf",
                [](BadBytes& f) {
                  auto b = f.packagedBytes();
                  // The first half still carries the file header, so these bytes begin like a real
                  // database.
                  b.resize(b.size() / 2);
                  return b;
                },
                ""},
        BadCase{"PagesOverwritten",
                [](BadBytes& f) {
                  // Length and first 4096 bytes stay as they were. Each later byte becomes the low
                  // eight bits of k * 31, which gives 0, 31, 62 and so on from k = 4096.
                  auto b = f.packagedBytes();
                  // Past the first page, where the tables' own pages are.
                  for (std::size_t k = 4096; k < b.size(); ++k) b[k] = static_cast<std::uint8_t>(k * 31);
                  return b;
                },
                ""},
        BadCase{"AnotherGamesDatabase",
                [](BadBytes& f) { return f.madeBytes("CREATE TABLE Scores (name TEXT, points INTEGER)"); },
                "a table the game does not make (Scores)"},
        // A trigger rides along with the game's own statements: this one empties the deck at the
        // next coin stored.
        BadCase{"ATrigger",
                [](BadBytes& f) {
                  return f.changedBytes(
                      "CREATE TRIGGER wipe AFTER UPDATE ON Player BEGIN DELETE FROM Card; END");
                },
                "a trigger the game does not make (wipe)"},
        BadCase{"AView",
                [](BadBytes& f) { return f.changedBytes("CREATE VIEW Rich AS SELECT * FROM Player"); },
                "a view the game does not make (Rich)"},
        BadCase{"AnIndexOfItsOwn",
                [](BadBytes& f) { return f.changedBytes("CREATE INDEX byName ON Card(name)"); },
                "an index the game does not make"},
        BadCase{"PaddedPastItsPages",
                [](BadBytes& f) {
                  auto b = f.packagedBytes();
                  // The header keeps its old page count, so the extra zero bytes make the file
                  // longer than the pages it declares.
                  b.resize(b.size() + 4096, 0);
                  return b;
                },
                "pages of"},
        BadCase{"CutShort",
                [](BadBytes& f) {
                  auto b = f.packagedBytes();
                  // Cuts less than one 4096-byte page, so the length is no longer a whole number
                  // of pages.
                  b.resize(b.size() - 1024);
                  return b;
                },
                "pages of"},
        BadCase{"LargerThanAnySave",
                [](BadBytes& f) {
                  auto b = f.packagedBytes();
                  // One byte past the limit. The length disagrees with the header's page count
                  // here too, yet the answer has to name the size.
                  b.resize(kCopyLimit + 1, 0);
                  return b;
                },
                "more than a saved game ever holds"},
        BadCase{"CardGoldAsText",
                [](BadBytes& f) { return f.changedBytes("UPDATE Card SET gold = 'abc' WHERE id = 2"); },
                "column 2 of Card row 2 (gold) is not an integer"},
        BadCase{"CardNameAsBytes",
                [](BadBytes& f) { return f.changedBytes("UPDATE Card SET name = x'41' WHERE id = 1"); },
                "column 1 of Card row 1 (name) is not text"},
        BadCase{"NoShopTable", [](BadBytes& f) { return f.changedBytes("DROP TABLE Shop"); },
                "no such table: Shop"},
        BadCase{"ColumnsInAnotherOrder",
                [](BadBytes& f) {
                  // All five columns are there, with name and gold swapped, so a count alone would
                  // not notice; the name found at position 1 gives it away.
                  return f.changedBytes(
                      "DROP TABLE Card; CREATE TABLE Card (id INTEGER PRIMARY KEY, gold INTEGER, name TEXT,"
                      " number INTEGER, delay INTEGER)");
                },
                "column 1 of Card is gold"},
        BadCase{"ACardColumnMissing",
                [](BadBytes& f) {
                  return f.changedBytes(
                      "DROP TABLE Card; CREATE TABLE Card (id INTEGER PRIMARY KEY, name TEXT, gold INTEGER)");
                },
                "Card has 3 columns, fewer than 5"},
        BadCase{"NoPlayer", [](BadBytes& f) { return f.changedBytes("DELETE FROM Player"); },
                "holds no player"},
        BadCase{"CoinsAsText", [](BadBytes& f) { return f.changedBytes("UPDATE Player SET coin = 'lots'"); },
                "(coin) is not an integer"},
        BadCase{"LevelBeyondAnInteger",
                [](BadBytes& f) { return f.changedBytes("UPDATE Player SET level = 9999999999"); },
                "(level) does not fit a 32-bit integer"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
