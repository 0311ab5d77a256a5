#pragma once
// Internal to the backend: plays what the world's audio sources and one-shots ask for through
// SDL_mixer. A looping source whose clip has a file <package>/sounds/<clip>.ogg streams that tune
// (one at a time; a file that cannot be played is logged once and leaves the music silent). A
// one-shot or a plain source plays its effect file from <package>/sounds/effects (EffectFiles picks
// the variant); clips without one, or whose file cannot be played, get tones made up per clip name.
// Everything goes through the final mix (audio_mix.h), which also carries the film's sound and keeps
// the sum from clipping. With no audio device it stays silent, without error.
#include <memory>
#include <string>

#include "platform/world.h"

namespace engine::sdl {

class Audio {
 public:
  Audio();
  // Tunes from `musicFolder` instead of the package's sounds folder (tests).
  void setMusicFolder(const std::string& musicFolder);
  // Effects from `effectsFolder` instead of the package's sounds/effects folder (tests).
  void setEffectsFolder(const std::string& effectsFolder);
  // The file of the effect started last, or empty when it was a made-up tone (tests).
  std::string lastEffect() const;
  // The clip of the tune playing now, or empty.
  std::string tune() const;
  // How many times a tune has been started from its beginning (tests).
  int tuneStarts() const;
  // Whether a tune is sounding now.
  bool tunePlaying() const;
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  bool available() const;
  // Once a frame: starts the one-shots asked for since the last call and follows every audio source
  // (a playing source sounds, a looping one repeats, a stopped, disabled or removed one goes quiet).
  void update(World& world);
  // 0..1 each: music is every looping source and the film's sound, effects everything else.
  void setVolumes(float music, float effects);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::sdl
