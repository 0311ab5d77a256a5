// The settings screen: each change is stored at once and read back after the store is reloaded from
// its file; the scene's buttons reach the same changes; Home leads there and Escape leads back.
#include <gtest/gtest.h>

#include <string>

#include "content/scenes.h"
#include "data/data_support.h"
#include "data/game_localize.h"
#include "menus/settings_screen.h"
#include "platform/input.h"
#include "platform/localization.h"
#include "platform/presentation_settings.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace {

class Settings : public datatest::AppFolders {
 protected:
  void SetUp() override {
    AppFolders::SetUp();
    engine::settings::setString(engine::localization::LanguageKey, "en");
  }
  engine::GameObject* named(engine::World& w, const std::string& name) {
    engine::GameObject* found = nullptr;
    w.forEachObject([&](engine::GameObject& o) {
      if (!found && o.name() == name) found = &o;
    });
    return found;
  }
  void press(engine::World& w, const std::string& name) {
    engine::GameObject* o = named(w, name);
    ASSERT_TRUE(o) << name;
    w.press(*o->getComponent<engine::Button>());
    w.frame();
  }
};

TEST_F(Settings, EveryChangeIsStoredAndSurvivesAReload) {
  engine::World w;
  auto& screen = w.createObject("s").addComponent<SettingsScreen>();
  w.frame();
  EXPECT_EQ(screen.current(), engine::PresentationSettings{}) << "the defaults on a fresh store";
  screen.changeMusic(-3);
  screen.changeEffects(+5);  // past the top: stays at the top
  screen.toggleFullscreen();
  screen.toggleAutoCollect();
  screen.toggleReducedMotion();
  screen.toggleHitBars();
  screen.nextLanguage();
  engine::settings::reload();
  const engine::PresentationSettings back = engine::PresentationSettings::read();
  EXPECT_EQ(back.musicVolume, 5);
  EXPECT_EQ(back.effectsVolume, engine::kVolumeSteps);
  EXPECT_TRUE(back.fullscreen);
  EXPECT_TRUE(back.autoCollect);
  EXPECT_TRUE(back.reducedMotion);
  EXPECT_TRUE(back.hitBars);
  EXPECT_EQ(engine::localization::selectedLanguage(), "fr");
  screen.nextLanguage();  // round to the first again
  EXPECT_EQ(engine::localization::selectedLanguage(), "en");
}

TEST_F(Settings, ValuesOutOfRangeInTheStoreAreBroughtBack) {
  engine::settings::setInt(engine::kMusicVolumeKey, 99);
  engine::settings::setInt(engine::kEffectsVolumeKey, -4);
  const engine::PresentationSettings s = engine::PresentationSettings::read();
  EXPECT_EQ(s.musicVolume, engine::kVolumeSteps);
  EXPECT_EQ(s.effectsVolume, 0);
}

TEST_F(Settings, TheSceneIsReachedFromHomeAndItsButtonsChangeTheStore) {
  engine::World w;
  content::registerScenes(w);
  w.openScene("Home");
  w.frame();
  press(w, "Settings");
  ASSERT_EQ(w.sceneName(), "Settings");
  press(w, "MusicDown");
  press(w, "ReducedMotion");
  press(w, "HitBars");
  EXPECT_EQ(named(w, "HitBarsValue")->getComponent<engine::Text>()->text, "On");
  EXPECT_EQ(named(w, "MusicUpValue")->getComponent<engine::Text>()->text, "7");
  engine::settings::reload();
  EXPECT_EQ(engine::PresentationSettings::read().musicVolume, 7);
  EXPECT_TRUE(engine::PresentationSettings::read().reducedMotion);
  EXPECT_TRUE(engine::PresentationSettings::read().hitBars);
  EXPECT_TRUE(engine::pressKey(w, "Escape"));
  w.frame();
  EXPECT_EQ(w.sceneName(), "Home");
}

TEST_F(Settings, ANewLanguageRelabelsTheScreenAtOnce) {
  engine::World w;
  content::registerScenes(w);
  w.openScene("Settings");
  w.frame();
  auto text = [&](const char* name) { return named(w, name)->getComponent<engine::Text>()->text; };
  const auto en = engine::localization::loadTable("Screen", "en");
  const auto fr = engine::localization::loadTable("Screen", "fr");
  EXPECT_EQ(text("Title"), en.getEntry("settings"));
  EXPECT_EQ(text("LanguageValue"), en.getEntry("language_name"));
  press(w, "Language");
  ASSERT_EQ(engine::localization::selectedLanguage(), "fr");
  EXPECT_EQ(w.sceneName(), "Settings") << "the same screen, relabelled";
  const std::pair<const char*, const char*> captions[] = {
      {"Title", "settings"},
      {"MusicUpLabel", "music"},
      {"EffectsUpLabel", "effects"},
      {"FullscreenLabel", "fullscreen"},
      {"LanguageLabel", "language"},
      {"AutoCollectLabel", "auto_collect"},
      {"ReducedMotionLabel", "reduced_motion"},
      {"HitBarsLabel", "hit_bars"},
      {"LanguageValue", "language_name"},
      {"FullscreenValue", "off"},
  };
  for (const auto& [name, key] : captions) EXPECT_EQ(text(name), fr.getEntry(key)) << name;
  // The card texts and the "Game" captions keep the language the run began in; the note says so
  // for as long as the two differ.
  const bool later = GameLocalize::language() != "fr";
  EXPECT_EQ(text("LanguageNote"), later ? fr.getEntry("language_later") : "");
  press(w, "Language");
  EXPECT_EQ(text("Title"), en.getEntry("settings"));
  EXPECT_EQ(text("LanguageNote"), GameLocalize::language() != "en" ? en.getEntry("language_later") : "");
}

}  // namespace
