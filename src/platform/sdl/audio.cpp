#include "platform/sdl/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/sdl/audio_mix.h"
#include "platform/sdl/effect_files.h"
#include "platform/sdl/tones.h"
#include "platform/ui.h"

namespace engine::sdl {

namespace {
constexpr int kChannels = 32;
constexpr int kTuneFadeInMs = 30;

// SDL_mixer's post-mix step: the final mix of the game's sound.
void finishMix(void* mix, Uint8* stream, int bytes) {
  static_cast<FinalMix*>(mix)->process(reinterpret_cast<std::int16_t*>(stream),
                                       static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
}
}  // namespace

struct Audio::Impl {
  struct Clip {
    std::vector<std::int16_t> samples;  // stereo, interleaved; the chunk points into it
    Mix_Chunk* chunk = nullptr;
  };
  struct Voice {
    Ref<AudioSource> source;
    std::string clip;
    Mix_Chunk* chunk = nullptr;
    int channel = -1;  // -1 once its sound has ended (the channel may then serve someone else)
  };

  bool subsystem = false;
  bool open = false;
  int rate = kToneRate;
  std::map<std::string, Clip, std::less<>> clips;  // key: "m:" or "s:" + name
  EffectFiles effectFiles;
  std::map<std::string, Mix_Chunk*, std::less<>> effects;  // by file; null: it cannot be played
  std::string lastEffect;
  std::vector<Voice> voices;
  float musicVolume = 1, effectsVolume = 1;
  // The final mix (the film's sound, the limiter); without it channels play at their full level.
  std::shared_ptr<FinalMix> mix;
  float headroom = 1;
  // Music from files: packagePath()/sounds/<clip>.ogg for a looping source whose clip has one. One
  // tune plays at a time, streamed; a file that cannot be played is told once and stays silent.
  std::string musicFolder;
  std::map<std::string, Mix_Music*, std::less<>> tunes;  // null: the file could not be played
  Ref<AudioSource> tuneSource;
  std::string tuneClip;
  int tuneStarts = 0;

