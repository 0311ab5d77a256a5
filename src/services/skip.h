#pragma once
// Runs the intro scene: the skip button shows after a few seconds of game time, and pressing it or
// reaching the end of the film marks the intro as seen, welcomes the player (an achievement) and goes
// on to the level choice through the loading scene, restoring the progress from the cloud.
#include "platform/component.h"
#include "platform/ref.h"

namespace engine {
class VideoPlayer;
}

class Skip : public engine::Component {
 public:
  // The stored setting that remembers the intro has been seen ("true"; absent before).
  static constexpr const char* IntroSetting = "intro";

  float timeRate = 7;            // seconds of game time before the skip button shows
  float nextTime = 0;            // when it shows
  engine::ObjectRef skipButton;  // hidden when the scene opens; its press runs onSkipClick
  engine::Ref<engine::VideoPlayer> videoPlayer;

  void onCreate() override;
  void fixedUpdate() override;

  void onSkipClick();
};
