/*
 * Decides whether the bytes of a saved game can be used, and reads the player's progress out of
 * them. The bytes are first measured against their own header, then loaded into a private
 * read-only database in memory, and the checks run on that connection one after another. Each
 * check answers nothing when it is satisfied, or a phrase describing the problem, and the first
 * problem ends the run. Reading the progress shares the loading step but not the checks that
 * follow it.
 */
#include "data/database_check.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// Every database file starts with this, the terminating zero included.
constexpr std::string_view kHeader{"SQLite format 3\0", 16};

struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
// Statements are declared after the connection they use, so they are finalized before it closes.
struct FinalizeStatement {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

struct Table {
  const char* name;
  std::vector<const char*> columns;  // the game reads them by position: these first, in this order
};

// The order matters: playerRow() takes entry 0 and cardRows() entry 1 by index.
const std::array<Table, 3>& tables() {
  static const std::array<Table, 3> t{{
      {"Player", {"id", "level", "card", "currentLevel", "slot", "coin"}},
      {"Card", {"id", "name", "gold", "number", "delay"}},
      {"Shop", {"id", "name", "buying"}},
  }};
  return t;
}

// Returns null and fills `problem` on failure; on success `problem` is left alone. The message is
// copied before the finalize call, because it belongs to the connection and a later call may
// replace it.
Statement prepare(sqlite3* db, const std::string& sql, std::string& problem) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
    problem = sqlite3_errmsg(db);
    sqlite3_finalize(raw);
    return nullptr;
  }
  return Statement(raw);
}

// SQLite answers a sound database with the single row "ok" and a damaged one with rows describing
// the faults, of which only the first is reported.
std::optional<std::string> integrity(sqlite3* db) {
  std::string problem;
  Statement s = prepare(db, "PRAGMA integrity_check", problem);
  if (!s) return "it cannot be checked: " + problem;
  const int rc = sqlite3_step(s.get());
  if (rc != SQLITE_ROW) return std::string("it cannot be checked: ") + sqlite3_errmsg(db);
  const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
  if (!first || std::strcmp(first, "ok") != 0) return std::string("integrity check: ") + (first ? first : "");
  return std::nullopt;
}

// Compares names by position and exactly, case included. Additional columns after the expected
// ones are accepted: Shop with id, name, buying and a fourth column passes, while name, id, buying
// fails at column 0.
std::optional<std::string> columns(sqlite3* db, const Table& table) {
  std::string problem;
  // The table name is one of ours, never outside input.
  Statement s = prepare(db, std::string("PRAGMA table_info(") + table.name + ")", problem);
  if (!s) return std::string("the table ") + table.name + " cannot be read: " + problem;
  std::vector<std::string> found;
  int rc = 0;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1));
    found.emplace_back(name ? name : "");
  }
  if (rc != SQLITE_DONE)
    return std::string("the table ") + table.name + " cannot be read: " + sqlite3_errmsg(db);
  // table_info gives no rows for a missing table instead of an error, so an empty list is how
  // absence shows.
  if (found.empty()) return std::string("no such table: ") + table.name;
  if (found.size() < table.columns.size())
    return std::string("table ") + table.name + " has " + std::to_string(found.size()) +
           " columns, fewer than " + std::to_string(table.columns.size());
  for (std::size_t k = 0; k < table.columns.size(); ++k) {
    if (found[k] != table.columns[k])
      return std::string("column ") + std::to_string(k) + " of " + table.name + " is " + found[k] + ", not " +
             table.columns[k];
  }
  return std::nullopt;
}

