#include "data/sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "platform/app.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/web_request.h"

namespace {
constexpr const char* kFileName = "mydatabase.sqlite";

// "file:" + path as a URI. The characters that would start a query or an escape are escaped, so a
// folder name can never smuggle URI parameters (mode, vfs, ...) into the open.
std::string fileUri(const std::string& path) {
  std::string uri = "file:";
  for (char c : path) {
    switch (c) {
      case '%': uri += "%25"; break;
      case '?': uri += "%3F"; break;
      case '#': uri += "%23"; break;
      default: uri += c;
    }
  }
  return uri;
}

struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};

// One open database with one prepared statement. Members are destroyed in reverse order, so the
// statement is always finalized before the database is closed, on success and on failure alike.
class Command {
 public:
  Command(const std::string& uri, const char* sql) {
    sqlite3* raw = nullptr;
    // No SQLITE_OPEN_CREATE: a missing file is a failure, not a new empty database that would
    // later stop the packaged one from ever being laid out or copied there.
    const int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) {
      throw SQLiteError(std::string(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)) + ": " + uri);
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql, -1, &stmt, nullptr) != SQLITE_OK) fail();
    stmt_.reset(stmt);
  }

  void bind(int index, int value) {
    if (sqlite3_bind_int(stmt_.get(), index, value) != SQLITE_OK) fail();
  }
  void bind(int index, const std::string& value) {
    if (sqlite3_bind_text(stmt_.get(), index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
      fail();
    }
  }

  // Steps once: true while rows come, false when the statement is done.
  bool next() {
    const int rc = sqlite3_step(stmt_.get());
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail();
  }

  int integer(int column, const char* table) const {
    need(column, table);
    if (sqlite3_column_type(stmt_.get(), column) != SQLITE_INTEGER) {
      throw SQLiteError(describe(column, table) + " is not an integer");
    }
    const std::int64_t v = sqlite3_column_int64(stmt_.get(), column);
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
      throw SQLiteError(describe(column, table) + " does not fit a 32-bit integer");
    }
    return static_cast<int>(v);
  }

  std::string text(int column, const char* table) const {
    need(column, table);
    if (sqlite3_column_type(stmt_.get(), column) != SQLITE_TEXT) {
      throw SQLiteError(describe(column, table) + " is not text");
    }
    const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), column));
    return std::string(chars, static_cast<std::size_t>(sqlite3_column_bytes(stmt_.get(), column)));
  }

  bool boolean(int column, const char* table) const { return integer(column, table) != 0; }

 private:
  [[noreturn]] void fail() const { throw SQLiteError(sqlite3_errmsg(db_.get())); }

  void need(int column, const char* table) const {
    if (column >= sqlite3_column_count(stmt_.get()))
      throw SQLiteError(describe(column, table) + " is missing");
  }

  static std::string describe(int column, const char* table) {
    return "column " + std::to_string(column) + " of " + table;
  }

  std::unique_ptr<sqlite3, CloseDatabase> db_;
  std::unique_ptr<sqlite3_stmt, FinalizeStatement> stmt_;
};
}  // namespace

void SQLite::Connect() {
  // A connection from an earlier call must not outlive a failure to prepare this one.
  _con.reset();
  try {
    if (engine::app::isAndroid()) {
      _path = engine::app::persistentDataPath() + "/" + kFileName;
      if (!engine::files::exists(_path)) {
        auto request =
            engine::WebRequest::get("jar:file://" + engine::app::dataPath() + "!/assets/" + kFileName);
        const engine::WebResponse& response = request->wait();
        // Writing what a failed read returned would leave a broken file that is never replaced.
        if (!response.ok) throw std::runtime_error(response.error);
        engine::files::writeNew(_path, response.body);
      }
    } else {
      _path = engine::app::dataPath() + "/StreamingAssets/" + kFileName;
    }
    _con = Connection{fileUri(_path)};
  } catch (const std::exception& e) {
    engine::log(e.what());
  }
}

