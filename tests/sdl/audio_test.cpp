// Music from files on SDL's dummy audio driver: a tune plays, a damaged file leaves the game silent
// and running.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/app.h"
#include "platform/log.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/effect_files.h"
#include "platform/sdl/tones.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace {

namespace fs = std::filesystem;

// Gives each case an empty music folder and a world whose one source is already playing the
// looping clip "day". The Audio is left to the cases, which put their files in the folder first,
// then open the audio and point it there. Nothing sounds until audio.update(w_) looks at the
// sources.
class Music : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A folder of this process's own: suites of other builds run side by side with the same tests.
    std::string pattern = (fs::temp_directory_path() / "critter-music-XXXXXX").string();
    // A failure here is fatal, so the test body does not run without a folder of its own.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    auto& o = w_.createObject("music");
    source_ = &o.addComponent<engine::AudioSource>();
    source_->clip = "day";
    source_->loop = true;
    source_->play();
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  engine::World w_;
  engine::AudioSource* source_ = nullptr;
};

TEST_F(Music, ATuneFilePlaysWhileItsSourcePlays) {
  fs::copy_file(fs::path(engine::app::packagePath()) / "sounds" / "day.ogg", dir_ / "day.ogg");
  // Built only now because SDL looks at SDL_AUDIODRIVER when audio is opened, and SetUp has set it
  // by then.
  engine::sdl::Audio audio;
  if (!audio.available()) GTEST_SKIP() << "no audio device, not even the dummy one";
  audio.setMusicFolder(dir_.string());
  audio.update(w_);
  EXPECT_EQ(audio.tune(), "day");
  EXPECT_TRUE(audio.tunePlaying());
  // Stopping changes only the source; the audio follows at its next update.
  source_->stop();
  audio.update(w_);
  EXPECT_EQ(audio.tune(), "");
  EXPECT_FALSE(audio.tunePlaying());
}

// The next menu screen asks for the tune that is playing: it plays on, not from the start again.
TEST_F(Music, ATuneAskedForByTheNextSourcePlaysOn) {
  fs::copy_file(fs::path(engine::app::packagePath()) / "sounds" / "day.ogg", dir_ / "day.ogg");
  fs::copy_file(fs::path(engine::app::packagePath()) / "sounds" / "menu.ogg", dir_ / "menu.ogg");
  engine::sdl::Audio audio;
  if (!audio.available()) GTEST_SKIP() << "no audio device, not even the dummy one";
  audio.setMusicFolder(dir_.string());
  audio.update(w_);
  ASSERT_EQ(audio.tuneStarts(), 1);
  // Swaps the playing source for a new one, as a change of screen does. The audio is not updated
  // between the two, so it never sees the world without a source. source_ has to be set again
  // because the old component goes with its object.
  const auto next = [&](const char* clip) {
    w_.destroy(source_->gameObject());
    w_.advance(0.02);
    auto& o = w_.createObject("music");
    source_ = &o.addComponent<engine::AudioSource>();
    source_->clip = clip;
    source_->loop = true;
    source_->play();
    audio.update(w_);
  };
  next("day");
  EXPECT_EQ(audio.tune(), "day");
  EXPECT_TRUE(audio.tunePlaying());
  // The count of starts is what tells playing on from starting again: tune() and tunePlaying()
  // would read the same in both cases.
  EXPECT_EQ(audio.tuneStarts(), 1) << "played on";
  next("menu");
  EXPECT_EQ(audio.tune(), "menu");
  EXPECT_EQ(audio.tuneStarts(), 2) << "another tune starts from its beginning";
}

TEST_F(Music, ADamagedFileLeavesTheGameSilentAndRunning) {
  // The text opens with "OggS", the mark at the start of a real Ogg page, so the first four bytes
  // look right and the damage shows only further in.
  std::ofstream(dir_ / "day.ogg") << "OggS this is not a tune at all";
  engine::sdl::Audio audio;
  if (!audio.available()) GTEST_SKIP() << "no audio device, not even the dummy one";
  audio.setMusicFolder(dir_.string());
  // Set up before the first update, so that the message about the damaged file is caught whenever
  // the audio first tries it.
  engine::LogCapture log;
  // Thirty frames of 1/60 s make half a second of game time, with one effect queued in each.
  for (int frame = 0; frame < 30; ++frame) {
    w_.queueOneShot("place");
    w_.advance(1.0 / 60);
    audio.update(w_);
  }
  EXPECT_FALSE(audio.tunePlaying());
  EXPECT_GT(w_.fixedSteps(), 20) << "the game went on";
  // Whatever no update had collected would still be queued here, so an empty result shows that the
  // failed tune did not hold up the effects.
  EXPECT_TRUE(w_.takeOneShots().empty()) << "effects still taken";
  int told = 0;
  for (const auto& line : log.lines()) told += line.find("day.ogg") != std::string::npos;
  EXPECT_EQ(told, 1) << "said once, not every frame";
}

