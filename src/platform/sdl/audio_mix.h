#pragma once
// Internal to the backend: the last stage of the game's sound. SDL_mixer sums every effect and the
// tune at kMixHeadroom of their level, so that many sounding at once do not overflow its 16-bit sum;
// FinalMix then adds the film's sound, brings the whole back to its level and passes it through a
// Limiter that keeps every sample under kMixCeiling: a peak that would go over it turns the sound
// down at once, which comes back up over a tenth of a second, and anything quieter passes untouched.
// No SDL here: Audio hands FinalMix::process to the mixer as its post-mix step.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace engine::sdl {

// Effects and the tune are mixed at this share of their level...
inline constexpr float kMixHeadroom = 0.5f;
// ...and nothing leaves the mix louder than this (-1 dBFS; 1 is full scale).
inline constexpr float kMixCeiling = 0.891f;

class Limiter {
 public:
  // `channels` interleaved; the gain taken off a peak comes back with this time constant.
  Limiter(int rate, int channels, double releaseSeconds = 0.1);
  // In place, 1 = full scale. Every frame is turned down by one gain for all its channels (the
  // sound keeps its place between the speakers).
  void process(std::span<float> samples);
  // The gain the next frame starts from (1: the limiter is not acting).
  float gain() const { return 1 - cut_; }

 private:
  int channels_;
  float keep_;     // the share of the cut still taken off one frame later
  float cut_ = 0;  // how much the gain is turned down now
};

// A sound added to the mix after SDL_mixer's own.
class MixInput {
 public:
  virtual ~MixInput() = default;
  // Mixer thread: adds its next samples, times `gain`, to `mix` (interleaved, 1 = full scale). Called
  // for every stretch of sound, with a gain of 0 too, so that what it counts keeps time.
  virtual void addTo(std::span<float> mix, float gain) = 0;
};

// Sound decoded ahead on the game thread and taken by the mixer as it is heard (the film's). What the
// mixer has taken is its clock.
class SoundQueue final : public MixInput {
 public:
  // `volume` 0..1 is its own level (the film's); the mix adds the player's music volume to it.
  SoundQueue(int rate, int channels, float volume);

  // Frames decoded and not yet taken.
  std::size_t queuedFrames();
  // Appends interleaved samples (dropping what the mixer has taken).
  void push(std::span<const std::int16_t> samples);
  // The queue's second being heard now: what the mixer took before its last take is playing out,
  // its last take follows (the device plays one take while the next is mixed).
  double heard();
  // Frames the mixer has taken so far.
  std::uint64_t taken();

  void addTo(std::span<float> mix, float gain) override;

 private:
  std::mutex lock_;
  std::vector<std::int16_t> samples_;  // [read_, size) not yet taken
  std::size_t read_ = 0;
  int rate_;
  int channels_;
  float volume_;
  std::uint64_t taken_ = 0;     // frames taken by the mixer so far
  std::uint64_t lastTake_ = 0;  // frames of its last take
  double lastTakeAt_ = 0;       // when that was (steady clock, seconds)
};

class FinalMix {
 public:
  FinalMix(int rate, int channels);

  // Mixer thread: SDL_mixer's sum (signed 16-bit, interleaved, at kMixHeadroom) in place becomes the
  // sound heard: with the input joined, at full level, under the ceiling.
  void process(std::int16_t* stream, std::size_t samples);
  // The film's sound joins the mix, in place of any other; once leave() returns the mixer no longer
  // reaches it.
  void join(MixInput* input);
  void leave(MixInput* input);
  // The player's music volume 0..1: the joined input (the film's sound) plays at it.
  void setMusicVolume(float volume);
  int rate() const { return rate_; }
  int channels() const { return channels_; }

 private:
  std::mutex lock_;
  int rate_;
  int channels_;
  Limiter limiter_;
  MixInput* input_ = nullptr;
  float music_ = 1;
  std::vector<float> mix_;
};

// The mix of the mixer the game's Audio has opened; null while none is open. Kept alive by whoever
// holds it, though it is only heard while the Audio that made it is.
std::shared_ptr<FinalMix> currentMix();
void setCurrentMix(const std::shared_ptr<FinalMix>& mix);

}  // namespace engine::sdl
