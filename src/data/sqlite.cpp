#include "data/sqlite.h"

#include "data/database_check.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>

#include "platform/app.h"
#include "platform/context.h"
#include "platform/facilities/web_request.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {
constexpr const char* kFileName = "mydatabase.sqlite";
constexpr int kBusyMilliseconds = 2000;

// The path as a "file:" URI. The characters that would start a query or an escape are escaped, so a
// folder name can never smuggle URI parameters (mode, vfs, ...) into the open. An absolute path gets
// an empty authority ("file://" + "/..."), so one that starts with "//" is not read as a host name.
std::string fileUri(const std::string& path) {
  std::string uri = path.starts_with('/') ? "file://" : "file:";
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

struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
};

// Where the file is now. A missing file, or a path that leads to something other than a regular
// file (a FIFO, a device, a dangling link), is a failure: never a new, empty database.
FileId identify(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
      throw SQLiteError("unable to open database file: " + path + " is a link to nothing");
    throw SQLiteError("unable to open database file: " + path);
  }
  if (!S_ISREG(st.st_mode))
    throw SQLiteError("unable to open database file: " + path + " is not a regular file");
  return FileId{st.st_dev, st.st_ino};
}

// Runs a statement that returns nothing worth keeping; false when it failed.
bool run(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// SQLite's integrity check; the first problem it finds, or nothing.
std::optional<std::string> integrityProblem(sqlite3* db, const char* pragma) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, pragma, -1, &stmt, nullptr) != SQLITE_OK) {
    std::string why = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return why;
  }
  std::optional<std::string> problem;
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    const std::string answer = text ? text : "";
    if (answer != "ok") problem = "integrity check: " + answer;
  } else {
    problem = sqlite3_errmsg(db);
  }
  sqlite3_finalize(stmt);
  return problem;
}

// The one connection kept between operations, with its prepared statements. It belongs to one file
// as it was when opened (device and inode): a file renamed over the path is a new file.
class KeptConnection {
 public:
  ~KeptConnection() { close(); }

  // The open connection to `path` as the file is now, reopening when it changed.
  sqlite3* open(const std::string& path, const std::string& uri) {
    const FileId id = identify(path);
    if (db_ && path == path_ && id == id_) return db_;
    const bool replaced = db_ && path == path_;
    close();
    if (replaced) {
      // Another file was put where ours was. The log and index beside the path are still the old
      // file's (SQLite does not fold a log into a file that has been moved away), and opening the
      // new file with them would lay the old pages over it.
      std::remove((path + "-wal").c_str());
      std::remove((path + "-shm").c_str());
    }
    sqlite3* raw = nullptr;
    // No SQLITE_OPEN_CREATE: a missing file is a failure, not a new empty database that would
    // later stop the packaged one from ever being laid out or copied there.
    const int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
      std::string why = std::string(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)) + ": " + uri;
      sqlite3_close_v2(raw);
      throw SQLiteError(why);
    }
    // Another process on the same file (a second window, a sync tool reading it) holds its lock for
    // a moment at most: wait for it rather than fail the write.
    sqlite3_busy_timeout(raw, kBusyMilliseconds);
    db_ = raw;
    path_ = path;
    id_ = id;
    // Checked once per file: a file that fails is read as it is but never written to, so a damaged
    // save is not damaged further.
    damage_ = integrityProblem(db_, "PRAGMA quick_check(1)");
    if (!damage_) {
      // A file we may only read keeps its journal as it is; that is not a failure.
      run(db_, "PRAGMA journal_mode=WAL");
      run(db_, "PRAGMA synchronous=NORMAL");
    }
    return db_;
  }

  // The prepared statement for `sql` on the open connection, reset and unbound.
  sqlite3_stmt* statement(const char* sql) {
    auto found = statements_.find(sql);
    if (found != statements_.end()) return found->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
      sqlite3_finalize(stmt);
      throw SQLiteError(sqlite3_errmsg(db_));
    }
    statements_.emplace(sql, stmt);
    return stmt;
  }

  const std::optional<std::string>& damage() const { return damage_; }
  sqlite3* db() const { return db_; }
  const std::string& path() const { return path_; }

  void close() {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    statements_.clear();
    // The last connection to close folds the write-ahead log into the file and removes it.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    path_.clear();
    damage_.reset();
  }

 private:
  sqlite3* db_ = nullptr;
  std::string path_;
  FileId id_;
  std::optional<std::string> damage_;
  std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

// Closed when its context goes (at the end of the run, or of a test).
struct KeptState {
  KeptConnection connection;
};
KeptConnection& kept() { return engine::context().get<KeptState>().connection; }

// One run of a kept statement: bound, stepped, and reset again when it is done with, on success and
// on failure alike, so the next operation finds it clean.
class Command {
 public:
  Command(const std::string& path, const std::string& uri, const char* sql) {
    db_ = kept().open(path, uri);
    stmt_ = kept().statement(sql);
  }
  ~Command() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  void bind(int index, int value) {
    if (sqlite3_bind_int(stmt_, index, value) != SQLITE_OK) fail();
  }
  void bind(int index, const std::string& value) {
    if (sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
      fail();
    }
  }

