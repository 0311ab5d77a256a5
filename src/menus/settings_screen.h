#pragma once
// The settings screen reached from Home: music and effects volume, fullscreen, language, gold that
// collects itself, reduced motion, hit-point bars over every monster, the most frames a second. Each change
// is stored in the settings store at once and shown on the screen's texts; the window applies what it stores
// from the next frame on. A new language relabels this screen at once, and every screen opened after it,
// except what the "Game" and "Player" tables hold (card texts, a few captions): those keep the
// language the run began in, and a note says so until the next start.
#include <string>
#include <string_view>
#include <vector>

#include "platform/presentation_settings.h"
#include "platform/ui.h"
#include "platform/world.h"

class SettingsScreen : public engine::Component {
 public:
  engine::Ref<engine::Text> musicText, effectsText, fullscreenText, languageText, autoCollectText,
      reducedMotionText, hitBarsText, frameRateText;
  // The screen's own captions, read again from the "Screen" table whenever the language changes.
  struct Caption {
    engine::Ref<engine::Text> text;
    std::string_view key;
    std::string fallback;
  };
  std::vector<Caption> captions;
  engine::Ref<engine::Text> languageNote;  // the note about what waits for the next start

  void onCreate() override;

  void changeMusic(int delta);
  void changeEffects(int delta);
  void toggleFullscreen();
  // The next language the package offers, round.
  void nextLanguage();
  void toggleAutoCollect();
  void toggleReducedMotion();
  void toggleHitBars();
  // The next of the frame rates offered (engine::kFrameRates), round.
  void nextFrameRate();

  const engine::PresentationSettings& current() const { return settings_; }

 private:
  void store();
  void show();
  engine::PresentationSettings settings_;
};
