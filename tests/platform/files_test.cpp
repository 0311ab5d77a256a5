// The one routine every kept file is written through, against what others leave in its folder, and
// the lock that makes one process the owner of a data folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/context.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {
namespace fs = std::filesystem;
namespace files = engine::files;

// A file size limit stands in for a full disk while it lives: a write fails part of the way.
class DiskFullPastFourKilobytes {
 public:
  // Past RLIMIT_FSIZE the kernel sends SIGXFSZ, whose default action ends the process. It is
  // ignored before the limit drops, so an oversized write returns an error instead. Both settings
  // are process-wide and so cover a writer thread too.
  DiskFullPastFourKilobytes() {
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &old_), 0);
    previous_ = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_;
    // Only the soft limit is lowered. The hard one stays as it was, so the destructor may raise
    // the soft limit again without privileges.
    small.rlim_cur = 4096;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  }
  // The limit goes back first, while the signal is still ignored; in the other order a write on
  // another thread could end the process in between.
  ~DiskFullPastFourKilobytes() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, previous_);
  }
  DiskFullPastFourKilobytes(const DiskFullPastFourKilobytes&) = delete;
  DiskFullPastFourKilobytes& operator=(const DiskFullPastFourKilobytes&) = delete;

 private:
  struct rlimit old_ {};
  sighandler_t previous_ = SIG_DFL;
};

class KeptFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in place, so the pattern must be a writable string, and dir_ is
    // taken from it only afterwards.
    std::string pattern = (fs::temp_directory_path() / "critter-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    victim_ = (dir_ / "victim").string();
    files::writeText(victim_, "the victim's own");
  }
  // remove_all deletes a planted link itself and never what it points to.
  void TearDown() override { fs::remove_all(dir_); }
  std::string at(const std::string& name) const { return (dir_ / name).string(); }
  // Everything in the folder but the victim, the target and what a case planted.
  std::vector<std::string> leftovers() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) {
      const std::string n = e.path().filename().string();
      // Links are skipped because a case may plant one under a ".part" name; a regular file with
      // such a name counts as a temporary left behind.
      if (n.find(".part") != std::string::npos && !fs::is_symlink(e.path())) names.push_back(n);
    }
    return names;
  }

  fs::path dir_;
  std::string victim_;
  engine::ScopedContext context_;
};

// One kind of obstacle: plant puts it at the target's path, and says is the text the refusal's
// message must contain.
struct Planted {
  const char* name;
  void (*plant)(const std::string& target, const std::string& victim);
  const char* says;
};

class Refused : public KeptFiles, public ::testing::WithParamInterface<Planted> {};

TEST_P(Refused, AreNeverFollowedOrReplaced) {
  const std::string target = at("settings.json");
  GetParam().plant(target, victim_);
  // lstat looks at the name itself. With stat a link would report its victim, and the dangling one
  // would fail here.
  struct stat before {};
  ASSERT_EQ(::lstat(target.c_str(), &before), 0);
  const std::vector<std::uint8_t> bytes{'{', '}'};
  // Refused at once both ways: written here, and handed to the writer thread.
  for (const bool behind : {false, true}) {
    // Empty on the first pass, so no writer thread exists; on the second it lives until the end of
    // that pass, and is gone before the checks below.
    std::optional<files::WriteBehind> writer;
    if (behind) writer.emplace();
    try {
      if (behind) {
        // The refusal has to be thrown here, in the caller: an error met later on the writer
        // thread could not reach this catch.
        files::writeSoon(target, bytes, "Cannot save: ");
      } else {
        files::writeBytes(target, bytes);
      }
      ADD_FAILURE() << "the write must be refused (behind: " << behind << ")";
    } catch (const files::FileError& e) {
      EXPECT_NE(std::string(e.what()).find(GetParam().says), std::string::npos) << e.what();
    }
  }
  struct stat after {};
  ASSERT_EQ(::lstat(target.c_str(), &after), 0);
  // Writing a new file and renaming it over the target would leave another inode under the name.
  EXPECT_EQ(before.st_ino, after.st_ino) << "the name still holds what was planted";
  EXPECT_EQ(before.st_mode, after.st_mode);
  EXPECT_EQ(files::readText(victim_), "the victim's own");
  EXPECT_TRUE(leftovers().empty());
  EXPECT_FALSE(files::writeNew(target, {1, 2, 3})) << "nor is anything put there as a new file";
}