// Only what the game itself makes: its three tables and the indexes SQLite makes for their keys. A
// trigger, a view or another table in a copy from elsewhere would run or hide inside the game's own
// statements.
std::optional<std::string> onlyOurSchema(sqlite3* db) {
  std::string problem;
  Statement s = prepare(db, "SELECT type, name, tbl_name FROM sqlite_master", problem);
  if (!s) return "its schema cannot be read: " + problem;
  int rc = 0;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    auto column = [&](int k) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), k));
      return std::string(t ? t : "");
    };
    const std::string type = column(0), name = column(1), table = column(2);
    const bool ours =
        std::any_of(tables().begin(), tables().end(), [&](const Table& t) { return table == t.name; });
    // A table must be listed under its own name, and an index must carry SQLite's automatic prefix
    // for its table: "sqlite_autoindex_Card_1" on Card passes, an index named "by_name" does not.
    // Even sqlite_sequence, which SQLite adds for AUTOINCREMENT, is refused.
    const bool fine = ours && ((type == "table" && name == table) ||
                               (type == "index" && name.rfind("sqlite_autoindex_" + table + "_", 0) == 0));
    if (!fine)
      return std::string("it holds ") + (type == "index" ? "an " : "a ") + type +
             " the game does not make (" + name + ")";
  }
  // The loop also ends on an error, so anything but SQLITE_DONE means the list was cut short and
  // cannot be accepted.
  if (rc != SQLITE_DONE) return std::string("its schema cannot be read: ") + sqlite3_errmsg(db);
  return std::nullopt;
}

// Every deck row as the deployment bar reads it: whole numbers that fit 32 bits, and a name.
std::optional<std::string> cardRows(sqlite3* db) {
  std::string problem;
  Statement s = prepare(db, "SELECT * FROM Card", problem);
  if (!s) return "the deck cannot be read: " + problem;
  const auto& card = tables()[1];
  int rc = 0;
  int row = 0;
  // A deck without rows passes, since the loop body never runs. Rows are numbered from 1 in the
  // messages, columns from 0.
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    ++row;
    for (int k = 0; k < static_cast<int>(card.columns.size()); ++k) {
      const std::string column = "column " + std::to_string(k) + " of Card row " + std::to_string(row) +
                                 " (" + card.columns[static_cast<std::size_t>(k)] + ")";
      // The stored type is asked for before any value is read, because reading may convert the
      // value. NULL has its own type and so is refused in every checked column.
      const int type = sqlite3_column_type(s.get(), k);
      if (k == 1) {
        if (type != SQLITE_TEXT) return column + " is not text";
        continue;
      }
      if (type != SQLITE_INTEGER) return column + " is not an integer";
      const sqlite3_int64 v = sqlite3_column_int64(s.get(), k);
      // SQLite integers have 64 bits, and a 32-bit read keeps only the low half: 4294967297 would
      // arrive as 1.
      if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return column + " does not fit a 32-bit integer";
    }
  }
  if (rc != SQLITE_DONE) return std::string("the deck cannot be read: ") + sqlite3_errmsg(db);
  return std::nullopt;
}

// Only the first row is examined; further rows are neither read nor refused. SQLITE_DONE on the
// first step means the table is empty, which is reported apart from a read error.
std::optional<std::string> playerRow(sqlite3* db) {
  std::string problem;
  Statement s = prepare(db, "SELECT * FROM Player", problem);
  if (!s) return "the player cannot be read: " + problem;
  const int rc = sqlite3_step(s.get());
  if (rc == SQLITE_DONE) return std::string("it holds no player");
  if (rc != SQLITE_ROW) return std::string("the player cannot be read: ") + sqlite3_errmsg(db);
  const auto& player = tables()[0];
  for (int k = 0; k < static_cast<int>(player.columns.size()); ++k) {
    const std::string column =
        "column " + std::to_string(k) + " of Player (" + player.columns[static_cast<std::size_t>(k)] + ")";
    if (sqlite3_column_type(s.get(), k) != SQLITE_INTEGER) return column + " is not an integer";
    const sqlite3_int64 v = sqlite3_column_int64(s.get(), k);
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
      return column + " does not fit a 32-bit integer";
  }
  return std::nullopt;
}

}  // namespace

