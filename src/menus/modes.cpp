/*
 * Captions the play button and answers the two mode buttons; the stored intro setting picks the
 * scene a mountain click loads.
 */
#include "menus/modes.h"

#include <exception>
#include <string>

#include "data/game_localize.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "services/loading.h"

void Modes::onCreate() {
  try {
    if (engine::Text* t = playText.get()) t->text = GameLocalize::getGame(GameLocalize::KeyPlay);
  } catch (const std::exception& e) {
    engine::log(e.what());
  }
}

void Modes::onMountainClick() {
  // The setting is text: a missing value reads as false, and only the exact word true skips the
  // intro.
  const bool introSeen = engine::settings::getString(IntroSetting, "false") == "true";
  Loading::goToLoading(world(), introSeen ? Loading::SCENE_LEVEL : Loading::SCENE_INTRO,
                       Loading::METHOD_LOAD);
}

void Modes::onSeaClick() { PlayServices::ShowToast(SeaMessage); }