// The last argument turns each name into the end of the test's name, as in
// Targets/Refused.AreNeverFollowedOrReplaced/Fifo, so names must be unique and without spaces. The
// lambdas capture nothing, which lets them convert to plain function pointers.
INSTANTIATE_TEST_SUITE_P(
    Targets, Refused,
    ::testing::Values(
        Planted{"LinkToAVictim",
                [](const std::string& path, const std::string& other) { fs::create_symlink(other, path); },
                "it is a link"},
        Planted{
            "DanglingLink",
            [](const std::string& path, const std::string&) { fs::create_symlink("/nonexistent/x", path); },
            "it is a link"},
        Planted{
            "Fifo",
            [](const std::string& path, const std::string&) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
            "it is a FIFO"},
        Planted{"Folder", [](const std::string& path, const std::string&) { fs::create_directory(path); },
                "it is a folder"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(KeptFiles, APartLinkPlantedBesideTheTargetIsNeverWrittenThrough) {
  // The old routine wrote NAME.part with an open that followed links.
  const std::string target = at("mydatabase.sqlite");
  fs::create_symlink(victim_, target + ".part");
  files::writeText(target, "new content");
  EXPECT_EQ(files::readText(target), "new content");
  EXPECT_EQ(files::readText(victim_), "the victim's own");
  // The planted link must survive as well: the write neither uses that name nor clears it away.
  // leftovers() passes over it for being a link.
  EXPECT_TRUE(fs::is_symlink(target + ".part"));
  EXPECT_TRUE(leftovers().empty());
}

TEST_F(KeptFiles, AFullDiskLeavesTheOldFileAndNoTemporary) {
  const std::string target = at("gameservices.json");
  files::writeText(target, "old");
  {
    // 100000 bytes against a limit of 4096 fail partway through. The inner scope lifts the limit
    // before the results are read.
    const DiskFullPastFourKilobytes full;
    EXPECT_THROW(files::writeText(target, std::string(100000, 'x')), files::FileError);
  }
  EXPECT_EQ(files::readText(target), "old");
  // gtest evaluates the streamed message only on failure, so front() is never called on an empty
  // list.
  EXPECT_TRUE(leftovers().empty()) << leftovers().front();
}

// What is on the disk under a name, read past the writer's bytes in waiting.
std::string onDisk(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Two names take turns for 40 rounds, so newer bytes may arrive while older ones for the same name
// still wait. The last of each must win: "v40" and "s40".
TEST_F(KeptFiles, WritesHandedToTheWriterAreReadBackAtOnceAndReachTheDiskNewestLast) {
  const std::string settings = at("settings.json"), services = at("gameservices.json");
  files::writeText(settings, "v0");
  {
    files::WriteBehind writer;
    for (int i = 1; i <= 40; ++i) {
      files::writeSoon(settings, bytesOf("v" + std::to_string(i)), "Cannot save: ");
      files::writeSoon(services, bytesOf("s" + std::to_string(i)), "Cannot save: ");
      ASSERT_EQ(files::readText(settings), "v" + std::to_string(i)) << "a read sees the newest bytes";
      ASSERT_TRUE(files::exists(services)) << "a new file is there as soon as it is handed over";
    }
    // The newest content, "v40", is 3 bytes long, one over the limit of 2, whether it still waits
    // or has already landed.
    EXPECT_THROW(files::readBytes(settings, 2), files::FileError) << "bytes in waiting keep the limit";
    files::flush();
    EXPECT_EQ(onDisk(settings), "v40");
    EXPECT_EQ(onDisk(services), "s40");
    // No flush follows, so only the writer's destructor can bring these bytes to the disk before
    // the check after the scope.
    files::writeSoon(settings, bytesOf("last"), "Cannot save: ");
  }
  EXPECT_EQ(onDisk(settings), "last") << "the end of the writer waits for everything handed over";
  EXPECT_TRUE(leftovers().empty()) << leftovers().front();
  // Without a writer thread the same call writes at once.
  files::writeSoon(settings, bytesOf("now"), "Cannot save: ");
  EXPECT_EQ(onDisk(settings), "now");
}

TEST_F(KeptFiles, NothingOvertakesAWriteHandedToTheWriter) {
  const std::string removed = at("settings.json"), asideName = at("gameservices.json");
  files::WriteBehind writer;
  files::writeSoon(removed, bytesOf("{}"), "Cannot save: ");
  // Called with the write possibly still waiting. Were the removal to run ahead of it, the write
  // would bring the file back.
  files::remove(removed);
  files::writeSoon(asideName, bytesOf("{ damaged"), "Cannot save: ");
  EXPECT_TRUE(files::setAside(asideName));
  // Gives a write that was overtaken the chance to land, so that it would show in the checks
  // below.
  files::flush();
  EXPECT_FALSE(fs::exists(removed)) << "the write landed before the removal, never after";
  EXPECT_FALSE(fs::exists(asideName));
  EXPECT_EQ(onDisk(asideName + ".bad"), "{ damaged");
}

TEST_F(KeptFiles, AWriteThatFailsOnTheWriterIsLoggedOnceAndLeavesTheOldFile) {
  const std::string target = at("gameservices.json");
  files::writeText(target, "old");
  engine::LogCapture capture;
  {
    files::WriteBehind writer;
    // Declared after the writer and so destroyed before it. The flush must therefore come inside
    // this scope, or the write could run once the limit is lifted and succeed.
    const DiskFullPastFourKilobytes full;
    files::writeSoon(target, std::vector<std::uint8_t>(100000, 'x'), "Game services: cannot save: ");
    files::flush();
  }
  // Fatal on a mismatch, since the next check indexes the first line.
  ASSERT_EQ(capture.lines().size(), 1u);
  // rfind from position 0 tests for a prefix: the text given to writeSoon, followed by the error's
  // own message.
  EXPECT_EQ(capture.lines()[0].rfind("Game services: cannot save: cannot write", 0), 0u)
      << capture.lines()[0];
  EXPECT_EQ(files::readText(target), "old");
  EXPECT_TRUE(leftovers().empty()) << leftovers().front();
}

TEST_F(KeptFiles, ReadsTakeRegularFilesOnlyAndNoMoreThanTheLimit) {
  const std::string fifo = at("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for reading normally blocks until someone opens it for writing, and here nobody
  // does; a plain open would hang the test.
  EXPECT_THROW(files::readBytes(fifo), files::FileError) << "and never waits for a writer";
  EXPECT_THROW(files::readBytes(dir_.string()), files::FileError);
  const std::string big = at("big");
  files::writeText(big, std::string(5000, 'x'));
  // The limit is inclusive: 5000 bytes are refused at 4999 and accepted at 5000.
  EXPECT_THROW(files::readBytes(big, 4999), files::FileError);
  EXPECT_EQ(files::readBytes(big, 5000).size(), 5000u);
  // A sparse file of a gigabyte is refused by its size, without reading it.
  const std::string sparse = at("sparse");
  files::writeText(sparse, "");
  fs::resize_file(sparse, std::uintmax_t{1} << 30);
  EXPECT_THROW(files::readBytes(sparse), files::FileError);
}

TEST_F(KeptFiles, ADamagedFileIsSetAsideWhole) {
  const std::string target = at("settings.json");
  files::writeText(target, "{ damaged");
  EXPECT_TRUE(files::setAside(target));
  EXPECT_FALSE(fs::exists(target));
  EXPECT_EQ(files::readText(target + ".bad"), "{ damaged");
  // The ".bad" file from the first call is still there, so a second set-aside that went through
  // would replace its content and show in the last check.
  fs::create_symlink(victim_, target);
  EXPECT_FALSE(files::setAside(target)) << "a link is nobody's damaged file";
  EXPECT_EQ(files::readText(target + ".bad"), "{ damaged");
}

// The folder is not created beforehand, so the first claim has to succeed on a path that does not
// exist yet. Two contexts in one process play the two owners.
TEST_F(KeptFiles, OneProcessOwnsADataFolderUntilItsContextGoes) {
  const std::string folder = at("data");
  std::string problem;
  {
    engine::ScopedContext first;
    ASSERT_TRUE(engine::app::ownDataFolder(folder, &problem)) << problem;
    engine::ScopedContext second;  // another owner: a lock of its own on the same file
    EXPECT_FALSE(engine::app::ownDataFolder(folder, &problem));
    EXPECT_NE(problem.find("another critterlanes"), std::string::npos) << problem;
  }
  engine::ScopedContext later;
  // Both earlier contexts have ended by now, so whatever they left in the folder must not block a
  // new owner.
  EXPECT_TRUE(engine::app::ownDataFolder(folder, &problem)) << problem;
}

TEST_F(KeptFiles, TheLockFileIsNeverALinkToSomethingElse) {
  const std::string folder = at("data");
  fs::create_directories(folder);
  // Planted under the lock's own name before the first claim. Opening it through the link would
  // lock, and perhaps change, the victim.
  fs::create_symlink(victim_, folder + "/critterlanes.lock");
  std::string problem;
  EXPECT_FALSE(engine::app::ownDataFolder(folder, &problem));
  EXPECT_EQ(files::readText(victim_), "the victim's own");
}

}  // namespace
