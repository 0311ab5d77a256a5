#include "platform/sdl/video_screen.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "platform/facilities/video.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/sdl/video_decoder.h"

namespace engine::sdl {

namespace {
// How much of the film's sound is kept decoded ahead of what is heard: enough for a few slow
// frames, little enough to decode in a fraction of a frame.
constexpr double kSoundAhead = 0.3;

VideoPlayer* playingFilm(World& world) {
  VideoPlayer* found = nullptr;
  world.forEachObject([&](GameObject& o) {
    if (found || !o.activeInHierarchy()) return;
    if (auto* p = o.getComponent<VideoPlayer>(); p && p->isActiveAndEnabled() && p->isPlaying()) found = p;
  });
  return found;
}

double secondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The film's sound on its way to the speakers: the game thread decodes into `samples`, the mixer's
// thread takes from it after everything else is mixed and counts what it took, which is the clock
// the pictures follow.
struct SoundLine {
  std::mutex lock;
  std::vector<std::int16_t> samples;  // decoded, interleaved; [read, size) not yet taken
  std::size_t read = 0;
  int channels = 2;
  int rate = 44100;
  int volume = MIX_MAX_VOLUME;
  std::uint64_t taken = 0;     // frames taken by the mixer so far
  std::uint64_t lastTake = 0;  // frames of its last take
  double lastTakeAt = 0;       // when that was (secondsNow)

  // Mixer thread: adds what is there to the mixed stream.
  static void mix(void* self, Uint8* stream, int bytes) {
    auto& line = *static_cast<SoundLine*>(self);
    const std::lock_guard<std::mutex> hold(line.lock);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    const std::size_t wanted = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
    const std::size_t have = std::min(wanted, line.samples.size() - line.read);
    for (std::size_t i = 0; i < have; ++i) {
      const int v = out[i] + line.samples[line.read + i] * line.volume / MIX_MAX_VOLUME;
      out[i] = static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
    }
    line.read += have;
    // The clock counts the film's sound that was heard: a decoder that fell behind holds it back.
    line.lastTake = have / static_cast<std::size_t>(line.channels);
    line.taken += line.lastTake;
    line.lastTakeAt = secondsNow();
  }

  // The film's second being heard now: what the mixer took before its last take is playing out, its
  // last take follows (the device plays one take while the next is mixed).
  double heard() {
    const std::lock_guard<std::mutex> hold(lock);
    if (taken == 0) return 0;
    const double before = static_cast<double>(taken - lastTake) / rate;
    const double since = std::clamp(secondsNow() - lastTakeAt, 0.0, static_cast<double>(lastTake) / rate);
    return std::max(0.0, before - static_cast<double>(lastTake) / rate + since);
  }
};
}  // namespace

struct VideoFeed::Impl {
  // The showing being fed: its player and which of the player's starts it is.
  Ref<VideoPlayer> player;
  std::uint64_t showing = 0;
  std::unique_ptr<VideoDecoder> decoder;
  int fed = 0;  // the decoder's picture count last handed to the surface

  bool mixer = false;
  int rate = 0;
  int channels = 0;
  std::unique_ptr<SoundDecoder> sound;
  std::unique_ptr<SoundLine> line;  // registered with the mixer while `sound` plays
  std::vector<std::int16_t> decoded;
  bool soundOver = false;  // decoded to the end and all of it taken

  // The measure of a showing, told on the log when it ends.
  struct Measure {
    int frames = 0;
    double offsetSum = 0, offsetMost = 0;
    double decodeMost = 0;  // seconds spent decoding sound in one frame
  } measure;