// A folder of effect files of the test's own (their contents matter only where they are played).
class EffectFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "critter-effects-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  void add(const std::string& name) { std::ofstream(dir_ / name) << "x"; }

  fs::path dir_;
};

TEST_F(EffectFolder, VariantsTakeTurnsNeverTheSameTwiceInARow) {
  // Number 4 is left out on purpose: the count stops at the first missing number, so shoot_5.ogg
  // is not a variant and three remain.
  for (const char* f : {"shoot_1.ogg", "shoot_2.ogg", "shoot_3.ogg", "shoot_5.ogg"}) add(f);
  engine::sdl::EffectFiles files(dir_.string());
  ASSERT_EQ(files.files("shoot").size(), 3u) << "variants are numbered from 1 without a gap";
  std::map<std::string, int> played;
  // Starts empty, which no variant's path is, so the first pick passes the comparison too.
  std::string last;
  for (int k = 0; k < 300; ++k) {
    const std::string now = files.pick("shoot");
    EXPECT_NE(now, last) << "at pick " << k;
    ++played[now];
    last = now;
  }
  ASSERT_EQ(played.size(), 3u);
  // An even share of 300 picks over 3 files is 100 each; the bound of 60 leaves room for a random
  // order.
  for (const auto& [file, times] : played) EXPECT_GT(times, 60) << file << " is heard about as often";
}

TEST_F(EffectFolder, OneFileOldNamesAndMissingClips) {
  add("coin.ogg");
  add("refuse.ogg");
  add("coin_1.ogg");  // the plain file wins over variants
  engine::sdl::EffectFiles files(dir_.string());
  struct Case {
    const char* clip;
    std::string file;
  } const cases[] = {
      {"coin", (dir_ / "coin.ogg").string()},
      {"refuse", (dir_ / "refuse.ogg").string()},
      {"refused", (dir_ / "refuse.ogg").string()},  // the name the buttons have always used
      {"blast", ""},
      {"", ""},
  };
  // Each clip is picked twice because a single file, unlike variants, has to be given again right
  // away. A clip without a file gives an empty path both times.
  for (const Case& c : cases) {
    EXPECT_EQ(files.pick(c.clip), c.file) << c.clip;
    EXPECT_EQ(files.pick(c.clip), c.file) << c.clip << ", again";
  }
}

TEST(Effects, TheGamesFilesPlayAndAClipWithoutOneGetsATone) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::sdl::Audio audio;
  if (!audio.available()) GTEST_SKIP() << "no audio device, not even the dummy one";
  engine::World w;
  engine::LogCapture log;
  for (const char* clip : {"shoot", "hit", "bite", "blast", "splash", "pickup", "coin", "place", "refused",
                           "remove", "button", "win", "lose"}) {
    // One clip is queued per update, so lastEffect() below can only speak of this one.
    w.queueOneShot(clip);
    audio.update(w);
    const std::string file = audio.lastEffect();
    EXPECT_NE(file.find("/effects/"), std::string::npos) << clip << " plays its file";
  }
  w.queueOneShot("no-such-effect");
  audio.update(w);
  EXPECT_EQ(audio.lastEffect(), "") << "a made-up tone";
  // Checked after the loop for all the clips together, the made-up tone included: a file that was
  // found but failed to play would have left such a line.
  for (const auto& line : log.lines()) EXPECT_EQ(line.find("cannot be played"), std::string::npos) << line;
}

TEST(Effects, TheBattlesOwnEffectsDifferFromEachOther) {
  const auto place = engine::sdl::synthesize("place", false), shoot = engine::sdl::synthesize("shoot", false);
  const auto hit = engine::sdl::synthesize("hit", false), pickup = engine::sdl::synthesize("pickup", false);
  // Each effect must have samples, be loud enough to hear (a peak above 0.05) and stay within full
  // scale, which is 1.
  for (const auto* s : {&place, &shoot, &hit, &pickup}) {
    ASSERT_FALSE(s->empty());
    float peak = 0;
    for (float v : *s) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, 1.0f);
  }
  // Different lengths already prove that two sounds are not the same, without comparing their
  // samples.
  EXPECT_NE(place.size(), shoot.size());
  EXPECT_NE(hit.size(), pickup.size());
}

}  // namespace
