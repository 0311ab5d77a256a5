#pragma once
// Internal to the backend: the world's film on screen and in the speakers. Once a frame the feed
// finds the video player that is playing, keeps a little of the film's sound decoded ahead of the
// mixer (the final mix adds it after everything else, at the player's music volume: silent at 0, its
// clock running all the same), sets the player's time to the sound being heard,
// decodes on to the picture nearest that time and hands it to the screen's video surface. Sound and
// pictures start with the film and stop when it stops, ends or goes away, and then everything they
// held is given back; the log says how far the pictures were from the sound over the showing. A
// film without sound (or without a mixer) keeps game time. A file the decoder cannot play is
// reported to its player, which then ends the film.
#include <memory>

#include "platform/presenter.h"
#include "platform/world.h"

namespace engine::sdl {

class VideoFeed {
 public:
  // At once: a showing's first update opens its decoders and shows its first picture (`shot`).
  // Ahead: they open on a thread of their own while the frames go on, the film held at its start
  // (its time 0) until its first picture and sound are ready (the window: no frame waits for them).
  enum class Opening { AtOnce, Ahead };
  // Plays sound through the final mix of the backend's Audio (audio_mix.h); silent without one.
  explicit VideoFeed(Opening opening = Opening::AtOnce);
  ~VideoFeed();
  VideoFeed(const VideoFeed&) = delete;
  VideoFeed& operator=(const VideoFeed&) = delete;

  // Once a frame, after the world has advanced. Given the area the picture is shown in (pixels), the
  // pictures are made at the size they are shown at, so that they are drawn without scaling.
  void update(World& world, VideoSurface& surface, int areaWidth = 0, int areaHeight = 0);
  // Whether it holds a showing's decoders or sound (tests).
  bool holding() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::sdl
