#include "platform/sdl/video_screen.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/facilities/video.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/sdl/audio_mix.h"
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

// A showing's decoders, opened with the first picture and the first sound decoded: the costly part
// of a film's start, which the window does on a thread of its own.
struct Opened {
  std::unique_ptr<VideoDecoder> decoder;
  std::string failure;  // why there is no decoder
  std::unique_ptr<SoundDecoder> sound;
  std::string soundFailure;  // why a film with a sound track plays without it
  std::vector<std::int16_t> firstSound;
};

// The largest size of the film's shape inside `area` (0 by 0: the film's own size).
void fitPictures(VideoDecoder& decoder, int areaWidth, int areaHeight) {
  const int fw = decoder.filmWidth(), fh = decoder.filmHeight();
  if (areaWidth <= 0 || areaHeight <= 0 || fw <= 0 || fh <= 0) {
    decoder.setPictureSize(0, 0);
    return;
  }
  const double scale = std::min(static_cast<double>(areaWidth) / fw, static_cast<double>(areaHeight) / fh);
  const int w = std::clamp(static_cast<int>(std::lround(fw * scale)), 1, areaWidth);
  const int h = std::clamp(static_cast<int>(std::lround(fh * scale)), 1, areaHeight);
  decoder.setPictureSize(w, h);
}

// `rate` 0: no sound wanted (no mixer).
Opened openFilm(const std::string& url, int rate, int channels, int areaWidth, int areaHeight) {
  Opened o;
  try {
    o.decoder = std::make_unique<VideoDecoder>(url);
    fitPictures(*o.decoder, areaWidth, areaHeight);
    o.decoder->advanceTo(o.decoder->frameInterval() / 2);
  } catch (const std::exception& e) {
    o.decoder.reset();
    o.failure = e.what();
    return o;
  }
  if (rate <= 0 || !o.decoder->hasAudio()) return o;
  try {
    o.sound = std::make_unique<SoundDecoder>(url, rate, channels);
    o.sound->decode(o.firstSound, static_cast<std::size_t>(kSoundAhead * rate));
  } catch (const std::exception& e) {
    o.sound.reset();
    o.firstSound.clear();
    o.soundFailure = e.what();
  }
  return o;
}
}  // namespace

struct VideoFeed::Impl {
  bool openAhead = false;  // decoders opened on a thread of their own, the film held at its start
  // The showing being fed: its player and which of the player's starts it is.
  Ref<VideoPlayer> player;
  std::uint64_t showing = 0;
  std::future<Opened> opening;        // while the decoders open
  int areaWidth = 0, areaHeight = 0;  // where the pictures are shown, in pixels (0: any)
  std::unique_ptr<VideoDecoder> decoder;
  int fed = 0;  // the decoder's picture count last handed to the surface

  // The game's final mix, held while the film's sound plays in it.
  std::shared_ptr<FinalMix> mix;
  int rate = 0;
  int channels = 0;
  std::unique_ptr<SoundDecoder> sound;
  std::unique_ptr<SoundQueue> line;  // joined to `mix` while `sound` plays
  std::vector<std::int16_t> decoded;
  bool soundOver = false;  // decoded to the end and all of it taken

  // The measure of a showing, told on the log when it ends.
  struct Measure {
    int frames = 0;
    double offsetSum = 0, offsetMost = 0;
    double decodeMost = 0;  // seconds spent decoding sound in one frame
  } measure;

  Impl() = default;
  ~Impl() { stopSound(); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  void stopSound() {
    if (line && mix) mix->leave(line.get());  // waits for the mixer to leave the line
    line.reset();
    mix.reset();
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
    if (opening.valid()) opening.get();  // what it opened goes at once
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
    const std::size_t queued = line->queuedFrames();
    if (sound->over() && queued == 0) soundOver = true;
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
    line->push(decoded);
    measure.decodeMost = std::max(measure.decodeMost, secondsNow() - from);
  }

  void start(VideoPlayer& p, VideoSurface& surface) {
    end(surface);
    player = Ref<VideoPlayer>(&p);
    showing = p.showing();
    fed = 0;
    mix = currentMix();
    rate = mix ? mix->rate() : 0;
    channels = mix ? mix->channels() : 0;
    if (openAhead) {
      opening = std::async(std::launch::async, openFilm, p.url, rate, channels, areaWidth, areaHeight);
    } else {
      adopt(openFilm(p.url, rate, channels, areaWidth, areaHeight), p);
    }
  }

  // The decoders opened, on this thread: the sound joins the mix.
  void adopt(Opened o, VideoPlayer& p) {
    if (!o.decoder) {
      mix.reset();
      p.fail(o.failure);
      return;
    }
    decoder = std::move(o.decoder);
    if (!o.soundFailure.empty()) log("The film plays without sound: " + o.soundFailure);
    if (!o.sound || !mix) {
      mix.reset();
      return;
    }
    sound = std::move(o.sound);
    line = std::make_unique<SoundQueue>(rate, channels, p.volume);
    line->push(o.firstSound);
    mix->join(line.get());
  }

  bool holding() const { return opening.valid() || decoder || sound || line; }

  void update(World& world, VideoSurface& surface) {
    VideoPlayer* current = player.get();
    // A player destroyed with its scene (the film ended or was skipped, and the next scene opened in
    // the same step) ends its showing too.
    if ((holding() && !current) || (current && (!current->isPlaying() || !current->isActiveAndEnabled() ||
                                                current->showing() != showing))) {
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
    if (opening.valid()) {
      if (opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        current->followClock(0);  // the words and the end wait for the pictures and the sound
        return;
      }
      adopt(opening.get(), *current);
    }
    if (!decoder) return;
    feedSound();
    // While its sound plays the film keeps the sound's time; without sound (or after it) game time.
    const bool clocked = line && !soundOver;
    if (clocked) current->followClock(line->heard());
    const double at = current->time();
    fitPictures(*decoder, areaWidth, areaHeight);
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

VideoFeed::VideoFeed(Opening opening) : impl_(std::make_unique<Impl>()) {
  impl_->openAhead = opening == Opening::Ahead;
}
VideoFeed::~VideoFeed() = default;
void VideoFeed::update(World& world, VideoSurface& surface, int areaWidth, int areaHeight) {
  impl_->areaWidth = areaWidth;
  impl_->areaHeight = areaHeight;
  impl_->update(world, surface);
}
bool VideoFeed::holding() const { return impl_->holding(); }

}  // namespace engine::sdl
