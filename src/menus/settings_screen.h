#pragma once
// The settings screen reached from Home: music and effects volume, fullscreen, language, gold that
// collects itself, reduced motion. Each change is stored in the settings store at once and shown on
// the screen's texts; the window applies what it stores from the next frame on (a new language
// shows in full on the next start, the screens built before the change keep their texts).
#include <string>

#include "platform/presentation_settings.h"
#include "platform/ui.h"
#include "platform/world.h"

class SettingsScreen : public engine::Component {
 public:
  engine::Ref<engine::Text> musicText, effectsText, fullscreenText, languageText, autoCollectText,
      reducedMotionText;

  void onCreate() override;

  void changeMusic(int delta);
  void changeEffects(int delta);
  void toggleFullscreen();
  // The next language the package offers, round.
  void nextLanguage();
  void toggleAutoCollect();
  void toggleReducedMotion();

  const engine::PresentationSettings& current() const { return settings_; }

 private:
  void store();
  void show();
  engine::PresentationSettings settings_;
};