  Impl() {
    Uint16 format = 0;
    mixer = Mix_QuerySpec(&rate, &format, &channels) != 0 && format == AUDIO_S16SYS && channels > 0;
  }
  ~Impl() { stopSound(); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  void stopSound() {
    if (line) Mix_SetPostMix(nullptr, nullptr);  // waits for the mixer to leave the line
    line.reset();
    sound.reset();
    std::vector<std::int16_t>().swap(decoded);
    soundOver = false;
  }

  void tell() {
    if (measure.frames == 0) return;
    char text[200];
    std::snprintf(text, sizeof text,
                  "Film: %d frames against the sound's clock: off by %.1f ms on average, %.1f ms at most; "
                  "sound decoding took at most %.1f ms in a frame",
                  measure.frames, 1000 * measure.offsetSum / measure.frames, 1000 * measure.offsetMost,
                  1000 * measure.decodeMost);
    log(text);
  }

  // Everything of the showing is given back: decoders, sound, the picture.
  void end(VideoSurface& surface) {
    tell();
    measure = {};
    stopSound();
    decoder.reset();
    player.reset();
    surface.clear();
  }

  // Keeps kSoundAhead of sound decoded ahead of the mixer; a little each frame.
  void feedSound() {
    if (!line || !sound) return;
    const double from = secondsNow();
    std::size_t queued = 0;
    {
      const std::lock_guard<std::mutex> hold(line->lock);
      queued = (line->samples.size() - line->read) / static_cast<std::size_t>(channels);
      if (sound->over() && queued == 0) soundOver = true;
    }
    const auto target = static_cast<std::size_t>(kSoundAhead * rate);
    if (sound->over() || queued >= target) return;
    decoded.clear();
    try {
      sound->decode(decoded, target - queued);
    } catch (const std::exception& e) {
      log(std::string("The film goes on without sound: ") + e.what());
      stopSound();
      return;
    }
    {
      const std::lock_guard<std::mutex> hold(line->lock);
      auto& s = line->samples;
      // What the mixer has taken goes, so the line stays short.
      s.erase(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(line->read));
      line->read = 0;
      s.insert(s.end(), decoded.begin(), decoded.end());
    }
    measure.decodeMost = std::max(measure.decodeMost, secondsNow() - from);
  }

  void startSound(const VideoPlayer& p) {
    if (!mixer || !decoder || !decoder->hasAudio()) return;
    try {
      sound = std::make_unique<SoundDecoder>(p.url, rate, channels);
    } catch (const std::exception& e) {
      log(std::string("The film plays without sound: ") + e.what());
      return;
    }
    line = std::make_unique<SoundLine>();
    line->channels = channels;
    line->rate = rate;
    line->volume = static_cast<int>(std::clamp(p.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME);
    feedSound();
    if (line) Mix_SetPostMix(&SoundLine::mix, line.get());
  }

  void start(VideoPlayer& p, VideoSurface& surface) {
    end(surface);
    player = Ref<VideoPlayer>(&p);
    showing = p.showing();
    fed = 0;
    try {
      decoder = std::make_unique<VideoDecoder>(p.url);
    } catch (const std::exception& e) {
      p.fail(e.what());
      return;
    }
    startSound(p);
  }

  void update(World& world, VideoSurface& surface) {
    VideoPlayer* current = player.get();
    if (current &&
        (!current->isPlaying() || !current->isActiveAndEnabled() || current->showing() != showing)) {
      end(surface);
      current = nullptr;
    }
    if (!current) {
      VideoPlayer* next = playingFilm(world);
      if (!next) {
        if (surface.playing()) surface.clear();
        return;
      }
      start(*next, surface);
      current = next;
    }
    if (!decoder) return;
    feedSound();
    // While its sound plays the film keeps the sound's time; without sound (or after it) game time.
    const bool clocked = line && !soundOver;
    if (clocked) current->followClock(line->heard());
    const double at = current->time();
    try {
      // The picture nearest the time: half a picture's length ahead.
      const double half = decoder->frameInterval() / 2;
      decoder->advanceTo(at + half);
    } catch (const std::exception& e) {
      current->fail(e.what());
      end(surface);
      return;
    }
    if (decoder->framesDecoded() != fed) {
      fed = decoder->framesDecoded();
      surface.setFrame(decoder->width(), decoder->height(), decoder->pixels());
    }
    if (clocked && decoder->framesDecoded() > 0) {
      const double off = std::abs(decoder->frameTime() - at);
      ++measure.frames;
      measure.offsetSum += off;
      measure.offsetMost = std::max(measure.offsetMost, off);
    }
    surface.setPlaying(true);
  }
};

VideoFeed::VideoFeed() : impl_(std::make_unique<Impl>()) {}
VideoFeed::~VideoFeed() = default;
void VideoFeed::update(World& world, VideoSurface& surface) { impl_->update(world, surface); }

}  // namespace engine::sdl
