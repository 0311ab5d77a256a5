// The last stage of the game's sound: the limiter, the final mix that brings SDL_mixer's sum back to
// its level, and the film's sound in it at the player's music volume.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/sdl/audio.h"
#include "platform/sdl/audio_mix.h"

namespace {

using engine::sdl::FinalMix;
using engine::sdl::kMixCeiling;
using engine::sdl::kMixHeadroom;
using engine::sdl::Limiter;
using engine::sdl::SoundQueue;

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// `seconds` of a stereo sine at `amplitude` (1 = full scale), the same in both channels.
std::vector<float> sine(double seconds, float amplitude, double hertz = 440) {
  std::vector<float> out;
  const auto frames = static_cast<std::size_t>(seconds * kRate);
  for (std::size_t i = 0; i < frames; ++i) {
    const auto v = static_cast<float>(amplitude * std::sin(2 * kPi * hertz * static_cast<double>(i) / kRate));
    out.push_back(v);
    out.push_back(v);
  }
  return out;
}

float peak(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  float most = 0;
  for (std::size_t i = from; i < std::min(to, s.size()); ++i) most = std::max(most, std::abs(s[i]));
  return most;
}

TEST(Limiter, QuietSoundPassesUntouched) {
  for (const float amplitude : {0.0f, 0.1f, 0.5f, kMixCeiling}) {
    Limiter limiter(kRate, 2);
    const std::vector<float> in = sine(0.5, amplitude);
    std::vector<float> out = in;
    limiter.process(out);
    EXPECT_EQ(out, in) << "amplitude " << amplitude;
    EXPECT_EQ(limiter.gain(), 1.0f);
  }
}

// Peaks above the ceiling, however loud and however short, come out at or under it.
TEST(Limiter, NothingComesOutOverTheCeiling) {
  struct Case {
    const char* what;
    std::vector<float> in;
  };
  std::vector<float> click(2000, 0.2f);
  click[1000] = 1.9f;  // one sample far over, in the left channel only
  std::vector<Case> cases{{"a loud tone", sine(0.3, 1.6f)},
                          {"just over", sine(0.3, kMixCeiling * 1.01f)},
                          {"a low loud hum", sine(0.3, 2.0f, 40)},
                          {"one sample of a click", click}};
  for (auto& c : cases) {
    Limiter limiter(kRate, 2);
    std::vector<float> out = c.in;
    limiter.process(out);
    EXPECT_LE(peak(out), kMixCeiling) << c.what;
    EXPECT_GT(peak(out), kMixCeiling * 0.9f) << c.what << ": turned down, not silenced";
  }
}

// Both channels of a frame are turned down by the same gain: the sound keeps its place.
TEST(Limiter, BothChannelsTurnDownTogether) {
  Limiter limiter(kRate, 2);
  std::vector<float> frame{1.8f, 0.45f};
  limiter.process(frame);
  EXPECT_NEAR(frame[0], kMixCeiling, 1e-6);
  EXPECT_NEAR(frame[1], 0.45f * kMixCeiling / 1.8f, 1e-6);
}

// After a loud stretch the level comes back within a fraction of a second, then all the way.
TEST(Limiter, TheLevelComesBackAfterAPeak) {
  Limiter limiter(kRate, 2);
  std::vector<float> loud = sine(0.2, 1.5f);
  limiter.process(loud);
  EXPECT_LT(limiter.gain(), 0.7f);
  const std::vector<float> quiet = sine(2.0, 0.3f);
  std::vector<float> out = quiet;
  limiter.process(out);
  const std::size_t half = kRate;  // samples of half a second, two channels
  EXPECT_NEAR(peak(out, half, 2 * half), 0.3f, 0.3f * 0.01f) << "back within 1% after half a second";
  EXPECT_EQ(limiter.gain(), 1.0f);
  EXPECT_EQ(std::vector<float>(out.end() - 1000, out.end()),
            std::vector<float>(quiet.end() - 1000, quiet.end()));
}

// A sound added after SDL_mixer's sum that records what the mix asked of it.
struct Tone final : engine::sdl::MixInput {
  float level = 0;
  std::vector<float> gains;
  void addTo(std::span<float> mix, float gain) override {
    gains.push_back(gain);
    for (float& v : mix) v += level * gain;
  }
};

std::vector<std::int16_t> mixed(FinalMix& mix, std::vector<std::int16_t> stream) {
  mix.process(stream.data(), stream.size());
  return stream;
}

// SDL_mixer sums at kMixHeadroom; the final mix gives every sample its level back exactly.
TEST(FinalMix, GivesTheMixedSoundItsLevelBack) {
  FinalMix mix(kRate, 2);
  std::vector<std::int16_t> in;
  for (int i = -8000; i <= 8000; i += 16) in.push_back(static_cast<std::int16_t>(i));
  const std::vector<std::int16_t> out = mixed(mix, in);
  for (std::size_t i = 0; i < in.size(); ++i)
    ASSERT_EQ(out[i], std::lrint(in[i] / kMixHeadroom)) << "sample " << i;
}

// A mix that would overflow at full level (SDL_mixer's sum near its own full scale) is held under
// the ceiling: no sample reaches full scale.
TEST(FinalMix, AnOverloadedMixDoesNotClip) {
  FinalMix mix(kRate, 2);
  std::vector<std::int16_t> in;
  for (float v : sine(0.5, 1.0f)) in.push_back(static_cast<std::int16_t>(v * 32767));
  const std::vector<std::int16_t> out = mixed(mix, in);
  const auto most = std::abs(static_cast<int>(*std::max_element(
      out.begin(), out.end(), [](auto a, auto b) { return std::abs(int(a)) < std::abs(int(b)); })));
  EXPECT_LE(most, std::lrint(kMixCeiling * 32768));
  EXPECT_GT(most, std::lrint(kMixCeiling * 32768 * 0.9));
}

// The film's sound plays at the player's music volume: silent at 0, yet its clock runs on.
TEST(FinalMix, TheFilmsSoundFollowsTheMusicVolume) {
  for (const float music : {0.0f, 0.3f, 1.0f}) {
    FinalMix mix(kRate, 2);
    SoundQueue film(kRate, 2, 1.0f);
    const std::vector<std::int16_t> track(2 * 512, 10000);
    film.push(track);
    mix.setMusicVolume(music);
    mix.join(&film);
    const std::vector<std::int16_t> effects(2 * 256, 1000);  // SDL_mixer's sum, at headroom
    const std::vector<std::int16_t> out = mixed(mix, effects);
    for (std::int16_t v : out)
      ASSERT_EQ(v, std::lrint(1000 / kMixHeadroom + 10000 * music)) << "music volume " << music;
    EXPECT_EQ(film.taken(), 256u) << "the film's clock counts what was heard, even muted";
    EXPECT_EQ(film.queuedFrames(), 256u);
    mix.leave(&film);
    EXPECT_EQ(mixed(mix, effects), std::vector<std::int16_t>(effects.size(), 2000)) << "once it has left";
    EXPECT_EQ(film.taken(), 256u);
  }
}

// The Music setting reaches the film's sound through the game's Audio.
TEST(FinalMix, TheAudiosMusicVolumeIsTheFilmsVolume) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_EQ(engine::sdl::currentMix(), nullptr) << "no mix before the game's audio opens";
  {
    engine::sdl::Audio audio;
    if (!audio.available()) GTEST_SKIP() << "no audio device, not even the dummy one";
    const auto mix = engine::sdl::currentMix();
    ASSERT_NE(mix, nullptr);
    Tone film;
    mix->join(&film);
    audio.setVolumes(0.4f, 1.0f);
    std::vector<std::int16_t> stream(64, 0);
    mix->process(stream.data(), stream.size());
    mix->leave(&film);
    ASSERT_FALSE(film.gains.empty());
    EXPECT_EQ(film.gains.back(), 0.4f);
  }
  EXPECT_EQ(engine::sdl::currentMix(), nullptr) << "the mix goes with the audio";
}

}  // namespace
