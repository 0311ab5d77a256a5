#include <gtest/gtest.h>

#include <algorithm>

#include <stdexcept>
#include <string>

#include "platform/facilities/webm.h"
#include "platform/files.h"
#include "platform/sdl/video_decoder.h"

namespace {

const std::string kTiny = std::string(CRITTER_TEST_FIXTURES) + "/tiny.webm";

TEST(VideoDecoder, DecodesAsManyPicturesOfTheSizeAndLengthTheContainerSays) {
  const auto info = engine::probeVideo(kTiny);
  ASSERT_TRUE(info);
  engine::sdl::VideoDecoder d(kTiny);
  EXPECT_EQ(d.width(), info->width);
  EXPECT_EQ(d.height(), info->height);
  EXPECT_NEAR(d.duration(), info->duration, 1e-3);
  int frames = 0;
  // Below zero, so a first picture at time 0 still passes the strictly-greater check.
  double last = -1;
  while (d.nextFrame()) {
    ++frames;
    ASSERT_EQ(d.pixels().size(), static_cast<std::size_t>(info->width * info->height));
    EXPECT_GT(d.frameTime(), last) << "pictures come in time order";
    last = d.frameTime();
  }
  EXPECT_EQ(frames, info->frames);
  EXPECT_LT(last, info->duration);
  EXPECT_FALSE(d.nextFrame()) << "the end stays the end";
}

// The window has its pictures made at the size it shows them: the size holds from the next picture
// on, the current one keeps its own until then, and 0 by 0 goes back to the film's size.
TEST(VideoDecoder, PicturesComeAtTheSizeAskedFromTheNextOneOn) {
  engine::sdl::VideoDecoder d(kTiny);
  const int w = d.filmWidth(), h = d.filmHeight();
  ASSERT_TRUE(d.nextFrame());
  d.setPictureSize(w / 2 + 1, h / 3 + 1);
  EXPECT_EQ(d.width(), w) << "the picture in hand is the film's size";
  EXPECT_EQ(d.pixels().size(), static_cast<std::size_t>(w * h));
  ASSERT_TRUE(d.nextFrame());
  EXPECT_EQ(d.width(), w / 2 + 1);
  EXPECT_EQ(d.height(), h / 3 + 1);
  EXPECT_EQ(d.pixels().size(), static_cast<std::size_t>((w / 2 + 1) * (h / 3 + 1)));
  EXPECT_EQ(d.pixels().front() >> 24, 0xFFu) << "scaled pictures are opaque too";
  d.setPictureSize(0, 0);
  ASSERT_TRUE(d.nextFrame());
  EXPECT_EQ(d.width(), w);
  EXPECT_EQ(d.height(), h);
  EXPECT_EQ(d.pixels().size(), static_cast<std::size_t>(w * h));
}

TEST(VideoDecoder, ThePicturesAreTheTestPatternsColours) {
  engine::sdl::VideoDecoder d(kTiny);
  ASSERT_TRUE(d.nextFrame());
  // The pattern's left part is bright and its pixels opaque; not everything is one colour.
  std::uint32_t first = d.pixels().front();
  bool varied = false;
  for (std::uint32_t p : d.pixels()) {
    EXPECT_EQ(p >> 24, 0xFFu);
    varied |= p != first;
  }
  EXPECT_TRUE(varied);
}

TEST(VideoDecoder, AdvanceToShowsThePictureDueAtThatTime) {
  engine::sdl::VideoDecoder d(kTiny);
  ASSERT_TRUE(d.advanceTo(0));
  EXPECT_EQ(d.framesDecoded(), 1);
  // The pictures start a few milliseconds in (the sound's lead); 10 a second from there.
  const double first = d.frameTime();
  EXPECT_GE(first, 0);
  EXPECT_LT(first, 0.05);
  ASSERT_TRUE(d.advanceTo(first + 0.55));
  // At 10 a second the pictures fall at first + 0, 0.1 ... 0.5, so at 0.55 the sixth is due and
  // the seventh, at 0.6, is not.
  EXPECT_NEAR(d.frameTime(), first + 0.5, 1e-6) << "the sixth is shown from half a second on";
  EXPECT_EQ(d.framesDecoded(), 6);
  ASSERT_TRUE(d.advanceTo(first + 0.55));
  EXPECT_EQ(d.framesDecoded(), 6) << "the same time shows the same picture";
  EXPECT_FALSE(d.advanceTo(5)) << "past the end";
  EXPECT_NEAR(d.frameTime(), first + 0.9, 1e-6) << "the last picture stays";
}

TEST(VideoDecoder, TheSoundTrackLastsAsLongAsTheFilm) {
  const auto info = engine::probeVideo(kTiny);
  ASSERT_TRUE(info);
  engine::sdl::VideoDecoder d(kTiny);
  ASSERT_TRUE(d.hasAudio());
  const auto samples = d.decodeAudio(44100, 2);
  // The samples of both channels are interleaved: dividing by 2 gives samples per channel, and by
  // 44100 gives seconds.
  const double seconds = static_cast<double>(samples.size()) / 2 / 44100;
  EXPECT_NEAR(seconds, info->duration, 0.05);
  int loud = 0;
  for (auto s : samples) loud += s > 3000 || s < -3000;
  EXPECT_GT(loud, 1000) << "a sine tone, not silence";
}

// Played a little at a time, the sound comes in pieces about the size asked for and adds up to the
// whole track, sample for sample.
TEST(SoundDecoder, DecodesInSmallPiecesTheSameSoundAsAllAtOnce) {
  const auto whole = engine::sdl::VideoDecoder(kTiny).decodeAudio(48000, 2);
  engine::sdl::SoundDecoder sound(kTiny, 48000, 2);
  std::vector<std::int16_t> pieces;
  std::size_t most = 0;
  int calls = 0;
  while (!sound.over()) {
    const std::size_t before = pieces.size();
    const std::size_t got = sound.decode(pieces, 480);  // 10 ms
    EXPECT_EQ(pieces.size() - before, got * 2);
    most = std::max(most, got);
    ++calls;
  }
  EXPECT_EQ(pieces, whole);
  EXPECT_GT(calls, 50) << "not all at once";
  EXPECT_LT(most, 480u + 2048u) << "at most one packet's worth more than asked";
  EXPECT_THROW(engine::sdl::SoundDecoder(std::string(CRITTER_TEST_FIXTURES) + "/no-such-film.webm", 48000, 2),
               std::runtime_error);
}

TEST(VideoDecoder, RefusesMissingAndDamagedFiles) {
  EXPECT_THROW(engine::sdl::VideoDecoder(std::string(CRITTER_TEST_FIXTURES) + "/no-such-film.webm"),
               std::runtime_error);
  const std::string garbage = ::testing::TempDir() + "/garbage.webm";
  // This file exists and can be read, so the refusal has to come from its contents.
  engine::files::writeBytes(garbage, std::vector<std::uint8_t>(4096, 0x5A));
  EXPECT_THROW(engine::sdl::VideoDecoder{garbage}, std::runtime_error);
}

}  // namespace
