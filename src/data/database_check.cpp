/*
 * Decides whether a database can be played on by running checks in sequence and returning the
 * first problem as text. Raw bytes are tested for the file header, copied into an in-memory
 * connection and passed to the overload that takes an open connection. That overload runs the
 * integrity check, then the columns of each table, then the player row. The order matters, since
 * the row check relies on column positions already confirmed.
 */
#include "data/database_check.h"

#include <sqlite3.h>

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
struct FinalizeStatement {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

struct Table {
  const char* name;
  std::vector<const char*> columns;  // the game reads them by position: these first, in this order
};

// Player must stay first, because playerRow takes its column list from index 0.
const std::array<Table, 3>& tables() {
  static const std::array<Table, 3> t{{
      {"Player", {"id", "level", "card", "currentLevel", "slot", "coin"}},
      {"Card", {"id", "name", "gold", "number", "delay"}},
      {"Shop", {"id", "name", "buying"}},
  }};
  return t;
}

// On failure the handle is null and problem holds SQLite's message; callers test the handle, as
// problem stays untouched on success.
Statement prepare(sqlite3* db, const std::string& sql, std::string& problem) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
    problem = sqlite3_errmsg(db);
    sqlite3_finalize(raw);
    return nullptr;
  }
  return Statement(raw);
}

std::optional<std::string> integrity(sqlite3* db) {
  std::string problem;
  Statement s = prepare(db, "PRAGMA integrity_check", problem);
  if (!s) return "it cannot be checked: " + problem;
  const int rc = sqlite3_step(s.get());
  if (rc != SQLITE_ROW) return std::string("it cannot be checked: ") + sqlite3_errmsg(db);
  const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
  // A sound database answers with the single row "ok"; otherwise the rows describe faults, and
  // just the first is reported.
  if (!first || std::strcmp(first, "ok") != 0) return std::string("integrity check: ") + (first ? first : "");
  return std::nullopt;
}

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
  // The loop also ends on an error, so a partly read list is rejected before its columns are
  // judged.
  if (rc != SQLITE_DONE)
    return std::string("the table ") + table.name + " cannot be read: " + sqlite3_errmsg(db);
  // table_info gives no rows for an unknown table instead of failing, so an empty list means the
  // table is absent.
  if (found.empty()) return std::string("no such table: ") + table.name;
  // Keeps the indexing of found below in range. Extra trailing columns are accepted: a Shop table
  // with four passes if its first three match.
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

std::optional<std::string> playerRow(sqlite3* db) {
  std::string problem;
  Statement s = prepare(db, "SELECT * FROM Player", problem);
  if (!s) return "the player cannot be read: " + problem;
  const int rc = sqlite3_step(s.get());
  // No row on the first step means an empty table; when there are several rows, the first alone is
  // examined.
  if (rc == SQLITE_DONE) return std::string("it holds no player");
  if (rc != SQLITE_ROW) return std::string("the player cannot be read: ") + sqlite3_errmsg(db);
  const auto& player = tables()[0];
  for (int k = 0; k < static_cast<int>(player.columns.size()); ++k) {
    const std::string column =
        "column " + std::to_string(k) + " of Player (" + player.columns[static_cast<std::size_t>(k)] + ")";
    // The type is tested first because sqlite3_column_int64 converts silently: the text '12' would
    // read as 12 and NULL as 0.
    if (sqlite3_column_type(s.get(), k) != SQLITE_INTEGER) return column + " is not an integer";
    const sqlite3_int64 v = sqlite3_column_int64(s.get(), k);
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
      return column + " does not fit a 32-bit integer";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> checkGameDatabase(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return "it is empty";
  // The size test comes first so that memcmp never reads past the end of a short input.
  if (bytes.size() < kHeader.size() || std::memcmp(bytes.data(), kHeader.data(), kHeader.size()) != 0)
    return "it is not an SQLite database";

  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(raw);
    return "no database can be opened to check it";
  }
  Database db(raw);
  // SQLite takes the copy as its own and frees it when the connection closes.
  const auto size = static_cast<sqlite3_int64>(bytes.size());
  auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(size)));
  if (!copy) return "there is no memory to check it";
  std::memcpy(copy, bytes.data(), bytes.size());
  // A file kept with a write-ahead log says so in its header (read and write versions 2); memory
  // has no log beside it, so the copy reads as a plain file. Its pages are the same.
  if (size > 19 && copy[18] == 2 && copy[19] == 2) copy[18] = copy[19] = 1;
  // With FREEONCLOSE SQLite frees the copy even when this call fails, so the error path must not
  // free it again.
  if (sqlite3_deserialize(db.get(), "main", copy, size, size,
                          SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK)
    return std::string("it does not open: ") + sqlite3_errmsg(db.get());

  return checkGameDatabase(db.get());
}

std::optional<std::string> checkGameDatabase(sqlite3* db) {
  if (auto p = integrity(db)) return p;
  for (const Table& t : tables())
    if (auto p = columns(db, t)) return p;
  return playerRow(db);
}
