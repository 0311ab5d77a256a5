#pragma once
// Shared pieces of the data tests: a temporary folder, application paths pointed into it, and direct
// SQL access for arranging and inspecting database files behind the game's back.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/context.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/settings.h"

namespace datatest {
namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "critter-data-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline std::string packagedDatabase() { return engine::app::packagePath() + "/mydatabase.sqlite"; }

// Runs SQL on a file directly (creating it if needed); fails the test on error.
inline void exec(const std::string& file, const std::string& sql) {
  fs::create_directories(fs::path(file).parent_path());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK) << file;
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The rows of a query as text, one string per row, columns joined by '|' (NULL as "NULL").
inline std::vector<std::string> rows(const std::string& file, const std::string& sql) {
  std::vector<std::string> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    ADD_FAILURE() << "cannot open " << file;
    return out;
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sqlite3_errmsg(db);
  } else {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        if (c) row += '|';
        const auto* text = sqlite3_column_text(stmt, c);
        row += text ? reinterpret_cast<const char*>(text) : "NULL";
      }
      out.push_back(row);
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return out;
}

// Points every application folder into a fresh temporary folder for one test and puts them back
// afterwards. The package folder stays the build's own unless a test changes it.
// A fresh services context for the test (folders, settings, database connection, services, counters
// all start anew and go with it), with the data folders in a temporary directory.
class AppFolders : public ::testing::Test {
 private:
  TempDir temp_;
  // After the folder and before everything else: current for the whole test, gone before the folder.
  engine::ScopedContext context_;

 protected:
  void SetUp() override {
    engine::app::setDataPath((temp_.path() / "data").string());
    engine::app::setPersistentDataPath((temp_.path() / "persistent").string());
  }

  // Keeps the game's log lines out of the test output; tests that check them capture their own.
  engine::LogCapture quiet_;

  std::string dir(const std::string& name) const { return (temp_.path() / name).string(); }
  // Where the game reads the database on desktop.
  static std::string desktopDatabase() {
    return engine::app::dataPath() + "/StreamingAssets/mydatabase.sqlite";
  }
  // Puts a copy of the packaged database where the desktop game reads it.
  static void installPackagedDatabase() {
    engine::files::writeBytes(desktopDatabase(), engine::files::readBytes(packagedDatabase()));
  }
};

}  // namespace datatest
