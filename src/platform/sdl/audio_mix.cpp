/*
 * Turns each block of 16-bit sound into floats, lets one joined input add its samples, limits the
 * peaks and writes the result back in place. A SoundQueue is filled by push and drained by addTo,
 * and the size and time of each drain are what its clock is worked out from. FinalMix holds its
 * own lock while it calls the input, which then takes the queue's, so the locks nest in that
 * order. Limiter has no lock and relies on its caller's.
 */
#include "platform/sdl/audio_mix.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine::sdl {

namespace {
double secondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::mutex currentLock;
std::shared_ptr<FinalMix> current;  // guarded by currentLock
}  // namespace

// At 48000 frames a second and 0.1 s, keep_ is exp(-1/4800), so 4800 frames shrink a cut to about
// 37%.
Limiter::Limiter(int rate, int channels, double releaseSeconds)
    : channels_(std::max(1, channels)),
      keep_(static_cast<float>(std::exp(-1 / (std::max(1, rate) * std::max(releaseSeconds, 1e-6))))) {}

void Limiter::process(std::span<float> samples) {
  const auto step = static_cast<std::size_t>(channels_);
  for (std::size_t at = 0; at + step <= samples.size(); at += step) {
    const std::span<float> frame = samples.subspan(at, step);
    float peak = 0;
    for (float v : frame) peak = std::max(peak, std::abs(v));
    // What is taken off comes back a little each frame; a frame that would still go over the
    // ceiling takes off what it needs at once.
    cut_ *= keep_;
    // Decay alone only creeps towards zero; snapping it there lets quiet sound through unscaled
    // again.
    if (cut_ < 1e-4f) cut_ = 0;
    // A peak of 1.782 gives a cut of 0.5, which lands it on 0.891.
    if (peak * (1 - cut_) > kMixCeiling) cut_ = 1 - kMixCeiling / peak;
    if (cut_ > 0)
      for (float& v : frame) v = std::clamp(v * (1 - cut_), -kMixCeiling, kMixCeiling);
  }
}

SoundQueue::SoundQueue(int rate, int channels, float volume)
    : rate_(std::max(1, rate)), channels_(std::max(1, channels)), volume_(std::clamp(volume, 0.0f, 1.0f)) {}

std::size_t SoundQueue::queuedFrames() {
  const std::lock_guard<std::mutex> hold(lock_);
  return (samples_.size() - read_) / static_cast<std::size_t>(channels_);
}

void SoundQueue::push(std::span<const std::int16_t> samples) {
  const std::lock_guard<std::mutex> hold(lock_);
  // What the mixer has taken goes, so the queue stays short.
  samples_.erase(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(read_));
  // read_ indexes samples_, so it must return to 0 together with the erase or unread sound would
  // be skipped.
  read_ = 0;
  samples_.insert(samples_.end(), samples.begin(), samples.end());
}

double SoundQueue::heard() {
  const std::lock_guard<std::mutex> hold(lock_);
  if (taken_ == 0) return 0;
  const double last = static_cast<double>(lastTake_) / rate_;
  const double before = static_cast<double>(taken_ - lastTake_) / rate_;
  const double since = std::clamp(secondsNow() - lastTakeAt_, 0.0, last);
  // With 300 frames taken at 1000 a second, the last 100 of them just now, this runs from 0.1 up
  // to 0.2 and holds there until the next take.
  return std::max(0.0, before - last + since);
}

std::uint64_t SoundQueue::taken() {
  const std::lock_guard<std::mutex> hold(lock_);
  return taken_;
}

void SoundQueue::addTo(std::span<float> mix, float gain) {
  const std::lock_guard<std::mutex> hold(lock_);
  // When the queue runs short, the rest of the mix stays as it was.
  const std::size_t have = std::min(mix.size(), samples_.size() - read_);
  const float g = gain * volume_ / 32768.0f;
  if (g != 0)
    for (std::size_t i = 0; i < have; ++i) mix[i] += static_cast<float>(samples_[read_ + i]) * g;
  read_ += have;
  // The clock counts the sound that was heard (muted or not): a decoder that fell behind holds it.
  lastTake_ = have / static_cast<std::size_t>(channels_);
  taken_ += lastTake_;
  lastTakeAt_ = secondsNow();
}

FinalMix::FinalMix(int rate, int channels)
    : rate_(rate), channels_(std::max(1, channels)), limiter_(rate, channels) {}

void FinalMix::process(std::int16_t* stream, std::size_t samples) {
  const std::lock_guard<std::mutex> hold(lock_);
  mix_.resize(samples);
  // Dividing by the headroom undoes it: 16384 becomes 1.0, and 32767 nearly 2, which the limiter
  // then brings down.
  constexpr float kIn = 1 / (32768.0f * kMixHeadroom);
  for (std::size_t i = 0; i < samples; ++i) mix_[i] = static_cast<float>(stream[i]) * kIn;
  if (input_) input_->addTo(mix_, music_);
  limiter_.process(mix_);
  for (std::size_t i = 0; i < samples; ++i)
    stream[i] = static_cast<std::int16_t>(std::clamp(std::lrint(mix_[i] * 32768.0f), -32768L, 32767L));
}

void FinalMix::join(MixInput* input) {
  const std::lock_guard<std::mutex> hold(lock_);
  input_ = input;
}

void FinalMix::leave(MixInput* input) {
  const std::lock_guard<std::mutex> hold(lock_);
  // A late leave from an input already replaced must not remove its successor.
  if (input_ == input) input_ = nullptr;
}

void FinalMix::setMusicVolume(float volume) {
  const std::lock_guard<std::mutex> hold(lock_);
  music_ = std::clamp(volume, 0.0f, 1.0f);
}

std::shared_ptr<FinalMix> currentMix() {
  const std::lock_guard<std::mutex> hold(currentLock);
  return current;
}

void setCurrentMix(const std::shared_ptr<FinalMix>& mix) {
  const std::lock_guard<std::mutex> hold(currentLock);
  current = mix;
}

}  // namespace engine::sdl