  // Steps once: true while rows come, false when the statement is done.
  bool next() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail();
  }

  int integer(int column, const char* table) const {
    need(column, table);
    if (sqlite3_column_type(stmt_, column) != SQLITE_INTEGER) {
      throw SQLiteError(describe(column, table) + " is not an integer");
    }
    const std::int64_t v = sqlite3_column_int64(stmt_, column);
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
      throw SQLiteError(describe(column, table) + " does not fit a 32-bit integer");
    }
    return static_cast<int>(v);
  }

  std::string text(int column, const char* table) const {
    need(column, table);
    if (sqlite3_column_type(stmt_, column) != SQLITE_TEXT) {
      throw SQLiteError(describe(column, table) + " is not text");
    }
    const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return std::string(chars, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
  }

  bool boolean(int column, const char* table) const { return integer(column, table) != 0; }

 private:
  [[noreturn]] void fail() const { throw SQLiteError(sqlite3_errmsg(db_)); }

  void need(int column, const char* table) const {
    if (column >= sqlite3_column_count(stmt_)) throw SQLiteError(describe(column, table) + " is missing");
  }

  static std::string describe(int column, const char* table) {
    return "column " + std::to_string(column) + " of " + table;
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

void SQLite::Connect() {
  try {
    if (engine::app::isAndroid()) {
      state()._path = engine::app::persistentDataPath() + "/" + kFileName;
      if (!engine::files::exists(state()._path)) {
        auto request =
            engine::WebRequest::get("jar:file://" + engine::app::dataPath() + "!/assets/" + kFileName);
        const engine::WebResponse& response = request->wait();
        // Writing what a failed read returned would leave a broken file that is never replaced.
        if (!response.ok) throw std::runtime_error(response.error);
        engine::files::writeNew(state()._path, response.body);
      }
    } else {
      state()._path = engine::app::dataPath() + "/StreamingAssets/" + kFileName;
    }
    if (!state()._con || state()._con->path != state()._path)
      state()._con = Connection{state()._path, fileUri(state()._path)};
  } catch (const std::exception& e) {
    engine::log(e.what());
  }
}

const SQLite::Connection& SQLite::connection() {
  if (!state()._con) throw SQLiteError("no database connection");
  return *state()._con;
}

std::string SQLite::path() {
  Connect();
  return state()._con ? state()._con->path : state()._path;
}

SQLite::State& SQLite::state() { return engine::context().get<State>(); }

int SQLite::failedWrites() { return state()._failedWrites; }

SQLite::WriteFailureListener SQLite::setWriteFailureListener(WriteFailureListener listener) {
  std::swap(listener, state()._onWriteFailed);
  return listener;
}

void SQLite::checkpoint() {
  Connect();
  const Connection& c = connection();
  sqlite3* db = kept().open(c.path, c.uri);
  if (kept().damage()) return;  // never written to, so there is nothing in a log to fold in
  if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK)
    throw SQLiteError(std::string("checkpoint: ") + sqlite3_errmsg(db));
}

void SQLite::release() { kept().close(); }

std::optional<std::string> SQLite::checkFile(const std::string& path) {
  try {
    identify(path);
  } catch (const SQLiteError& e) {
    return e.what();
  }
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(fileUri(path).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
  const std::unique_ptr<sqlite3, int (*)(sqlite3*)> closer(db, sqlite3_close_v2);
  if (rc != SQLITE_OK) return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  sqlite3_busy_timeout(db, kBusyMilliseconds);
  if (auto problem = checkGameDatabase(db)) return problem;
  // A game whose every write would fail is told now, not after a whole battle: the file and its
  // folder (where the write-ahead log goes) must take a write.
  if (sqlite3_db_readonly(db, "main") == 1) return "it is read-only";
  if (!run(db, "BEGIN IMMEDIATE")) return std::string("it cannot be written: ") + sqlite3_errmsg(db);
  run(db, "ROLLBACK");
  return std::nullopt;
}

std::vector<Player> SQLite::getPlayer() {
  Connect();
  Command command(connection().path, connection().uri, "SELECT * FROM Player");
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
  Command command(connection().path, connection().uri, "SELECT * FROM Card");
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
  Command command(connection().path, connection().uri, "SELECT * FROM Shop");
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
    const Connection& c = connection();
    kept().open(c.path, c.uri);
    if (const auto& damage = kept().damage())
      throw SQLiteError("the saved game " + c.path + " is damaged (" + *damage + "); it was not written");
    Command command(c.path, c.uri, sql);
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
  ++state()._failedWrites;
  if (state()._onWriteFailed) state()._onWriteFailed(state()._failedWrites);
  return false;
}

void SQLite::chooseLevel(int currentLevel) {
  write("UPDATE Player SET currentLevel = ?1 WHERE id = 1", {currentLevel}, "Choose level: OK",
        "Choose level ERROR: ");
}

void SQLite::SetCoin(int coin) {
  write("UPDATE Player SET coin = ?1 WHERE id = 1", {coin}, "Add coin: OK", "Add coin ERROR: ");
}

void SQLite::AddCoin(int amount) {
  // Added in the file itself, so that a second process adding at the same time loses nothing; the
  // sum stops at the ends of a 32-bit integer, as counters::add does.
  write("UPDATE Player SET coin = max(-2147483648, min(2147483647, coin + ?1)) WHERE id = 1", {amount},
        "Add coin: OK", "Add coin ERROR: ");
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