  Impl() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      log(std::string("No sound: ") + SDL_GetError());
      return;
    }
    subsystem = true;
    if (Mix_OpenAudio(kToneRate, AUDIO_S16SYS, 2, 1024) != 0) {
      log(std::string("No sound: ") + Mix_GetError());
      return;
    }
    open = true;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) && frequency > 0) rate = frequency;
    Mix_AllocateChannels(kChannels);
    if (format == AUDIO_S16SYS && channels > 0) {
      mix = std::make_shared<FinalMix>(rate, channels);
      mix->setMusicVolume(musicVolume);
      headroom = kMixHeadroom;
      Mix_SetPostMix(&finishMix, mix.get());
      setCurrentMix(mix);
    }
  }

  int mixVolume(float v) const {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * headroom * MIX_MAX_VOLUME));
  }

  ~Impl() {
    if (open) {
      Mix_HaltMusic();
      for (auto& [name, m] : tunes)
        if (m) Mix_FreeMusic(m);
      Mix_HaltChannel(-1);
      for (auto& [name, clip] : clips)
        if (clip.chunk) Mix_FreeChunk(clip.chunk);
      for (auto& [file, c] : effects)
        if (c) Mix_FreeChunk(c);
      if (mix) {
        Mix_SetPostMix(nullptr, nullptr);  // waits for the mixer to leave it
        setCurrentMix(nullptr);
      }
      Mix_CloseAudio();
    }
    if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  Mix_Chunk* chunk(const std::string& name, bool music) {
    const std::string key = (music ? "m:" : "s:") + name;
    if (auto it = clips.find(key); it != clips.end()) return it->second.chunk;
    Clip& c = clips[key];
    const std::vector<float> mono = synthesize(name, music, rate);
    c.samples.reserve(mono.size() * 2);
    for (float v : mono) {
      const auto s = static_cast<std::int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
      c.samples.push_back(s);
      c.samples.push_back(s);
    }
    if (!c.samples.empty())
      c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.samples.data()),
                                  static_cast<Uint32>(c.samples.size() * sizeof(std::int16_t)));
    return c.chunk;
  }

  // An effect: the next of its files, or the made-up tone when it has none that plays.
  Mix_Chunk* effect(const std::string& name) {
    lastEffect = effectFiles.pick(name);
    if (!lastEffect.empty()) {
      auto it = effects.find(lastEffect);
      if (it == effects.end()) {
        Mix_Chunk* c = Mix_LoadWAV(lastEffect.c_str());
        if (!c) log("Sound " + lastEffect + " cannot be played (" + Mix_GetError() + "): a tone instead");
        it = effects.emplace(lastEffect, c).first;
      }
      if (it->second) return it->second;
      lastEffect.clear();
    }
    return chunk(name, false);
  }

  std::string tunePath(const std::string& clip) const { return musicFolder + "/" + clip + ".ogg"; }
  std::map<std::string, bool, std::less<>> tuneFiles;  // clip -> a file is there (looked up once)
  bool hasTuneFile(const std::string& clip) {
    if (auto it = tuneFiles.find(clip); it != tuneFiles.end()) return it->second;
    return tuneFiles[clip] = files::exists(tunePath(clip));
  }

  // The tune for a clip, loaded on first use; null when its file cannot be played.
  Mix_Music* tune(const std::string& clip) {
    if (auto it = tunes.find(clip); it != tunes.end()) return it->second;
    Mix_Music* m = Mix_LoadMUS(tunePath(clip).c_str());
    if (!m) log("Music " + tunePath(clip) + " cannot be played (" + Mix_GetError() + "): no music");
    tunes[clip] = m;
    return m;
  }

  // The first active looping source that is playing a clip with a tune file, or null.
  AudioSource* tuneWanted(World& world) {
    AudioSource* found = nullptr;
    world.forEachObject([&](GameObject& o) {
      if (found || !o.activeInHierarchy()) return;
      for (auto* s : o.getComponents<AudioSource>())
        if (s->isActiveAndEnabled() && s->playing() && s->loop && hasTuneFile(s->clip)) {
          found = s;
          return;
        }
    });
    return found;
  }

  // The looping source with a tune file plays it; when it stops or goes, the tune stops, unless
  // another source asks for the same tune at once (the next menu screen's music plays on).
  void followTune(World& world) {
    const AudioSource* current = tuneSource.get();
    const bool keep =
        current && current->isActiveAndEnabled() && current->playing() && current->clip == tuneClip;
    if (!keep) {
      tuneSource.reset();
      AudioSource* next = tuneWanted(world);
      if (next && next->clip == tuneClip) {
        tuneSource = next;
      } else {
        if (!tuneClip.empty()) Mix_HaltMusic();
        tuneClip.clear();
        if (next) {
          tuneSource = next;
          tuneClip = next->clip;
          if (Mix_Music* m = tune(next->clip)) {
            // A tune is cut from the middle of its playing, so it starts mid-note: a few
            // milliseconds of fade keep that first sample from clicking.
            Mix_FadeInMusic(m, -1, kTuneFadeInMs);
            ++tuneStarts;
          }
        }
      }
    }
    if (const AudioSource* s = tuneSource.get()) Mix_VolumeMusic(mixVolume(s->volume * musicVolume));
  }

  void update(World& world) {
    const auto oneShots = world.takeOneShots();
    if (!open) return;
    followTune(world);
    for (const auto& name : oneShots)
      if (Mix_Chunk* c = effect(name)) {
        const int channel = Mix_PlayChannel(-1, c, 0);
        if (channel >= 0) Mix_Volume(channel, mixVolume(effectsVolume));
      }

    // Sources that stopped, changed clip or went away fall quiet.
    std::erase_if(voices, [](const Voice& v) {
      const AudioSource* s = v.source.get();
      const bool keep = s && s->isActiveAndEnabled() && s->playing() && s->clip == v.clip;
      if (!keep && v.channel >= 0 && Mix_GetChunk(v.channel) == v.chunk) Mix_HaltChannel(v.channel);
      return !keep;
    });
    for (Voice& v : voices) {
      if (v.channel < 0) continue;
      if (!Mix_Playing(v.channel) || Mix_GetChunk(v.channel) != v.chunk) {
        v.channel = -1;
      } else if (const AudioSource* s = v.source.get()) {
        Mix_Volume(v.channel, mixVolume(s->volume * (s->loop ? musicVolume : effectsVolume)));
      }
    }

    world.forEachObject([&](GameObject& o) {
      if (!o.activeInHierarchy()) return;
      for (auto* s : o.getComponents<AudioSource>()) {
        if (!s->isActiveAndEnabled() || !s->playing() || s->clip.empty()) continue;
        if (s->loop && hasTuneFile(s->clip)) continue;  // a tune, streamed above
        const Ref<AudioSource> ref(s);
        if (std::any_of(voices.begin(), voices.end(), [&](const Voice& v) { return v.source == ref; }))
          continue;
        Voice v{ref, s->clip, s->loop ? chunk(s->clip, true) : effect(s->clip), -1};
        // A looping source is music; a plain one sounds once and stays "playing" until stopped.
        if (v.chunk) {
          v.channel = Mix_PlayChannel(-1, v.chunk, s->loop ? -1 : 0);
          if (v.channel >= 0)
            Mix_Volume(v.channel, mixVolume(s->volume * (s->loop ? musicVolume : effectsVolume)));
        }
        voices.push_back(std::move(v));
      }
    });
  }
};

Audio::Audio() : impl_(std::make_unique<Impl>()) {
  impl_->musicFolder = app::packagePath() + "/sounds";
  impl_->effectFiles = EffectFiles(impl_->musicFolder + "/effects");
}
Audio::~Audio() = default;
bool Audio::available() const { return impl_->open; }
void Audio::setMusicFolder(const std::string& musicFolder) {
  impl_->musicFolder = musicFolder;
  impl_->tuneFiles.clear();
}
void Audio::setEffectsFolder(const std::string& effectsFolder) {
  impl_->effectFiles = EffectFiles(effectsFolder);
}
std::string Audio::lastEffect() const { return impl_->lastEffect; }
int Audio::tuneStarts() const { return impl_->tuneStarts; }
std::string Audio::tune() const { return impl_->tuneClip; }
bool Audio::tunePlaying() const { return impl_->open && Mix_PlayingMusic() != 0; }
void Audio::update(World& world) { impl_->update(world); }
void Audio::setVolumes(float music, float effects) {
  impl_->musicVolume = std::clamp(music, 0.0f, 1.0f);
  impl_->effectsVolume = std::clamp(effects, 0.0f, 1.0f);
  if (impl_->mix) impl_->mix->setMusicVolume(impl_->musicVolume);
}

}  // namespace engine::sdl
