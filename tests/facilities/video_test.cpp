/*
 * Checks how a film file is probed and how it plays in a game world, against one short clip. The
 * probe tests hand over a path or raw bytes and look at the facts or the reason that come back.
 * The player tests put a VideoPlayer into a fresh World, move that world's time by hand and count
 * the calls of an end listener, so no real time has to pass. A world step is 0.02 s, and the step
 * counts they expect follow from that and the clip's length.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/facilities/video.h"
#include "platform/facilities/webm.h"
#include "platform/files.h"
#include "platform/game_events.h"
#include "platform/log.h"
#include "platform/world.h"

namespace {

const std::string kTiny = std::string(CRITTER_TEST_FIXTURES) + "/tiny.webm";

// What `ffprobe -count_frames` says of the tiny clip.
constexpr int kTinyFrames = 10;
constexpr double kTinyDuration = 1.008;

TEST(WebmProbe, ReadsTheTinyClipsDurationSizeFramesAndSound) {
  std::string why;
  const auto info = engine::probeVideo(kTiny, &why);
  ASSERT_TRUE(info) << why;
  EXPECT_NEAR(info->duration, kTinyDuration, 1e-6);
  EXPECT_EQ(info->width, 64);
  EXPECT_EQ(info->height, 36);
  EXPECT_EQ(info->frames, kTinyFrames);
  EXPECT_EQ(info->videoCodec, "V_VP9");
  EXPECT_EQ(info->audioCodec, "A_OPUS");
  EXPECT_EQ(info->audioRate, 48000);
  EXPECT_EQ(info->audioChannels, 1);
}

TEST(WebmProbe, RefusesMissingForeignAndCutFiles) {
  const auto bytes = engine::files::readBytes(kTiny);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // The filler has the clip's own size, so only its content can give it away. Both cuts come from
  // the real clip, which must therefore be readable and hold at least 20 bytes.
  std::vector<Case> cases{
      {"empty", {}},
      {"not a container", std::vector<std::uint8_t>(bytes.size(), 0x41)},
      {"cut in its clusters", {bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() * 2 / 3)}},
      {"cut in its header", {bytes.begin(), bytes.begin() + 20}},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(engine::probeVideo(c.bytes, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
  std::string why;
  EXPECT_FALSE(engine::probeVideo(std::string(CRITTER_TEST_FIXTURES) + "/no-such-film.webm", &why));
  EXPECT_FALSE(why.empty());
}

// The film's starts and ends as the event channel tells them.
struct Watch {
  engine::GameEventCapture events;
  // An event without a state gives an empty string, so a missing field shows up as a failed
  // comparison.
  std::vector<std::pair<double, std::string>> seen() const {
    std::vector<std::pair<double, std::string>> out;
    for (const auto& e : events.named("video")) out.emplace_back(e.t, e.text("state").value_or(""));
    return out;
  }
};

// The listener keeps a reference to `ends`, so the caller's counter must be alive whenever the
// world is stepped.
engine::VideoPlayer& player(engine::World& w, const std::string& url, int& ends) {
  auto& p = w.createObject("Video").addComponent<engine::VideoPlayer>();
  p.url = url;
  p.addEndListener([&ends] { ++ends; });
  return p;
}

TEST(VideoPlayer, EndsOnceInTheStepWhereTheFilmsDurationHasRun) {
  engine::World w;
  Watch watch;
  int ends = 0;
  engine::VideoPlayer& p = player(w, kTiny, ends);
  w.step();  // creation: the film starts at the first step's time
  ASSERT_TRUE(p.isPlaying());
  EXPECT_NEAR(p.length(), kTinyDuration, 1e-6);
  // 1.008 s is 50.4 steps: the end comes in the 51st step after the start.
  for (int i = 0; i < 50; ++i) w.step();
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(p.isPlaying());
  w.step();
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(p.ended());
  for (int i = 0; i < 100; ++i) w.step();
  EXPECT_EQ(ends, 1);
  const auto seen = watch.seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].second, "started");
  // The end carries the time of the step that noticed it, 51 * 0.02 = 1.02 s after the start, not
  // the film's own 1.008 s.
  EXPECT_NEAR(seen[1].first - seen[0].first, 1.02, 1e-6);
  EXPECT_EQ(seen[1].second, "ended");
}

TEST(VideoPlayer, FollowsGameTimeSoAPauseHoldsTheFilm) {
  engine::World w;
  int ends = 0;
  engine::VideoPlayer& p = player(w, kTiny, ends);
  w.advance(0.5);
  const double shown = p.time();
  w.setTimeScale(0);
  // Adds up to 4 s, almost four times the clip, so a film that ignored the time scale would have
  // ended.
  for (int i = 0; i < 200; ++i) w.advance(0.02);
  EXPECT_EQ(p.time(), shown);
  EXPECT_EQ(ends, 0);
}

// The window hears the sound later or sooner than game time says: the film takes the sound's time
// and runs on from there, and ends when the sound's time says its length has run.
TEST(VideoPlayer, FollowsTheClockItIsGivenAndRunsOnFromIt) {
  engine::World w;
  int ends = 0;
  engine::VideoPlayer& p = player(w, kTiny, ends);
  w.step();
  for (int i = 0; i < 10; ++i) w.step();
  EXPECT_NEAR(p.time(), 0.2, 1e-6);
  p.followClock(0.15);  // the sound is 50 ms behind
  EXPECT_NEAR(p.time(), 0.15, 1e-9);
  w.step();
  EXPECT_NEAR(p.time(), 0.17, 1e-6) << "game time runs on from the sound's time";
  p.followClock(0.9);  // and ahead
  // Five steps bring 0.9 to 1.0, still short of 1.008; only the sixth passes it.
  for (int i = 0; i < 5; ++i) w.step();
  EXPECT_EQ(ends, 0);
  w.step();  // 1.02 > 1.008
  EXPECT_EQ(ends, 1);
  p.followClock(0.5);
  EXPECT_NEAR(p.time(), kTinyDuration, 1e-6) << "an ended film is not moved";
  p.followClock(-3);
  EXPECT_GE(p.time(), 0);
}

TEST(VideoPlayer, AMissingOrDamagedFileEndsAtOnceWithOneLogLine) {
  const std::string damaged = ::testing::TempDir() + "/damaged.webm";
  auto bytes = engine::files::readBytes(kTiny);
  bytes.resize(bytes.size() / 2);
  engine::files::writeBytes(damaged, bytes);
  for (const std::string& url : {std::string(CRITTER_TEST_FIXTURES) + "/no-such-film.webm", damaged}) {
    engine::World w;
    // Made anew for each url, so the count of one line below belongs to this film alone.
    engine::LogCapture log;
    int ends = 0;
    engine::VideoPlayer& p = player(w, url, ends);
    w.step();
    EXPECT_EQ(ends, 1) << url;
    EXPECT_FALSE(p.isPlaying());
    ASSERT_EQ(log.lines().size(), 1u) << url;
    EXPECT_NE(log.lines()[0].find(url), std::string::npos);
    // Further steps must neither try the file again nor report a second end.
    for (int i = 0; i < 10; ++i) w.step();
    EXPECT_EQ(ends, 1);
  }
}

TEST(VideoPlayer, StopEndsWithoutTheEvent) {
  engine::World w;
  int ends = 0;
  engine::VideoPlayer& p = player(w, kTiny, ends);
  w.step();
  p.stop();
  // 100 steps are 2 s, well past the point where the running film would have called the listener.
  for (int i = 0; i < 100; ++i) w.step();
  EXPECT_EQ(ends, 0);
  EXPECT_FALSE(p.ended());
}

}  // namespace
