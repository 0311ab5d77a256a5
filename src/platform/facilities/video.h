#pragma once
// The scene's video player. It keeps the film's timeline in game time: play() starts the film at the
// current game time, each later fixed step shows it as far as the game time has gone since (or, in a
// window, as far as the presentation says the film's sound has been heard: followClock), and the
// end-of-video listeners run in the first step at which the whole film has been shown. What is shown at the
// film's time is the presentation backend's business (it decodes the file); without one (tests, `run`) the
// same timeline runs without pictures, from the duration the file's container gives.
//
// A file that is missing or damaged ends the film at once: one log line, and the listeners run in
// the next fixed step, so that whoever waits for the end moves on.
//
// Every start and end goes out on the game's event channel: "video" with state "started" or "ended".
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/facilities/webm.h"

namespace engine {

class VideoPlayer : public Component {
 public:
  std::string url;          // the film's file
  bool playOnAwake = true;  // starts at creation
  float volume = 1;

  // The end-of-video event: runs when playback reaches the end (or a damaged file stops it).
  void addEndListener(std::function<void()> listener) { loopPointReached_.push_back(std::move(listener)); }

  void onCreate() override;
  void fixedUpdate() override;

  // Starts the film from its beginning (again, if it was playing). Reads the container at once.
  void play();
  // Stops without raising the end event.
  void stop();
  // The file turned out unplayable after all: one log line, and the film ends at the next step.
  void fail(const std::string& why);
  // The presentation hears the film's sound at `seconds` of the film: the timeline takes that time
  // and runs on in game time from there (the pictures, the words and the end follow the sound).
  void followClock(double seconds);

  bool isPlaying() const { return playing_; }
  bool ended() const { return ended_; }
  // Seconds of the film shown so far (0 before play()).
  double time() const { return time_; }
  // The film's duration, 0 until a playable file has been read.
  double length() const { return info_ ? info_->duration : 0; }
  const std::optional<VideoInfo>& info() const { return info_; }
  // Counts the starts, so that a presenter knows a new showing from the one it was decoding.
  std::uint64_t showing() const { return showing_; }

 private:
  void finish();

  std::vector<std::function<void()>> loopPointReached_;
  std::optional<VideoInfo> info_;
  double time_ = 0;
  double start_ = 0;  // game time of play()
  bool playing_ = false;
  bool ended_ = false;
  bool failing_ = false;
  std::uint64_t showing_ = 0;
};

}  // namespace engine