std::string SQLite::databasePath() {
  Connect();
  return _con ? _path : std::string();
}

const SQLite::Connection& SQLite::connection() {
  if (!_con) throw SQLiteError("no database connection");
  return *_con;
}

std::vector<Player> SQLite::getPlayer() {
  Connect();
  Command command(connection().uri, "SELECT * FROM Player");
  std::vector<Player> rows;
  while (command.next()) {
    Player p;
    p.id = command.integer(0, "Player");
    p.level = command.integer(1, "Player");
    p.card = command.integer(2, "Player");
    p.currentLevel = command.integer(3, "Player");
    p.slot = command.integer(4, "Player");
    p.coin = command.integer(5, "Player");
    rows.push_back(p);
  }
  return rows;
}

std::vector<Card> SQLite::getCard() {
  Connect();
  Command command(connection().uri, "SELECT * FROM Card");
  std::vector<Card> rows;
  while (command.next()) {
    Card c;
    c.id = command.integer(0, "Card");
    c.name = command.text(1, "Card");
    c.gold = command.integer(2, "Card");
    c.number = command.integer(3, "Card");
    c.delay = command.integer(4, "Card");
    rows.push_back(std::move(c));
  }
  return rows;
}

std::vector<Shop> SQLite::getShop() {
  Connect();
  Command command(connection().uri, "SELECT * FROM Shop");
  std::vector<Shop> rows;
  while (command.next()) {
    Shop s;
    s.id = command.integer(0, "Shop");
    s.name = command.text(1, "Shop");
    s.buying = command.boolean(2, "Shop");
    rows.push_back(std::move(s));
  }
  return rows;
}

bool SQLite::write(const char* sql, const std::vector<Value>& values, const char* okLine,
                   const char* errorPrefix) {
  try {
    Connect();
    Command command(connection().uri, sql);
    int index = 1;
    for (const Value& v : values) {
      std::visit([&](const auto& x) { command.bind(index, x); }, v);
      ++index;
    }
    while (command.next()) {
    }
    engine::log(okLine);
    return true;
  } catch (const std::exception& e) {
    engine::log(std::string(errorPrefix) + e.what());
  } catch (...) {
    engine::log(std::string(errorPrefix) + "unknown failure");
  }
  return false;
}

void SQLite::chooseLevel(int currentLevel) {
  write("UPDATE Player SET currentLevel = ?1 WHERE id = 1", {currentLevel}, "Choose level: OK",
        "Choose level ERROR: ");
}

void SQLite::SetCoin(int coin) {
  write("UPDATE Player SET coin = ?1 WHERE id = 1", {coin}, "Add coin: OK", "Add coin ERROR: ");
}

bool SQLite::SetSlot(int slot) {
  return write("UPDATE Player SET slot = ?1 WHERE id = 1", {slot}, "Add slot: OK", "Add slot ERROR: ");
}

void SQLite::chooseCard(int id, const Card& card) {
  write("UPDATE Card SET name = ?1, gold = ?2, number = ?3, delay = ?4 WHERE id = ?5",
        {card.name, card.gold, card.number, card.delay, id}, "Choose cards: OK", "ERROR: ");
}

void SQLite::upLevel(int level, int card) {
  write("UPDATE Player SET level = ?1, card = ?2 WHERE id = 1", {level, card}, "OK", "ERROR: ");
}

void SQLite::buyItem(const std::string& name) {
  // The look-ups are reads: their failures reach the caller and nothing is written.
  const std::vector<Shop> shop = getShop();
  const bool present = std::any_of(shop.begin(), shop.end(), [&](const Shop& s) { return s.name == name; });
  if (present) {
    write("UPDATE Shop SET buying = true WHERE name = ?1", {name}, "OK", "ERROR: ");
    return;
  }
  const int id = static_cast<int>(getShop().size()) + 1;
  write("INSERT INTO Shop (id, name, buying) VALUES (?1, ?2, true)", {id, name}, "OK", "ERROR: ");
}
