#include "platform/facilities/video.h"

#include <algorithm>

#include "platform/game_events.h"
#include "platform/log.h"
#include "platform/world.h"

namespace engine {

namespace {
// The film ends in the step where its last picture's time has been reached; a hair of slack so that
// a duration of whole steps does not wait one more step for rounding.
constexpr double kSlack = 1e-6;
}  // namespace

void VideoPlayer::onCreate() {
  if (playOnAwake) play();
}

void VideoPlayer::play() {
  ++showing_;
  time_ = 0;
  start_ = world().timeExact();
  ended_ = false;
  failing_ = false;
  playing_ = true;
  GameEvents::emit(world().timeExact(), "video", {{"state", "started"}});
  std::string why;
  info_ = probeVideo(url, &why);
  if (!info_) fail(why);
}

void VideoPlayer::stop() {
  playing_ = false;
  failing_ = false;
}

void VideoPlayer::fail(const std::string& why) {
  if (!playing_ || failing_) return;
  log("Video " + url + " cannot be played (" + why + "); going on without it");
  failing_ = true;
}

void VideoPlayer::followClock(double seconds) {
  if (!playing_ || failing_) return;
  time_ = std::clamp(seconds, 0.0, length());
  start_ = world().timeExact() - time_;
}

void VideoPlayer::fixedUpdate() {
  if (!playing_) return;
  if (failing_) {
    finish();
    return;
  }
  time_ = world().timeExact() - start_;
  if (time_ + kSlack >= length()) {
    time_ = length();
    finish();
  }
}

void VideoPlayer::finish() {
  playing_ = false;
  failing_ = false;
  ended_ = true;
  GameEvents::emit(world().timeExact(), "video", {{"state", "ended"}});
  // A listener may open another scene or stop this player; run over a copy.
  auto listeners = loopPointReached_;
  for (auto& l : listeners)
    if (l) l();
}

}  // namespace engine
