// The settings screen: each change is stored at once and read back after the store is reloaded from
// its file; the scene's buttons reach the same changes; Home leads there and Escape leads back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes.h"
#include "data/data_support.h"
#include "data/game_localize.h"
#include "menus/settings_screen.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/localization.h"
#include "platform/presentation_settings.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace {

// Each test builds its own world, so the helpers take it as a parameter. The settings store is
// shared by all worlds of a test, which lets a test change it through a screen and read it back
// without one.
class Settings : public datatest::AppFolders {
 protected:
  void SetUp() override {
    AppFolders::SetUp();
    // A known starting language makes the first change land on "fr" and the second back on "en",
    // and lets tests compare English captions.
    engine::settings::setString(engine::localization::LanguageKey, "en");
  }
  // Gives the first object of that name in the world's order, hidden or not as the walk delivers
  // them, and null when there is none.
  engine::GameObject* named(engine::World& w, const std::string& name) {
    engine::GameObject* found = nullptr;
    w.forEachObject([&](engine::GameObject& o) {
      if (!found && o.name() == name) found = &o;
    });
    return found;
  }
  void press(engine::World& w, const std::string& name) {
    engine::GameObject* o = named(w, name);
    // A failed assertion here leaves only this helper; the calling test is marked as failed but
    // carries on with its next line.
    ASSERT_TRUE(o) << name;
    w.press(*o->getComponent<engine::Button>());
    // A scene change asked for by the click takes place in this frame, so callers can check the
    // new scene at once.
    w.frame();
  }
};

TEST_F(Settings, EveryChangeIsStoredAndSurvivesAReload) {
  engine::World w;
  // The component sits on a bare object with none of the scene's labels or buttons, so its methods
  // have to work without them.
  auto& screen = w.createObject("s").addComponent<SettingsScreen>();
  w.frame();
  EXPECT_EQ(screen.current(), engine::PresentationSettings{}) << "the defaults on a fresh store";
  screen.changeMusic(-3);
  screen.changeEffects(+5);  // past the top: stays at the top
  screen.toggleFullscreen();
  screen.toggleAutoCollect();
  screen.toggleReducedMotion();
  screen.toggleHitBars();
  screen.nextFrameRate();
  screen.nextLanguage();
  // Reloading replaces what is in memory with what the file holds. No save is called for here, so
  // each change above must have reached the file by itself.
  engine::settings::reload();
  const engine::PresentationSettings back = engine::PresentationSettings::read();
  // The default is 8, and three steps down leave 5.
  EXPECT_EQ(back.musicVolume, 5);
  EXPECT_EQ(back.effectsVolume, engine::kVolumeSteps);
  EXPECT_TRUE(back.fullscreen);
  EXPECT_TRUE(back.autoCollect);
  EXPECT_TRUE(back.reducedMotion);
  EXPECT_TRUE(back.hitBars);
  EXPECT_EQ(back.frameRate, 30);
  EXPECT_EQ(engine::localization::selectedLanguage(), "fr");
  screen.nextLanguage();  // round to the first again
  EXPECT_EQ(engine::localization::selectedLanguage(), "en");
}

TEST_F(Settings, ValuesOutOfRangeInTheStoreAreBroughtBack) {
  // These go straight into the store, past the limits the screen keeps, so it is read() that has
  // to bring 99 down to the top step and -4 up to 0.
  engine::settings::setInt(engine::kMusicVolumeKey, 99);
  engine::settings::setInt(engine::kEffectsVolumeKey, -4);
  const engine::PresentationSettings s = engine::PresentationSettings::read();
  EXPECT_EQ(s.musicVolume, engine::kVolumeSteps);
  EXPECT_EQ(s.effectsVolume, 0);
}

// The frame rate goes round what is offered; a rate the store holds that is not offered (an old or
// edited settings.json) reads as the display's, and choosing one again loses no other setting.
TEST_F(Settings, TheFrameRateGoesRoundTheOfferAndABadStoredOneIsTheDisplays) {
  engine::World w;
  auto& screen = w.createObject("s").addComponent<SettingsScreen>();
  w.frame();
  std::vector<int> seen;
  // Five turns for four choices: from the default 0, the display's own rate, through 30, 60 and
  // 120 back to 0, and then 30 again to show that the round repeats.
  for (int i = 0; i < 5; ++i) {
    screen.nextFrameRate();
    engine::settings::reload();
    seen.push_back(engine::PresentationSettings::read().frameRate);
  }
  EXPECT_EQ(seen, (std::vector<int>{30, 60, 120, 0, 30}));

  // A whole number that is not offered, a negative one, a fraction, a text, a null, a list and a
  // number too large for 32 bits. Even "60" in quotes is refused, though 60 itself is on offer.
  const char* stored[] = {"45", "-30", "0.5", "\"60\"", "null", "[60]", "99999999999"};
  for (const char* value : stored) {
    engine::files::makeDirectories(engine::app::dataPath());
    // The bad rate stands among good values, so the test also shows that one unusable entry does
    // not cost the others.
    engine::files::writeText(engine::app::dataPath() + "/settings.json",
                             std::string("{\"music_volume\": 3, \"hit_bars\": 1, \"frame_rate\": ") + value +
                                 ", \"intro\": \"true\"}");
    // The file was changed behind the store's back, so the store must read it again before
    // anything is checked.
    engine::settings::reload();
    engine::PresentationSettings s = engine::PresentationSettings::read();
    EXPECT_EQ(s.frameRate, 0) << value;
    EXPECT_EQ(s.musicVolume, 3) << value;
    EXPECT_TRUE(s.hitBars) << value;
    s.frameRate = 120;
    // All the presentation settings are written together, so the volume of 3 read above has to go
    // back unchanged along with the new rate.
    s.write();
    engine::settings::reload();
    EXPECT_EQ(engine::PresentationSettings::read().frameRate, 120) << value;
    EXPECT_EQ(engine::PresentationSettings::read().musicVolume, 3) << value;
    EXPECT_EQ(engine::settings::getString("intro"), "true") << value << ": a key of the game's own";
  }
  // Missing altogether: the default.
  engine::settings::deleteKey(engine::kFrameRateKey);
  EXPECT_EQ(engine::PresentationSettings::read().frameRate, 0);
}

