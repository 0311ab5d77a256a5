/*
 * Feeds one film at a time, driven by update(): it keeps the current showing, ends it once its
 * player stops, is disabled or has been started anew, and otherwise looks for a playing one.
 * start() opens the decoder and then the sound, and end() takes both down again. While a film
 * runs, the decoder follows the player's clock and the surface gets a picture only when a new one
 * was decoded.
 */
#include "platform/sdl/video_screen.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/sdl/video_decoder.h"
#include "platform/video.h"

namespace engine::sdl {

namespace {
// The film's sound has a mixer channel to itself, kept out of the effects' way.
constexpr int kFilmChannel = 0;

VideoPlayer* playingFilm(World& world) {
  VideoPlayer* found = nullptr;
  world.forEachObject([&](GameObject& o) {
    // The walk cannot be broken off, so once a player is found the remaining objects are skipped;
    // the first match in the world's order wins.
    if (found || !o.activeInHierarchy()) return;
    if (auto* p = o.getComponent<VideoPlayer>(); p && p->isActiveAndEnabled() && p->isPlaying()) found = p;
  });
  return found;
}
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
  std::vector<std::int16_t> samples;
  Mix_Chunk* chunk = nullptr;

  Impl() {
    Uint16 format = 0;
    // Samples are handed over as signed 16-bit in native byte order, so with a device of another
    // format the film stays silent.
    mixer = Mix_QuerySpec(&rate, &format, &channels) != 0 && format == AUDIO_S16SYS && channels > 0;
    if (mixer) Mix_ReserveChannels(kFilmChannel + 1);
  }
  ~Impl() { stopSound(); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  void stopSound() {
    if (!chunk) return;
    // Order matters: the chunk points into samples, so the channel is halted before the chunk goes
    // and the buffer is emptied last.
    Mix_HaltChannel(kFilmChannel);
    Mix_FreeChunk(chunk);
    chunk = nullptr;
    samples.clear();
  }

  void end(VideoSurface& surface) {
    stopSound();
    decoder.reset();
    player.reset();
    surface.clear();
  }

  void startSound(const VideoPlayer& p) {
    if (!mixer || !decoder || !decoder->hasAudio()) return;
    try {
      samples = decoder->decodeAudio(rate, channels);
    } catch (const std::exception& e) {
      log(std::string("The film plays without sound: ") + e.what());
      return;
    }
    // The film may have run on a little while its sound was decoded: start where it is.
    const auto skip =
        static_cast<std::size_t>(std::max(0.0, p.time()) * rate) * static_cast<std::size_t>(channels);
    // At 0.5 s, 44100 Hz and stereo, skip is 22050 * 2 = 44100 samples; truncating before
    // multiplying by the channels keeps left and right in place.
    if (skip >= samples.size()) return;
    chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples.data() + skip),
                              static_cast<Uint32>((samples.size() - skip) * sizeof(std::int16_t)));
    if (!chunk) return;
    Mix_PlayChannel(kFilmChannel, chunk, 0);
    Mix_Volume(kFilmChannel, static_cast<int>(std::clamp(p.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  }

  void start(VideoPlayer& p, VideoSurface& surface) {
    end(surface);
    player = Ref<VideoPlayer>(&p);
    showing = p.showing();
    fed = 0;
    try {
      decoder = std::make_unique<VideoDecoder>(p.url);
    } catch (const std::exception& e) {
      // The player stays set with no decoder, so update() does not reopen the same file each frame
      // while the player waits for its next step to finish.
      p.fail(e.what());
      return;
    }
    startSound(p);
  }

  void update(World& world, VideoSurface& surface) {
    VideoPlayer* current = player.get();
    // The showing count catches a player restarted between two calls: it still reads as playing,
    // but needs a fresh decoder.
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
    try {
      decoder->advanceTo(current->time());
    } catch (const std::exception& e) {
      current->fail(e.what());
      end(surface);
      return;
    }
    if (decoder->framesDecoded() != fed) {
      fed = decoder->framesDecoded();
      surface.setFrame(decoder->width(), decoder->height(), decoder->pixels());
    }
    surface.setPlaying(true);
  }
};

VideoFeed::VideoFeed() : impl_(std::make_unique<Impl>()) {}
VideoFeed::~VideoFeed() = default;
void VideoFeed::update(World& world, VideoSurface& surface) { impl_->update(world, surface); }

}  // namespace engine::sdl
