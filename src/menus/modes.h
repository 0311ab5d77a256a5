#pragma once
// The home screen's mode choice: the mountain mode is the campaign, the sea mode is not built yet.
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "services/play_services.h"

class Modes : public engine::Component {
 public:
  static constexpr const char* IntroSetting = "intro";  // "true" once the intro was seen or skipped
  static constexpr const char* SeaMessage = "Comming soon";

  engine::Ref<PlayServices> playServices;  // set in the scene; no operation here uses it
  engine::Ref<engine::Text> playText;      // caption of the play button

  // Captions the play button in the player's language.
  void onCreate() override;

  // To the level screen, or to the intro first while it has not been seen; the progress kept in the
  // cloud is restored on the way.
  void onMountainClick();
  // Only says that the sea mode is coming.
  void onSeaClick();
};
