// What others can leave where the game reads and writes: a file nested 100k deep, a sparse gigabyte,
// a FIFO, a link to nothing, a folder, and a link planted where the old write routine put its
// temporary (NAME.part), each under the name of the settings, the game services' file, the save,
// the cloud copy and a session file. Whatever the game does with it, it does not crash, does not
// read it all into memory, and leaves it (or, for a damaged file it sets aside, its bytes under
// NAME.bad) and every other file exactly as they were.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/session.h"
#include "app/sim.h"
#include "data/data_support.h"
#include "data/database_check.h"
#include "data/sqlite.h"
#include "platform/app.h"
#include "platform/facilities/game_services.h"
#include "platform/facilities/saved_games.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "services/save_game.h"

namespace {
namespace fs = std::filesystem;

enum class Hostile { Nested, Sparse, Fifo, Dangling, Folder, PartLink };
enum class Reader { Settings, GameServices, Save, CloudCopy, Input };

const char* nameOf(Hostile h) {
  switch (h) {
    case Hostile::Nested: return "Nested100k";
    case Hostile::Sparse: return "Sparse1GB";
    case Hostile::Fifo: return "Fifo";
    case Hostile::Dangling: return "DanglingLink";
    case Hostile::Folder: return "Folder";
    case Hostile::PartLink: return "PlantedPartLink";
  }
  return "";
}
const char* nameOf(Reader r) {
  switch (r) {
    case Reader::Settings: return "Settings";
    case Reader::GameServices: return "GameServices";
    case Reader::Save: return "Save";
    case Reader::CloudCopy: return "CloudCopy";
    case Reader::Input: return "Input";
  }
  return "";
}

// What is at a name, as far as a test can tell without reading a gigabyte.
struct Seen {
  bool there = false;
  mode_t mode = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::string link;  // where a link points
  std::string head;  // the first bytes of a regular file
  bool operator==(const Seen&) const = default;
};

Seen look(const std::string& path) {
  Seen s;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return s;
  s.there = true;
  s.mode = st.st_mode;
  s.inode = st.st_ino;
  s.size = st.st_size;
  if (S_ISLNK(st.st_mode)) s.link = fs::read_symlink(path).string();
  if (S_ISREG(st.st_mode)) {
    std::ifstream in(path, std::ios::binary);
    s.head.resize(4096);
    in.read(s.head.data(), static_cast<std::streamsize>(s.head.size()));
    s.head.resize(static_cast<std::size_t>(in.gcount()));
  }
  return s;
}

long peakKilobytes() {
  struct rusage u {};
  ::getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

class HostileFiles : public datatest::AppFolders,
                     public ::testing::WithParamInterface<std::tuple<Hostile, Reader>> {
 protected:
  void SetUp() override {
    AppFolders::SetUp();
    installPackagedDatabase();
    cloud_ = dir("cloud");
    fs::create_directories(cloud_);
    victim_ = dir("victim");
    engine::files::writeText(victim_, "the victim's own");
  }
  void TearDown() override {
    engine::setSavedGames(nullptr);
    SQLite::release();
  }

  std::string target(Reader r) const {
    switch (r) {
      case Reader::Settings: return engine::app::dataPath() + "/settings.json";
      case Reader::GameServices: return engine::DesktopGameServices::filePath();
      case Reader::Save: return desktopDatabase();
      case Reader::CloudCopy: return cloud_ + "/mydatabase.sqlite";
      case Reader::Input: return dir("session.jsonl");
    }
    return {};
  }

  // Puts the hostile thing at `path`; for the planted link, a good file stays at `path` and the
  // link goes beside it. Returns the name the hostile thing is under.
  std::string plant(Hostile h, const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    std::error_code ec;
    if (h != Hostile::PartLink) fs::remove(path, ec);
    switch (h) {
      case Hostile::Nested: engine::files::writeText(path, std::string(100000, '[')); break;
      case Hostile::Sparse:
        engine::files::writeText(path, "");
        fs::resize_file(path, std::uintmax_t{1} << 30);
        break;
      case Hostile::Fifo: EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
      case Hostile::Dangling: fs::create_symlink(dir("victim-not-there"), path); break;
      case Hostile::Folder: fs::create_directory(path); break;
      case Hostile::PartLink:
        if (!fs::exists(path)) engine::files::writeText(path, "{}\n");
        fs::create_symlink(victim_, path + ".part");
        return path + ".part";
    }
    return path;
  }

  // What the game does with each file: reads it and, where it keeps it, writes it back.
  void use(Reader r) {
    switch (r) {
      case Reader::Settings:
        engine::settings::reload();
        (void)engine::settings::getString("intro");
        engine::settings::setString("intro", "true");
        break;
      case Reader::GameServices: {
        engine::DesktopGameServices services;
        services.reportProgress("sun", 100, [](bool) {});
        services.reportScore(120, "board", [](bool) {});
        services.loadScores("board", {}, [](const engine::LeaderboardScoreData&) {});
        while (services.pumpCompletions() > 0) {
        }
        break;
      }
      case Reader::Save:
        (void)engine::app::layOutDataFolder();
        try {
          app::checkSavedGame();
        } catch (const std::exception&) {
        }
        SQLite::AddCoin(10);
        break;
      case Reader::CloudCopy: {
        engine::setSavedGames(std::make_shared<engine::FolderSavedGames>(cloud_));
        SaveGame::state().path = SQLite::path();
        int answers = 0;
        SaveGame::LoadData([&](SaveGame::Status) { ++answers; });
        for (int k = 0; k < 20 && engine::pumpSavedGames() > 0;) ++k;
        // A save replaces the cloud copy, whatever it held, so what a load left is looked at now.
        afterLoad_ = look(planted_);
        SaveGame::SaveData([&](SaveGame::Status) { ++answers; });
        for (int k = 0; k < 20 && engine::pumpSavedGames() > 0;) ++k;
        EXPECT_EQ(answers, 2) << "each operation answers once";
        break;
      }
      case Reader::Input: try { (void)app::readSession(target(Reader::Input));
        } catch (const app::SessionError&) {
        }
        break;
    }
  }

  std::string cloud_, victim_, planted_;
  Seen afterLoad_;
};

TEST_P(HostileFiles, AreLeftAsTheyWereAndCostNoMemory) {
  const auto [hostile, reader] = GetParam();
  const std::string path = target(reader);
  const std::string planted = plant(hostile, path);
  planted_ = planted;
  const Seen before = look(planted);
  ASSERT_TRUE(before.there);
  const long peak = peakKilobytes();

  use(reader);
  const bool uploadedOver = reader == Reader::CloudCopy && S_ISREG(before.mode) && planted == path;
  if (uploadedOver) {
    EXPECT_EQ(afterLoad_, before) << "a load never changes the cloud copy";
    EXPECT_EQ(checkGameDatabase(engine::files::readBytes(path)), std::nullopt)
        << "the save that follows puts a whole game there";
  }

  // Not a gigabyte read into memory, nor a file nested 100k deep printed out again.
  EXPECT_LT(peakKilobytes() - peak, 256 * 1024);
  const Seen after = look(planted);
  const Seen aside = look(planted + ".bad");
  // A damaged regular file may be set aside whole; nothing else is moved, followed or replaced.
  if (!uploadedOver) {
    EXPECT_TRUE(after == before || (aside == before && S_ISREG(before.mode)))
        << "what was at " << planted << " changed";
  }
  EXPECT_EQ(engine::files::readText(victim_), "the victim's own");
  EXPECT_FALSE(fs::exists(dir("victim-not-there"))) << "a link to nothing is never written through";
  std::error_code ec;
  if (fs::exists(planted + ".bad", ec) && aside.size > (1 << 20)) fs::remove(planted + ".bad", ec);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostileFiles,
    ::testing::Combine(::testing::Values(Hostile::Nested, Hostile::Sparse, Hostile::Fifo, Hostile::Dangling,
                                         Hostile::Folder, Hostile::PartLink),
                       ::testing::Values(Reader::Settings, Reader::GameServices, Reader::Save,
                                         Reader::CloudCopy, Reader::Input)),
    [](const auto& p) {
      return std::string(nameOf(std::get<0>(p.param))) + "_" + nameOf(std::get<1>(p.param));
    });

}  // namespace
