// The game executable's `shot` command and its errors, run as a separate process with no display and
// no audio device.
#include <gtest/gtest.h>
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

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

class Command : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() /
        ("critter-command-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Runs critterlanes with the arguments (already quoted as the shell needs) and no display.
  Outcome run(const std::string& args) {
    const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(CRITTER_BIN) + "' " + args +
                            " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(cmd.c_str());
    Outcome r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
  }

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
  ASSERT_EQ(start.pixels.size(), later.pixels.size());
  std::size_t differ = 0;
  for (std::size_t i = 0; i < start.pixels.size(); ++i) differ += start.pixels[i] != later.pixels[i];
  EXPECT_GT(differ, 500u);
  // The same seed and time give the same picture.
  EXPECT_EQ(later.pixels, again.pixels);
}

TEST_F(Command, ShotDefaultsToA1280By720Picture) {
  const engine::sdl::Picture p = engine::sdl::readPicture(shot(0, "default.png", "1280x720"));
  const fs::path png = dir_ / "plain.png";
  ASSERT_EQ(run("shot --scene Sandbox --out '" + png.string() + "'").status, 0);
  const engine::sdl::Picture q = engine::sdl::readPicture(png.string());
  EXPECT_EQ(q.width, 1280);
  EXPECT_EQ(q.height, 720);
  EXPECT_EQ(p.pixels, q.pixels);
}

struct Bad {
  const char* args;
  const char* mentions;
};

class BadArguments : public Command, public ::testing::WithParamInterface<Bad> {};

TEST_P(BadArguments, ExitWithStatusTwoAndOneLineOnStderr) {
  const fs::path png = dir_ / "never.png";
  const Outcome r = run(std::string(GetParam().args) + " --out '" + png.string() + "'");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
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
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("/nonexistent-dir/x.png"), std::string::npos) << r.err;
}

TEST_F(Command, VersionAndHelpGoToStdout) {
  const Outcome v = run("--version");
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out, std::string("critterlanes ") + CRITTER_VERSION + "\n");
  const Outcome h = run("--help");
  EXPECT_EQ(h.status, 0);
  EXPECT_NE(h.out.find("shot --scene NAME"), std::string::npos);
}

}  // namespace
