// Build-time tool: makedb OUT.sqlite SCRIPT.sql...
// Runs the SQL scripts in the order given, in one transaction, on a fresh database, and moves it to
// OUT only when everything succeeded, so a broken script never leaves a half-made packaged file.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
bool run(sqlite3* db, const std::string& sql, const std::string& where) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "makedb: %s: %s\n", where.c_str(), error ? error : sqlite3_errmsg(db));
    sqlite3_free(error);
    return false;
  }
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: makedb OUT.sqlite SCRIPT.sql...\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path out = argv[1];
  fs::path temp = out;
  temp += ".part";
  std::error_code ec;
  fs::remove(temp, ec);
  if (out.has_parent_path()) fs::create_directories(out.parent_path(), ec);

  sqlite3* db = nullptr;
  if (sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "makedb: cannot create %s: %s\n", temp.c_str(),
                 db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return 1;
  }
  bool ok = run(db, "BEGIN", "begin");
  for (int i = 2; ok && i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
      std::fprintf(stderr, "makedb: cannot read %s\n", argv[i]);
      ok = false;
      break;
    }
    ok = run(db, text.str(), argv[i]);
  }
  ok = ok && run(db, "COMMIT", "commit");
  // The game keeps its saves in write-ahead-log mode, which lives in the file's header; the packaged
  // file starts that way, so the game's first open changes nothing in it. Closing folds the log in.
  ok = ok && run(db, "PRAGMA journal_mode=WAL", "journal mode");
  if (sqlite3_close(db) != SQLITE_OK) ok = false;
  if (ok) fs::rename(temp, out, ec);
  if (!ok || ec) {
    if (ec) std::fprintf(stderr, "makedb: cannot write %s: %s\n", out.c_str(), ec.message().c_str());
    fs::remove(temp, ec);
    return 1;
  }
  return 0;
}
