#pragma once
// Internal to the backend: the world's film on screen and in the speakers. Once a frame the feed
// finds the video player that is playing, decodes on to the picture at the player's time and hands
// it to the screen's video surface, and plays the film's sound track on a mixer channel of its own,
// started with the film and stopped when the film stops, ends or goes away. A file the decoder
// cannot play is reported to its player, which then ends the film.
#include <memory>

#include "platform/presenter.h"
#include "platform/world.h"

namespace engine::sdl {

class VideoFeed {
 public:
  // Plays sound through the mixer the backend's audio has opened; silent without one.
  VideoFeed();
  ~VideoFeed();
  VideoFeed(const VideoFeed&) = delete;
  VideoFeed& operator=(const VideoFeed&) = delete;

  // Once a frame, after the world has advanced.
  void update(World& world, VideoSurface& surface);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::sdl