// The window's cap: the display's refresh unless the player chose a rate.
TEST_F(Settings, TheFrameCapIsTheChosenRateOrTheDisplays) {
  engine::PresentationSettings s;
  // A fresh object has rate 0, so the display's 75 comes through.
  EXPECT_EQ(s.frameCap(75), 75);
  for (const int rate : {30, 60, 120}) {
    s.frameRate = rate;
    // The chosen rate wins in both directions: 30 is below the display's 75, and 120 stands
    // although it is above it.
    EXPECT_EQ(s.frameCap(75), rate);
  }
}

TEST_F(Settings, TheSceneIsReachedFromHomeAndItsButtonsChangeTheStore) {
  engine::World w;
  content::registerScenes(w);
  w.openScene("Home");
  w.frame();
  press(w, "Settings");
  // One frame after the click the scene is already Settings, so Home goes there without the
  // loading scene. The test must stop here if it did not, since the buttons pressed next belong to
  // that scene.
  ASSERT_EQ(w.sceneName(), "Settings");
  press(w, "MusicDown");
  press(w, "ReducedMotion");
  press(w, "HitBars");
  EXPECT_EQ(named(w, "FrameRateValue")->getComponent<engine::Text>()->text, "Display");
  press(w, "FrameRate");
  EXPECT_EQ(named(w, "FrameRateValue")->getComponent<engine::Text>()->text, "30");
  EXPECT_EQ(named(w, "HitBarsValue")->getComponent<engine::Text>()->text, "On");
  // One step down from the default 8. The value's label is named after the button that raises the
  // volume, whichever button changed it.
  EXPECT_EQ(named(w, "MusicUpValue")->getComponent<engine::Text>()->text, "7");
  engine::settings::reload();
  EXPECT_EQ(engine::PresentationSettings::read().musicVolume, 7);
  EXPECT_TRUE(engine::PresentationSettings::read().reducedMotion);
  EXPECT_TRUE(engine::PresentationSettings::read().hitBars);
  EXPECT_EQ(engine::PresentationSettings::read().frameRate, 30);
  EXPECT_TRUE(engine::pressKey(w, "Escape"));
  // The key only asks for the change of scene; the frame carries it out.
  w.frame();
  EXPECT_EQ(w.sceneName(), "Home");
}

TEST_F(Settings, ANewLanguageRelabelsTheScreenAtOnce) {
  engine::World w;
  content::registerScenes(w);
  w.openScene("Settings");
  w.frame();
  // Looks the label up anew on each call, so no pointer is held across a frame that may rebuild
  // the screen.
  auto text = [&](const char* name) { return named(w, name)->getComponent<engine::Text>()->text; };
  // The expected texts come from the same tables the screen uses, so rewording a caption does not
  // break the test.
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
      {"FrameRateLabel", "frame_rate"},
      {"FrameRateValue", "frame_rate_display"},
      {"LanguageValue", "language_name"},
      {"FullscreenValue", "off"},
  };
  // Values are translated as well as labels: the display's frame rate and "off" are words, and
  // both settings still have their defaults here.
  for (const auto& [name, key] : captions) EXPECT_EQ(text(name), fr.getEntry(key)) << name;
  // The card texts and the "Game" captions keep the language the run began in; the note says so
  // for as long as the two differ.
  const bool later = GameLocalize::language() != "fr";
  // The language the run began in may depend on tests that ran earlier in the same process, so the
  // expected note is worked out and not fixed. If it began in English, the note shows in French
  // and is empty again after the way back.
  EXPECT_EQ(text("LanguageNote"), later ? fr.getEntry("language_later") : "");
  press(w, "Language");
  EXPECT_EQ(text("Title"), en.getEntry("settings"));
  EXPECT_EQ(text("LanguageNote"), GameLocalize::language() != "en" ? en.getEntry("language_later") : "");
}

}  // namespace
