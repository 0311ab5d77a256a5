/*
 * Delays the skip button and lets its press and the film's end leave the intro by the same path.
 */
#include "services/skip.h"

#include "platform/facilities/video.h"
#include "platform/game_object.h"
#include "platform/settings.h"
#include "platform/world.h"
#include "services/loading.h"
#include "services/play_services.h"

void Skip::onCreate() {
  nextTime = now() + timeRate;
  if (engine::VideoPlayer* player = videoPlayer.get()) {
    // A handle, not `this`: the film may end after this component has gone.
    const engine::Ref<Skip> self(this);
    player->addEndListener([self] {
      if (Skip* s = self.get()) s->onSkipClick();
    });
  }
}

void Skip::fixedUpdate() {
  // Created at 2 with timeRate 7, the button shows at the first step past 9.
  if (now() > nextTime) {
    if (engine::GameObject* button = skipButton.get()) button->setActive(true);
  }
}

void Skip::onSkipClick() {
  engine::settings::setString(IntroSetting, "true");
  Loading::goToLoading(world(), Loading::SCENE_LEVEL, Loading::METHOD_LOAD);
  PlayServices::WelcomeToGame();
}
