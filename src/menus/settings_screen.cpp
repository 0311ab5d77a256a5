/*
 * Shows the player's settings and changes them one press at a time. Each handler alters one value
 * in settings_ and calls store, which writes the whole set and redraws every text through show.
 * The language is the exception: it lives under its own key outside settings_, so nextLanguage
 * writes it directly and then only redraws.
 */
#include "menus/settings_screen.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "data/game_localize.h"
#include "data/screen_text.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/settings.h"

namespace {
std::string onOff(bool on) {
  return on ? ScreenText::getOr(ScreenText::KeyOn, "On") : ScreenText::getOr(ScreenText::KeyOff, "Off");
}

// A text not set in the scene is skipped, so a screen may leave out some rows.
void put(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.get()) t->text = value;
}
}  // namespace

void SettingsScreen::onCreate() {
  settings_ = engine::PresentationSettings::read();
  show();
}

// Writes before redrawing, so the texts show values already handed to the store.
void SettingsScreen::store() {
  settings_.write();
  show();
}

void SettingsScreen::show() {
  for (const Caption& c : captions) put(c.text, ScreenText::getOr(c.key, c.fallback));
  const std::string language = engine::localization::selectedLanguage();
  // Without a translated language name the language's own identifier is shown.
  put(languageText, ScreenText::getOr(ScreenText::KeyLanguageName, language));
  // Stays empty when both languages agree or the lookup throws, which clears a note left from an
  // earlier choice.
  std::string later;
  try {
    if (GameLocalize::language() != language) later = ScreenText::get(ScreenText::KeyLanguageLater);
  } catch (const std::exception& e) {
    // Without its tables the game shows no card texts at all; the note would tell nothing.
    engine::log(std::string("Settings: ") + e.what());
  }
  put(languageNote, later);
  put(musicText, std::to_string(settings_.musicVolume));
  put(effectsText, std::to_string(settings_.effectsVolume));
  put(fullscreenText, onOff(settings_.fullscreen));
  put(autoCollectText, onOff(settings_.autoCollect));
  put(reducedMotionText, onOff(settings_.reducedMotion));
  put(hitBarsText, onOff(settings_.hitBars));
  put(frameRateText, settings_.frameRate > 0 ? std::to_string(settings_.frameRate)
                                             : ScreenText::getOr(ScreenText::KeyFrameRateDisplay, "Display"));
}

void SettingsScreen::changeMusic(int delta) {
  // Steps past either end stop there: at volume 0 a delta of -1 stays at 0.
  settings_.musicVolume = std::clamp(settings_.musicVolume + delta, 0, engine::kVolumeSteps);
  store();
}

void SettingsScreen::changeEffects(int delta) {
  settings_.effectsVolume = std::clamp(settings_.effectsVolume + delta, 0, engine::kVolumeSteps);
  store();
}

void SettingsScreen::toggleFullscreen() {
  settings_.fullscreen = !settings_.fullscreen;
  store();
}

void SettingsScreen::nextLanguage() {
  const std::vector<std::string> languages = engine::localization::availableLanguages();
  // front() below needs at least one language.
  if (languages.empty()) return;
  const std::string now = engine::localization::selectedLanguage();
  auto it = std::find(languages.begin(), languages.end(), now);
  // The last language wraps to the first, and so does a selected one that is not in the list. The
  // end test comes first because it + 1 is invalid at the end.
  const std::string next = it == languages.end() || it + 1 == languages.end() ? languages.front() : *(it + 1);
  engine::settings::setString(engine::localization::LanguageKey, next);
  show();
}

void SettingsScreen::toggleAutoCollect() {
  settings_.autoCollect = !settings_.autoCollect;
  store();
}

void SettingsScreen::toggleReducedMotion() {
  settings_.reducedMotion = !settings_.reducedMotion;
  store();
}

void SettingsScreen::toggleHitBars() {
  settings_.hitBars = !settings_.hitBars;
  store();
}

void SettingsScreen::nextFrameRate() {
  const auto* rates = std::begin(engine::kFrameRates);
  const auto* end = std::end(engine::kFrameRates);
  const auto* it = std::find(rates, end, settings_.frameRate);
  // A stored rate that is not among those offered restarts at the first, as does stepping on from
  // the last.
  settings_.frameRate = it == end || it + 1 == end ? *rates : *(it + 1);
  store();
}
