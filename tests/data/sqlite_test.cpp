/*
 * Runs the SQLite readers and writers against a real database file laid out again for each test,
 * then checks the returned rows, the file, the log or the raised error. Tests prepare and inspect
 * the file through the exec and rows helpers, so a write can be checked without trusting the
 * readers. Readers raise SQLiteError and log nothing, while writers catch a failure and log one
 * line, except that buyItem starts with a lookup that raises. The reader and writer tables are
 * crossed with ways to spoil the file, which is installed again before each pairing because the
 * last one ruined it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/card_catalogue.h"
#include "data/sqlite.h"
#include "data_support.h"
#include "platform/log.h"

namespace {
using datatest::exec;
using datatest::rows;

// Gives each test the packaged database in the application folders. The base SetUp has to run
// before the install, and file_ keeps the path as it was then, so a test that moves the data
// folder later cannot use file_.
class Database : public datatest::AppFolders {
 protected:
  void SetUp() override {
    AppFolders::SetUp();
    installPackagedDatabase();
    file_ = desktopDatabase();
  }
  // Reads the table without getShop and in id order, so expected rows do not depend on insertion
  // order. Each row is one string with its columns joined by "|", such as "1|Mole|1".
  std::vector<std::string> shopRows() const {
    return rows(file_, "SELECT id, name, buying FROM Shop ORDER BY id");
  }

  std::string file_;
};

// --- Readers -------------------------------------------------------------------------------------

TEST_F(Database, ANewPlayerStartsAtLevelOneWithTheFirstCardsInTheDeck) {
  const std::vector<Player> players = SQLite::getPlayer();
  ASSERT_EQ(players.size(), 1u);
  const Player& p = players[0];
  EXPECT_EQ(p.id, 1);
  EXPECT_EQ(p.level, 1);
  EXPECT_EQ(p.currentLevel, 1);
  EXPECT_EQ(p.card, 1);
  EXPECT_EQ(p.slot, 0);
  EXPECT_GE(p.coin, 0);

  // The first levels skip the deck screen, so deck row r must already be catalogue card r.
  const std::vector<Card> deck = SQLite::getCard();
  const std::vector<Card> catalogue = CardCatalogue::getListCards();
  ASSERT_EQ(deck.size(), 8u);
  // Rows count from 0 here while deck ids count from 1, so the catalogue copy is given id r + 1
  // before the whole cards are compared: deck[0] must carry id 1.
  for (std::size_t r = 0; r < deck.size(); ++r) {
    Card expected = catalogue[r];
    expected.id = static_cast<int>(r) + 1;
    EXPECT_EQ(deck[r], expected) << "deck row " << r + 1;
  }

  EXPECT_TRUE(SQLite::getShop().empty());
}

TEST_F(Database, ReadersMapColumnsByPosition) {
  // The player values all differ, so two swapped columns cannot pass unnoticed. The flag 7 checks
  // that a nonzero buying value reads as true, not just 1.
  exec(file_,
       "UPDATE Player SET level = 11, card = 12, currentLevel = 13, slot = 2, coin = 1234 WHERE id = 1;"
       "INSERT INTO Shop VALUES (1, 'Mole', 1), (2, 'Slot 1', 0), (3, 'Banana', 7);");
  const Player p = SQLite::getPlayer().at(0);
  EXPECT_EQ(p.level, 11);
  EXPECT_EQ(p.card, 12);
  EXPECT_EQ(p.currentLevel, 13);
  EXPECT_EQ(p.slot, 2);
  EXPECT_EQ(p.coin, 1234);
  EXPECT_EQ(SQLite::getShop(),
            (std::vector<Shop>{Shop(1, "Mole", true), Shop(2, "Slot 1", false), Shop(3, "Banana", true)}));
}

TEST_F(Database, ReadersTakeColumnsByPositionWhateverTheirNames) {
  // Same positions, other names: each name here belongs to another position, so a reader that picked
  // its columns by name would read the wrong values or fail.
  exec(file_,
       "DROP TABLE Player; DROP TABLE Card; DROP TABLE Shop;"
       "CREATE TABLE Player (coin, slot, level, card, currentLevel, id);"
       "CREATE TABLE Card (gold, delay, id, name, number);"
       "CREATE TABLE Shop (name, buying, id);"
       "INSERT INTO Player VALUES (1, 11, 12, 13, 2, 1234);"
       "INSERT INTO Card VALUES (4, 'Owl', 250, 13, 6);"
       "INSERT INTO Shop VALUES (5, 'Mole', 0);");
  // The first column is named coin but holds 1 and must be read as the id, while the last is named
  // id and holds the 1234 coins.
  const std::vector<Player> players = SQLite::getPlayer();
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(players[0].id, 1);
  EXPECT_EQ(players[0].level, 11);
  EXPECT_EQ(players[0].card, 12);
  EXPECT_EQ(players[0].currentLevel, 13);
  EXPECT_EQ(players[0].slot, 2);
  EXPECT_EQ(players[0].coin, 1234);
  Card owl("Owl", 250, 13, 6);
  owl.id = 4;
  EXPECT_EQ(SQLite::getCard(), std::vector<Card>{owl});
  EXPECT_EQ(SQLite::getShop(), std::vector<Shop>{Shop(5, "Mole", false)});
}

// A way to spoil an installed database, with the text that names it in a failure trace.
struct BadFile {
  const char* what;
  // Prepares the file at the given path; may leave no file at all.
  std::function<void(const std::string&)> arrange;
};

const BadFile kMissingFile{"missing file", [](const std::string& f) { engine::files::remove(f); }};
// All three tables go at once, so the same file makes any reader or writer in the case tables
// fail.
const BadFile kMissingTables{"missing table", [](const std::string& f) {
                               exec(f, "DROP TABLE Player; DROP TABLE Card; DROP TABLE Shop;");
                             }};
const BadFile kNotADatabase{"not a database",
                            [](const std::string& f) { engine::files::writeText(f, "this is not sqlite"); }};
// Root ignores file permissions, so the file is made read-only the way SQLite itself honours for
// everyone: a file format write version it does not know (header byte 18) opens for reading only.
const BadFile kReadOnly{"read-only file", [](const std::string& f) {
                          auto bytes = engine::files::readBytes(f);
                          bytes.at(18) = 3;
                          engine::files::writeBytes(f, bytes);
                        }};

struct ReaderCase {
  const char* name;
  std::function<void()> read;
};
const ReaderCase kReaders[] = {
    {"getPlayer", [] { SQLite::getPlayer(); }},
    {"getCard", [] { SQLite::getCard(); }},
    {"getShop", [] { SQLite::getShop(); }},
};

TEST_F(Database, ReadersRaiseTheirFailuresAndLogNothing) {
  for (const BadFile& bad : {kMissingFile, kMissingTables, kNotADatabase}) {
    for (const ReaderCase& reader : kReaders) {
      SCOPED_TRACE(std::string(reader.name) + " on a " + bad.what);
      // The previous pairing left the file missing or spoilt, so each one starts from a new copy.
      installPackagedDatabase();
      bad.arrange(file_);
      // Created after the file is arranged, so that whatever the preparation logs is not counted
      // against the reader.
      engine::LogCapture log;
      EXPECT_THROW(reader.read(), SQLiteError);
      EXPECT_TRUE(log.lines().empty());
    }
  }
}

TEST_F(Database, AMissingFileIsNotCreatedByAnOperation) {
  kMissingFile.arrange(file_);
  EXPECT_THROW(SQLite::getPlayer(), SQLiteError);
  // The writer swallows its failure, so this call returns normally. Both kinds of operation are
  // tried because either could create the file when opening it.
  SQLite::SetCoin(10);
  // An empty file here would later stop the packaged database from ever being laid out.
  EXPECT_FALSE(engine::files::exists(file_));
}

TEST_F(Database, ReadersWorkOnAFileTheyMayOnlyRead) {
  kReadOnly.arrange(file_);
  EXPECT_EQ(SQLite::getPlayer().at(0).id, 1);
  EXPECT_EQ(SQLite::getCard().size(), 8u);
}

// One stored value or table shape that a reader must refuse: sql puts it in the file and read is
// the call expected to raise.
struct ColumnCase {
  const char* what;
  const char* sql;
  std::function<void()> read;
};

class UnconvertibleColumn : public Database, public ::testing::WithParamInterface<ColumnCase> {};

// A failing read must both raise and let go of the file. The tables first get one good row each,
// so the parameter's statement is the sole reason for the failure.
TEST_P(UnconvertibleColumn, FailsTheReadAndStillClosesTheFile) {
  // Untyped tables so that any value can be stored.
  exec(file_,
       "DROP TABLE Player; DROP TABLE Card; DROP TABLE Shop;"
       "CREATE TABLE Player (id, level, card, currentLevel, slot, coin);"
       "CREATE TABLE Card (id, name, gold, number, delay);"
       "CREATE TABLE Shop (id, name, buying);"
       "INSERT INTO Player VALUES (1, 1, 1, 1, 0, 0);"
       "INSERT INTO Card VALUES (1, 'Monkey', 100, 1, 1);"
       "INSERT INTO Shop VALUES (1, 'Mole', 1);");
  exec(file_, GetParam().sql);
  // GetParam().what is added to the message because the generated test names carry just an index.
  EXPECT_THROW(GetParam().read(), SQLiteError) << GetParam().what;

  // A statement left open would still hold its read lock and block this.
  exec(file_, "BEGIN EXCLUSIVE; COMMIT;");
}

// The values 4294967296 and 2.5 are numbers that a plain cast would accept: the first is 2 to the
// power 32 and would become 0 in 32 bits, the second would become 2. Both must raise instead.
// Tests are named by index, case0 onward, because the descriptions contain spaces, which test
// names do not allow.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnconvertibleColumn,
    ::testing::Values(
        ColumnCase{"text coin", "UPDATE Player SET coin = 'lots'", [] { SQLite::getPlayer(); }},
        ColumnCase{"coin past 32 bits", "UPDATE Player SET coin = 4294967296", [] { SQLite::getPlayer(); }},
        ColumnCase{"null level", "UPDATE Player SET level = NULL", [] { SQLite::getPlayer(); }},
        ColumnCase{"too few columns",
                   "DROP TABLE Player; CREATE TABLE Player (id, level); INSERT INTO Player VALUES (1, 1)",
                   [] { SQLite::getPlayer(); }},
        ColumnCase{"null card name", "UPDATE Card SET name = NULL", [] { SQLite::getCard(); }},
        ColumnCase{"fractional gold", "UPDATE Card SET gold = 2.5", [] { SQLite::getCard(); }},
        // The second row fails after the first was read: the statement is mid-way when it raises.
        ColumnCase{"bad second row", "INSERT INTO Card VALUES (2, 'Hamster', 'fifty', 2, 1)",
                   [] { SQLite::getCard(); }},
        ColumnCase{"text flag", "UPDATE Shop SET buying = 'yes'", [] { SQLite::getShop(); }}),
    [](const ::testing::TestParamInfo<ColumnCase>& param) { return "case" + std::to_string(param.index); });

// --- Writers -------------------------------------------------------------------------------------

struct WriterCase {
  const char* name;
  std::function<void()> write;
  const char* okLine;
  const char* errorPrefix;
  // buyItem looks the Shop table up first; that read raises instead of being logged.
  bool lookupFirst = false;
};

// The texts differ between writers and are matched exactly: upLevel and buyItem log a bare "OK",
// and chooseCard reports success with a prefix but failure without one.
const WriterCase kWriters[] = {
    {"chooseLevel", [] { SQLite::chooseLevel(3); }, "Choose level: OK", "Choose level ERROR: "},
    {"SetCoin", [] { SQLite::SetCoin(30); }, "Add coin: OK", "Add coin ERROR: "},
    {"SetSlot", [] { SQLite::SetSlot(1); }, "Add slot: OK", "Add slot ERROR: "},
    {"chooseCard", [] { SQLite::chooseCard(2, CardCatalogue::getListCards()[9]); }, "Choose cards: OK",
     "ERROR: "},
    {"upLevel", [] { SQLite::upLevel(2, 2); }, "OK", "ERROR: "},
    {"buyItem", [] { SQLite::buyItem("Mole"); }, "OK", "ERROR: ", true},
};

// The writers run one after another on the same file, and each gets its own capture, so a second
// line from any of them fails the comparison.
TEST_F(Database, WritersLogTheirSuccessLine) {
  for (const WriterCase& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    engine::LogCapture log;
    writer.write();
    EXPECT_EQ(log.lines(), std::vector<std::string>{writer.okLine});
  }
}

// Pairs a spoilt file with a fragment of the error text, so a writer that logged the right prefix
// with an unrelated cause would still fail.
struct Failure {
  BadFile bad;
  const char* cause;  // what the error text must say
};

TEST_F(Database, WritersCatchFailuresAndLogThemWithTheErrorText) {
  const Failure failures[] = {
      {kMissingFile, "unable to open"}, {kMissingTables, "no such table"}, {kReadOnly, "readonly"}};
  for (const Failure& failure : failures) {
    for (const WriterCase& writer : kWriters) {
      SCOPED_TRACE(std::string(writer.name) + " on a " + failure.bad.what);
      installPackagedDatabase();
      failure.bad.arrange(file_);
      // The read-only file still allows the lookup, so buyItem gets as far as its write and logs
      // like the others. With the file or the table missing, the lookup itself raises. The
      // descriptions are compared as strings, not as pointers.
      const bool lookupFails = writer.lookupFirst && std::string(failure.bad.what) != kReadOnly.what;
      engine::LogCapture log;
      if (lookupFails) {
        EXPECT_THROW(writer.write(), SQLiteError);
        EXPECT_TRUE(log.lines().empty());
        continue;
      }
      EXPECT_NO_THROW(writer.write());
      ASSERT_EQ(log.lines().size(), 1u);
      const std::string& line = log.lines()[0];
      // Searching backwards from position 0 can match only at the start, so a result of 0 means
      // the line begins with the prefix.
      EXPECT_EQ(line.rfind(writer.errorPrefix, 0), 0u) << line;
      EXPECT_NE(line.find(failure.cause), std::string::npos) << line;
    }
  }
}

// Compares whole file contents, so even a header byte touched by a refused write would show. No
// writer raises here, because the lookup in buyItem succeeds on a file that can be read.
TEST_F(Database, ReadOnlyFileIsLeftAsItWas) {
  kReadOnly.arrange(file_);
  const auto before = engine::files::readBytes(file_);
  for (const WriterCase& writer : kWriters) writer.write();
  EXPECT_EQ(engine::files::readBytes(file_), before);
}

// The result reports whether the statement ran, not whether a row changed: with Player empty the
// update matches nothing and still returns true, while a dropped table returns false.
TEST_F(Database, SetSlotTellsWhetherTheStatementRan) {
  EXPECT_TRUE(SQLite::SetSlot(2));
  EXPECT_EQ(SQLite::getPlayer().at(0).slot, 2);

  // No row with id 1 is not a failure.
  exec(file_, "DELETE FROM Player");
  EXPECT_TRUE(SQLite::SetSlot(1));

  exec(file_, "DROP TABLE Player");
  // Starts after the two successful calls, so the failing one accounts for the single line.
  engine::LogCapture log;
  EXPECT_FALSE(SQLite::SetSlot(1));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0], "Add slot ERROR: no such table: Player");
}

// Each writer stores different numbers, so a value landing in another writer's column shows. The
// untouched coin and id must keep their packaged values, 0 and 1.
TEST_F(Database, PlayerWritersChangeOnlyTheirColumns) {
  SQLite::chooseLevel(7);
  SQLite::upLevel(9, 10);
  SQLite::SetSlot(2);
  const Player p = SQLite::getPlayer().at(0);
  EXPECT_EQ(p.currentLevel, 7);
  EXPECT_EQ(p.level, 9);
  EXPECT_EQ(p.card, 10);
  EXPECT_EQ(p.slot, 2);
  EXPECT_EQ(p.coin, 0);
  EXPECT_EQ(p.id, 1);
}

// The argument is the new total and not an amount to add: 30 followed by 40 leaves 40, not 70.
// Callers do the addition themselves.
TEST_F(Database, SetCoinStoresTheTotalGiven) {
  SQLite::SetCoin(30);
  SQLite::SetCoin(40);
  EXPECT_EQ(SQLite::getPlayer().at(0).coin, 40);
}

// The second player row has id 2 and must come through all four writers unchanged. An update
// without a condition on the id would overwrite it too.
TEST_F(Database, WritersAddressOnlyTheProgressRow) {
  exec(file_, "INSERT INTO Player VALUES (2, 5, 5, 5, 1, 77)");
  SQLite::SetCoin(12);
  SQLite::upLevel(3, 4);
  SQLite::chooseLevel(6);
  SQLite::SetSlot(2);
  EXPECT_EQ(rows(file_, "SELECT * FROM Player ORDER BY id"),
            (std::vector<std::string>{"1|3|4|6|2|12", "2|5|5|5|1|77"}));
}

TEST_F(Database, ChooseCardRewritesOneDeckRow) {
  // Catalogue positions start at 0 while card numbers start at 1, so index 2 is the card numbered
  // 3 and index 41 the one numbered 42.
  const Card wizard = CardCatalogue::getListCards()[2];
  SQLite::chooseCard(3, wizard);
  SQLite::chooseCard(5, CardCatalogue::getListCards()[41]);

  const std::vector<Card> deck = SQLite::getCard();
  ASSERT_EQ(deck.size(), 8u);
  // The row keeps its own id, whatever card is put in it, so the deck stays numbered 1 to 8.
  for (std::size_t r = 0; r < deck.size(); ++r) EXPECT_EQ(deck[r].id, static_cast<int>(r) + 1);
  EXPECT_EQ(deck[2].name, "Wizard");
  EXPECT_EQ(deck[2].gold, 150);
  EXPECT_EQ(deck[2].number, 3);
  EXPECT_EQ(deck[2].delay, 3);
  // The price is not stored: a deck row of a priced card reads back with price 0.
  EXPECT_EQ(deck[4].name, "Mole");
  EXPECT_EQ(deck[4].number, 42);
  EXPECT_EQ(deck[4].price, 0);
  EXPECT_EQ(deck[0].name, "Monkey");
}

// The deck has 8 rows, so row 9 matches none. The statement still runs, which logs success, and no
// ninth row is inserted.
TEST_F(Database, ChooseCardPastTheDeckChangesNothing) {
  const auto before = rows(file_, "SELECT * FROM Card");
  engine::LogCapture log;
  SQLite::chooseCard(9, CardCatalogue::getListCards()[0]);
  EXPECT_TRUE(log.contains("Choose cards: OK"));
  EXPECT_EQ(rows(file_, "SELECT * FROM Card"), before);
}

// --- The shop ------------------------------------------------------------------------------------

TEST_F(Database, BuyItemInsertsThenUpdates) {
  // The first purchase adds the row and the second finds it, so buying twice must not leave a
  // duplicate.
  SQLite::buyItem("Mole");
  EXPECT_EQ(SQLite::getShop(), std::vector<Shop>{Shop(1, "Mole", true)});
  SQLite::buyItem("Mole");
  EXPECT_EQ(SQLite::getShop(), std::vector<Shop>{Shop(1, "Mole", true)});
  // Written with the keyword true, stored as the integer 1.
  EXPECT_EQ(rows(file_, "SELECT typeof(buying), buying FROM Shop"), std::vector<std::string>{"integer|1"});
}

// Two rows give the new one id 3. In the second case the ids are 1 and 5, so the largest id plus
// one would be 6, yet the count still gives 3, and the new row sorts between them.
TEST_F(Database, ANewRowTakesTheRowCountPlusOne) {
  struct Case {
    const char* rows;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"(1, 'Mole', 1), (2, 'Slot 2', 1)", {"1|Mole|1", "2|Slot 2|1", "3|Slot 1|1"}},
      // A gap in the ids: the count decides, not the largest id.
      {"(1, 'Mole', 1), (5, 'Slot 2', 1)", {"1|Mole|1", "3|Slot 1|1", "5|Slot 2|1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    // The table is emptied first, so rows from the previous case do not add to the count.
    exec(file_, std::string("DELETE FROM Shop; INSERT INTO Shop VALUES ") + c.rows);
    SQLite::buyItem("Slot 1");
    EXPECT_EQ(shopRows(), c.after);
  }
}

// A row can exist with its flag at 0, and buying must then set the flag rather than add a row.
TEST_F(Database, ABoughtFlagIsSetOnAnExistingRow) {
  exec(file_, "INSERT INTO Shop VALUES (1, 'Banana', 0)");
  SQLite::buyItem("Banana");
  EXPECT_EQ(shopRows(), std::vector<std::string>{"1|Banana|1"});

  // Every row of that name is set, and only those.
  exec(file_, "DELETE FROM Shop; INSERT INTO Shop VALUES (1, 'Banana', 0), (2, 'Mole', 0), (3, 'Banana', 0)");
  // Names need not be unique in the table: rows 1 and 3 both change, row 2 keeps its 0, and no
  // fourth row appears.
  SQLite::buyItem("Banana");
  EXPECT_EQ(shopRows(), (std::vector<std::string>{"1|Banana|1", "2|Mole|0", "3|Banana|1"}));
}

// "mole" and "Mole" are different items, so the purchase adds row 2 and leaves the flag of row 1
// at 0.
TEST_F(Database, ShopNamesMatchExactly) {
  exec(file_, "INSERT INTO Shop VALUES (1, 'mole', 0)");
  SQLite::buyItem("Mole");
  EXPECT_EQ(shopRows(), (std::vector<std::string>{"1|mole|0", "2|Mole|1"}));
}

// Names holding SQL syntax must be kept as plain text. The third purchase repeats the first name,
// so the lookup has to match the apostrophe as well: two rows are expected, not three.
TEST_F(Database, NamesWithQuotesAreStoredAndMatchedVerbatim) {
  const std::string quoted = "Owl's Egg";
  const std::string hostile = "x', 1); DROP TABLE Player; --";
  SQLite::buyItem(quoted);
  SQLite::buyItem(hostile);
  SQLite::buyItem(quoted);
  EXPECT_EQ(SQLite::getShop(), (std::vector<Shop>{Shop(1, quoted, true), Shop(2, hostile, true)}));

  SQLite::chooseCard(1, Card(hostile, 5, 6, 7));
  const Card row = SQLite::getCard().at(0);
  EXPECT_EQ(row.name, hostile);
  EXPECT_EQ(row.gold, 5);
  // The player row must still be there, which shows that the DROP TABLE inside the name was stored
  // and not run.
  EXPECT_EQ(SQLite::getPlayer().size(), 1u);
}

TEST_F(Database, AFolderNameCannotChangeHowTheFileIsOpened) {
  // Characters that mean something in a file URI; "?mode=ro" would turn every write into a failure.
  engine::app::setDataPath(dir("odd?mode=ro#frag%41"));
  installPackagedDatabase();
  engine::LogCapture log;
  SQLite::SetCoin(25);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Add coin: OK"});
  // Read back through SQLite, because file_ still names the database in the first folder.
  EXPECT_EQ(SQLite::getPlayer().at(0).coin, 25);
}

}  // namespace
