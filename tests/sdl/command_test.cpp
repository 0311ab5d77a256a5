// The game executable's `shot` command and its errors, run as a separate process with no display and
// no audio device.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/sdl/backend.h"

namespace {

namespace fs = std::filesystem;

// What one run of the executable left behind. The status stays -1 for a run that did not exit by
// itself, a value none of the tests expects.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Gives each test a fresh temporary folder that holds the captured output and the pictures, and
// removes it afterwards. Tests go through run(), or through shot() where a plain Sandbox picture
// will do.
class Command : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's real name over the six X's, so it needs a string it can modify,
    // and the pattern is the path from then on.
    std::string pattern = (fs::temp_directory_path() / "critter-command-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A file that cannot be opened reads as an empty string, the same as an empty file.
  static std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Runs critterlanes with the arguments (already quoted as the shell needs) and no display.
  // `stdoutTo` sends standard output elsewhere (it is then not read back).
  Outcome run(const std::string& args, const std::string& stdoutTo = {}) {
    // Every run in a test reuses these two files and the shell truncates them, so the texts are
    // read into the Outcome before another run can replace them.
    const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
    // The shell splits args into words, while the paths added here stand in single quotes: they
    // may hold spaces but no single quote.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(CRITTER_BIN) + "' " + args +
                            " >'" + (stdoutTo.empty() ? out.string() : stdoutTo) + "' 2>'" + err.string() +
                            "'";
    const int raw = std::system(cmd.c_str());
    Outcome r;
    // system() gives a wait status, not an exit code: on Linux an exit with 2 arrives as 512, and
    // WEXITSTATUS takes the 2 back out.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
  }

  // Takes a Sandbox picture and returns its path, even when the command failed. The check is an
  // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
  std::string shot(double seconds, const std::string& name, const std::string& size = "640x360") {
    const fs::path png = dir_ / name;
    const Outcome r = run("shot --scene Sandbox --seconds " + std::to_string(seconds) + " --out '" +
                          png.string() + "' --size " + size);
    EXPECT_EQ(r.status, 0) << r.err;
    return png.string();
  }

  fs::path dir_;
};

TEST_F(Command, ShotWritesAPictureOfTheAskedSizeThatShowsSomething) {
  const std::string png = shot(3, "sandbox.png");
  // Stops here if there is no file, since readPicture would throw.
  ASSERT_TRUE(fs::exists(png));
  const engine::sdl::Picture p = engine::sdl::readPicture(png);
  EXPECT_EQ(p.width, 640);
  EXPECT_EQ(p.height, 360);
  std::set<std::uint32_t> colours(p.pixels.begin(), p.pixels.end());
  EXPECT_GT(colours.size(), 50u) << "a flat picture";
}

TEST_F(Command, ShotRunsGameTimeFirstSoTheWalkerHasMoved) {
  const engine::sdl::Picture start = engine::sdl::readPicture(shot(0, "start.png"));
  const engine::sdl::Picture later = engine::sdl::readPicture(shot(3, "later.png"));
  const engine::sdl::Picture again = engine::sdl::readPicture(shot(3, "again.png"));
  // The loop below indexes both pictures by the first one's size, so unequal sizes must end the
  // test.
  ASSERT_EQ(start.pixels.size(), later.pixels.size());
  std::size_t differ = 0;
  // Each comparison adds 0 or 1. The bound of 500 is about 0.2 % of the 640 x 360 = 230400 pixels,
  // enough to rule out a few stray ones.
  for (std::size_t i = 0; i < start.pixels.size(); ++i) differ += start.pixels[i] != later.pixels[i];
  EXPECT_GT(differ, 500u);
  // The same seed and time give the same picture.
  EXPECT_EQ(later.pixels, again.pixels);
}

// The window draws after a frame's updates: a still picture at 0 s shows what the first frame of the
// window would, the level screen's open levels without their locks.
TEST_F(Command, AShotAtTheStartShowsTheScreenAsItsFirstFrameDoes) {
  auto level = [&](const std::string& seconds, const std::string& name) {
    const fs::path png = dir_ / name;
    const Outcome r = run("shot --scene Level --level 12 --size 640x360 --seconds " + seconds + " --out '" +
                          png.string() + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    return engine::sdl::readPicture(png.string());
  };
  // 0.02 s is one step of the world, so this compares no update at all with exactly one, pixel for
  // pixel.
  EXPECT_EQ(level("0", "start.png").pixels, level("0.02", "first.png").pixels);
}

// The intro's film is drawn at the picture it has reached, decoded as the window would.
TEST_F(Command, AShotOfTheIntroShowsItsFilm) {
  const fs::path png = dir_ / "intro.png";
  const Outcome r = run("shot --scene Intro --seconds 7.1 --size 640x360 --out '" + png.string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  const engine::sdl::Picture p = engine::sdl::readPicture(png.string());
  std::size_t dark = 0;
  // The mask drops the alpha byte, so opaque black, 0xff000000, counts as dark.
  for (std::uint32_t px : p.pixels) dark += (px & 0xffffffu) == 0;
  // At this size the limit is 230400 / 4 = 57600 black pixels.
  EXPECT_LT(dark, p.pixels.size() / 4) << "a black picture with the skip button on it";
}

TEST_F(Command, ShotDefaultsToA1280By720Picture) {
  const engine::sdl::Picture p = engine::sdl::readPicture(shot(0, "default.png", "1280x720"));
  const fs::path png = dir_ / "plain.png";
  ASSERT_EQ(run("shot --scene Sandbox --out '" + png.string() + "'").status, 0);
  const engine::sdl::Picture q = engine::sdl::readPicture(png.string());
  EXPECT_EQ(q.width, 1280);
  EXPECT_EQ(q.height, 720);
  // Equal pixels pin the default time as well as the size: a shot without --seconds must look like
  // one at 0 s.
  EXPECT_EQ(p.pixels, q.pixels);
}

// A faulty command line, without its --out, and a piece of text the error message has to contain.
struct Bad {
  const char* args;
  const char* mentions;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one Command already has.
class BadArguments : public Command, public ::testing::WithParamInterface<Bad> {};

TEST_P(BadArguments, ExitWithStatusTwoAndOneLineOnStderr) {
  // This path is valid and goes with every row, so the row's own mistake is what gets refused, and
  // the file's absence shows that nothing was drawn first.
  const fs::path png = dir_ / "never.png";
  const Outcome r = run(std::string(GetParam().args) + " --out '" + png.string() + "'");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  // Needed before the next check, which an empty text would pass: find gives npos, and size() - 1
  // wraps round to the same value.
  ASSERT_FALSE(r.err.empty());
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // exactly one line
  EXPECT_NE(r.err.find(GetParam().mentions), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(png));
}

INSTANTIATE_TEST_SUITE_P(Table, BadArguments,
                         ::testing::Values(Bad{"shot --scene Nowhere", "Nowhere"},
                                           Bad{"shot --scene Sandbox --size 640by360", "--size"},
                                           Bad{"shot --scene Sandbox --seconds soon", "--seconds"},
                                           Bad{"shot", "--scene"}, Bad{"snap --scene Sandbox", "snap"}));

TEST_F(Command, AnUnwritableOutputFailsWithOneLine) {
  const Outcome r = run("shot --scene Sandbox --out /nonexistent-dir/x.png");
  // Status 1 is for work that failed, as against 2 for arguments that were not understood.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("/nonexistent-dir/x.png"), std::string::npos) << r.err;
}

// A disk that is full takes nothing; the command must not report success for output that was lost.
struct LostOutput {
  // Becomes the end of the test's name, where gtest allows no spaces.
  const char* name;
  const char* args;
  // Empty keeps standard output in the captured file; otherwise the shell sends it to this path.
  const char* stdoutTo;
  const char* mentions;
};

class OutputLost : public Command, public ::testing::WithParamInterface<LostOutput> {};

TEST_P(OutputLost, FailsTheCommandWithOneLine) {
  const LostOutput& c = GetParam();
  const Outcome r = run(c.args, c.stdoutTo);
  EXPECT_EQ(r.status, 1) << r.err;
  // An empty stderr would pass this line, but not the next, which looks for a non-empty text.
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
}

// Linux's /dev/full opens normally and fails each write with "no space left", so these rows test
// the writing and not the opening. In the last row the shell opens it as standard output.
INSTANTIATE_TEST_SUITE_P(
    FullDisk, OutputLost,
    ::testing::Values(
        LostOutput{"ShotPicture", "shot --scene Sandbox --size 64x36 --out /dev/full", "", "/dev/full"},
        LostOutput{"SimTrace", "sim --level 1 --max-seconds 5 --trace /dev/full", "", "trace"},
        LostOutput{"SimSummary", "sim --level 1 --max-seconds 5", "/dev/full", "standard output"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Command, ShotKeepsTheGameLogOffStderrUnlessAskedFor) {
  const fs::path png = dir_ / "ground.png";
  const Outcome quiet = run("shot --scene Ground --size 64x36 --out '" + png.string() + "'");
  EXPECT_EQ(quiet.status, 0) << quiet.err;
  // Compared with the empty string, so any stray warning fails the test too, not just the game's
  // log.
  EXPECT_EQ(quiet.err, "");
  const Outcome verbose = run("shot --scene Ground --size 64x36 --verbose --out '" + png.string() + "'");
  EXPECT_EQ(verbose.status, 0) << verbose.err;
  EXPECT_NE(verbose.err.find("Current Level: 1"), std::string::npos) << verbose.err;
}

// A save that lives on a drive that is not mounted (a dangling link), or that something else stands
// in for, is the player's business: the game says so and replaces nothing.
TEST_F(Command, ASavePathThatIsNotAFileIsReportedAndLeftAsItIs) {
  struct Case {
    // Also names the case's folder, so some of the data paths contain spaces.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture and get the path as
    // their argument.
    void (*arrange)(const fs::path& save);
    const char* mentions;
  };
  const Case cases[] = {
      {"dangling link", [](const fs::path& save) { fs::create_symlink("/nonexistent-drive/save", save); },
       "link to nothing"},
      {"link to a device", [](const fs::path& save) { fs::create_symlink("/dev/null", save); },
       "not a regular file"},
      {"FIFO", [](const fs::path& save) { ASSERT_EQ(::mkfifo(save.c_str(), 0600), 0); },
       "not a regular file"},
      {"folder", [](const fs::path& save) { fs::create_directories(save); }, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = dir_ / c.name;
    const fs::path save = data / "StreamingAssets" / "mydatabase.sqlite";
    // Makes only the parent folders: the save itself must not exist yet, or arrange could not put
    // its link or FIFO there.
    fs::create_directories(save.parent_path());
    c.arrange(save);
    // symlink_status looks at the link itself. Following it would report the dangling link as not
    // found, and could not tell a link from its target.
    const auto before = fs::symlink_status(save).type();
    const Outcome r = run("sim --level 1 --max-seconds 5 --data-dir '" + data.string() + "'");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(save.string()), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    EXPECT_EQ(fs::symlink_status(save).type(), before) << "replaced";
  }
}

// Progress the run could not store is a failed run, even though the battle itself went fine.
TEST_F(Command, SimExitsNonZeroWhenItsProgressCouldNotBeSaved) {
  const fs::path save = dir_ / "data" / "StreamingAssets" / "mydatabase.sqlite";
  fs::create_directories(save.parent_path());
  // Starts from the packaged database, so the run finds its tables and only the storing goes
  // wrong.
  fs::copy_file(fs::path(CRITTER_ASSETS_DIR) / "mydatabase.sqlite", save);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(save.c_str(), &db), SQLITE_OK);
  // The trigger aborts each update of a Player row while reads still work, so the game can load
  // the save and play before it fails to store progress.
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TRIGGER frozen BEFORE UPDATE ON Player "
                         "BEGIN SELECT RAISE(ABORT, 'the disk refuses'); END;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Closed before the run, so this process holds no lock on the file when the game opens it.
  sqlite3_close(db);
  const Outcome r = run("sim --level 1 --max-seconds 5 --data-dir '" + (dir_ / "data").string() + "'");
  EXPECT_EQ(r.status, 1) << r.err;
  // The result still has to reach standard output, although the exit status reports failure.
  EXPECT_NE(r.out.find("\"result\""), std::string::npos) << "the battle is still told: " << r.out;
  EXPECT_NE(r.err.find("failed"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(save.string()), std::string::npos) << r.err;
}

TEST_F(Command, VersionAndHelpGoToStdout) {
  const Outcome v = run("--version");
  EXPECT_EQ(v.status, 0);
  // The whole output is compared, so an extra line or a missing newline fails; the help below is
  // only searched for one usage text.
  EXPECT_EQ(v.out, std::string("critterlanes ") + CRITTER_VERSION + "\n");
  const Outcome h = run("--help");
  EXPECT_EQ(h.status, 0);
  EXPECT_NE(h.out.find("shot --scene NAME"), std::string::npos);
}

}  // namespace