namespace {
// The copy opened read-only in memory, once its size agrees with its header; null with the problem
// otherwise.
Database openCopy(std::span<const std::uint8_t> bytes, std::string& problem) {
  auto fail = [&](std::string why) {
    problem = std::move(why);
    return Database();
  };
  if (bytes.empty()) return fail("it is empty");
  if (bytes.size() > kCopyLimit)
    return fail("it is " + std::to_string(bytes.size()) + " bytes, more than a saved game ever holds");
  // 100 bytes is the length of an SQLite file header, so this test also keeps the reads of bytes
  // 16 to 31 below inside the span.
  if (bytes.size() < 100 || std::memcmp(bytes.data(), kHeader.data(), kHeader.size()) != 0)
    return fail("it is not an SQLite database");
  // The header says how many pages of what size the file holds; a file padded or cut short is not
  // the database it claims to be.
  const std::uint32_t pageSize = [&] {
    // Two bytes, high one first: 0x10 0x00 gives 4096. The largest page size, 65536, does not fit
    // in 16 bits, so the format writes it as 1.
    const std::uint32_t v = (std::uint32_t{bytes[16]} << 8) | bytes[17];
    return v == 1 ? 65536u : v;
  }();
  const std::uint32_t pages = (std::uint32_t{bytes[28]} << 24) | (std::uint32_t{bytes[29]} << 16) |
                              (std::uint32_t{bytes[30]} << 8) | bytes[31];
  // A power of two shares no bit with the number below it: 4096 & 4095 is 0, while 1000 & 999 is
  // 992.
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return fail("its page size is not one SQLite uses");
  // Multiplied in 64 bits, as 65536 pages of 65536 bytes would wrap to 0 in 32. Three pages of
  // 4096 need exactly 12288 bytes.
  if (std::uint64_t{pageSize} * pages != bytes.size())
    return fail("it is " + std::to_string(bytes.size()) + " bytes, not the " + std::to_string(pages) +
                " pages of " + std::to_string(pageSize) + " bytes its header counts");

  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    // A failed open can still hand back a connection, which has to be closed here because no
    // Database owns it yet.
    sqlite3_close_v2(raw);
    return fail("no database can be opened to check it");
  }
  Database db(raw);
  // SQLite takes the copy as its own and frees it when the connection closes.
  const auto size = static_cast<sqlite3_int64>(bytes.size());
  // The buffer must come from SQLite's own allocator, since SQLite releases it with sqlite3_free.
  auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(size)));
  if (!copy) return fail("there is no memory to check it");
  std::memcpy(copy, bytes.data(), bytes.size());
  // A file kept with a write-ahead log says so in its header (read and write versions 2); memory
  // has no log beside it, so the copy reads as a plain file. Its pages are the same.
  if (size > 19 && copy[18] == 2 && copy[19] == 2) copy[18] = copy[19] = 1;
  // With FREEONCLOSE the buffer is released even if this call fails, so freeing it here would free
  // it twice. The equal sizes say that the buffer has no spare room beyond the database.
  if (sqlite3_deserialize(db.get(), "main", copy, size, size,
                          SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK)
    return fail(std::string("it does not open: ") + sqlite3_errmsg(db.get()));
  return db;
}
}  // namespace

std::optional<std::string> checkGameDatabase(std::span<const std::uint8_t> bytes) {
  std::string problem;
  const Database db = openCopy(bytes, problem);
  if (!db) return problem;
  // Runs before the row checks, so a view posing as Card or Player is refused before anything
  // selects from it.
  if (auto p = onlyOurSchema(db.get())) return p;
  return checkGameDatabase(db.get());
}

// Gives nothing when the copy does not open, the query cannot be prepared or there is no player
// row. The selected columns fill SavedProgress by position, so the query and the reads must keep
// the same order.
std::optional<SavedProgress> progressOf(std::span<const std::uint8_t> bytes) {
  std::string problem;
  const Database db = openCopy(bytes, problem);
  if (!db) return std::nullopt;
  Statement s = prepare(db.get(), "SELECT level, card, slot, coin FROM Player", problem);
  if (!s || sqlite3_step(s.get()) != SQLITE_ROW) return std::nullopt;
  return SavedProgress{sqlite3_column_int(s.get(), 0), sqlite3_column_int(s.get(), 1),
                       sqlite3_column_int(s.get(), 2), sqlite3_column_int(s.get(), 3)};
}

// columns() has to pass before the row checks: they use SELECT * and trust that each position
// holds the expected column. This overload leaves out the schema test and the size test, which
// belong to the one taking bytes.
std::optional<std::string> checkGameDatabase(sqlite3* db) {
  if (auto p = integrity(db)) return p;
  for (const Table& t : tables())
    if (auto p = columns(db, t)) return p;
  if (auto p = playerRow(db)) return p;
  return cardRows(db);
}
