// The home screen's modes, the level screen's buttons and where they lead, and the screen that gives
// up and goes home by itself.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/game_localize.h"
#include "data/level_facts.h"
#include "menus/menu.h"
#include "menus/menus_support.h"
#include "platform/app.h"
#include "platform/settings.h"

namespace {

using menustest::Leaving;
using menustest::MenuTest;

// ------------------------------------------------------------------------------------------- Home

struct IntroCase {
  // The name becomes the last part of the generated test's name, so it has to be unique within the
  // suite and made of letters and digits.
  const char* name;
  std::optional<std::string> setting;  // none: never written
  const char* direction;
};

class MountainMode : public MenuTest, public ::testing::WithParamInterface<IntroCase> {};

TEST_P(MountainMode, LeadsToTheIntroUntilItWasSeenAndRestoresOnTheWay) {
  // The setting goes in before Home opens. In the Absent case nothing is written, so the test
  // covers a missing key and not an empty text.
  if (GetParam().setting) engine::settings::setString("intro", *GetParam().setting);
  open("Home");
  EXPECT_TRUE(press("Mountain"));
  EXPECT_EQ(leftFor(), (Leaving{GetParam().direction, "Load"}));
}

// Only the exact text "true" counts as seen: a capital letter or a trailing blank still leads to
// the intro.
INSTANTIATE_TEST_SUITE_P(Intro, MountainMode,
                         ::testing::Values(IntroCase{"Absent", std::nullopt, "Intro"},
                                           IntroCase{"False", "false", "Intro"},
                                           IntroCase{"True", "true", "Level"},
                                           IntroCase{"OtherCase", "True", "Intro"},
                                           IntroCase{"Padded", "true ", "Intro"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(MenuTest, HomeCaptionsThePlayButtonAndSignsInFromItsOwnObject) {
  open("Home");
  EXPECT_EQ(textOf("Mountain"), GameLocalize::getGame("play"));
  EXPECT_NE(find("PlayServices").getComponent<PlayServices>(), nullptr);
}

TEST_F(MenuTest, SeaModeOnlyShowsTheToastAndChangesNothing) {
  // The current level is 3, not the default 1, so a click that stored a level or reset the record
  // would show below.
  progress({.level = 5, .card = 5, .currentLevel = 3, .coin = 70});
  open("Home");
  EXPECT_TRUE(press("Sea"));
  // This has to stop the test on failure, because the next line reads the first toast.
  ASSERT_EQ(toast->shown.size(), 1u);
  EXPECT_EQ(toast->shown[0], (engine::FakeToast::Shown{"Comming soon", engine::Toast::kLengthShort}));
  EXPECT_EQ(world.sceneName(), "Home");
  EXPECT_EQ(player().currentLevel, 3);

  // Without an activity to show it over, nothing is shown at all.
  toast->activity = false;
  press("Sea");
  EXPECT_EQ(toast->shown.size(), 1u);
  EXPECT_EQ(world.sceneName(), "Home");
}

// ------------------------------------------------------------------------------------------ Level

class LevelButtons : public MenuTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelButtons, AreNumberedAndUsableUpToTheHighestLevelUnlocked) {
  const int unlocked = GetParam();
  progress({.level = unlocked, .card = unlocked});
  open("Level");
  for (int n = 1; n <= levels::kCount; ++n) {
    SCOPED_TRACE(n);
    const std::string name = std::to_string(n);
    // With 8 unlocked, button 8 is usable and reads "8", while button 9 is unusable and its
    // caption is empty.
    EXPECT_EQ(usable(name), n <= unlocked);
    EXPECT_EQ(textOf(name), n <= unlocked ? name : "");
  }
}

// Covers both ends of the range, where one button or all of them are usable, and the steps just
// inside them.
INSTANTIATE_TEST_SUITE_P(Unlocked, LevelButtons, ::testing::Values(1, 8, 9, 39, levels::kCount));

TEST_F(MenuTest, ALockedLevelCannotBeChosen) {
  progress({.level = 3, .card = 3, .currentLevel = 2});
  open("Level");
  // The button is on the screen but not interactable, so the click is not taken and the stored
  // level stays at 2.
  EXPECT_FALSE(press("4"));
  EXPECT_EQ(world.sceneName(), "Level");
  EXPECT_EQ(player().currentLevel, 2);
}

TEST_F(MenuTest, TheLevelScreenCaptionsItsGroupsAndBack) {
  open("Level");
  EXPECT_EQ(textOf("Back"), GameLocalize::getGame("back"));
  for (const char* key : {"sun", "rain", "river", "cloud", "sea"})
    EXPECT_EQ(find(std::string(key) + "Row").findChild("Caption")->getComponent<engine::Text>()->text,
              GameLocalize::getGame(key))
        << key;
}

TEST_F(MenuTest, AnUnreadableRecordLeavesEveryLevelLocked) {
  // The table goes after the set-up installed the database and before the screen opens, so the
  // screen's own reading of the player fails.
  datatest::exec(desktopDatabase(), "DROP TABLE Player");
  open("Level");
  for (int n = 1; n <= levels::kCount; ++n) EXPECT_FALSE(usable(std::to_string(n))) << n;
  // An empty text, not "<no text>", shows that the caption object exists but was never filled in.
  EXPECT_EQ(textOf("Back"), "");
}

struct DeckCase {
  int card;
  int slot;
  const char* direction;
};

class LevelClick : public MenuTest, public ::testing::WithParamInterface<DeckCase> {};

TEST_P(LevelClick, StoresTheLevelAndGoesToTheDeckScreenOnlyWhenTheCardsDoNotFitOneDeck) {
  progress({.level = 20, .card = GetParam().card, .currentLevel = 1, .slot = GetParam().slot});
  open("Level");
  EXPECT_TRUE(press("12"));
  // The record began at level 1, so 12 can only come from the click.
  EXPECT_EQ(player().currentLevel, 12);
  EXPECT_EQ(leftFor(), (Leaving{GetParam().direction, "Save"}));
}

// A deck holds six cards plus one for each bought slot. Seven cards without a slot need the
// Preview screen to choose from, seven with one slot fit and go straight to Ground, the scene of
// level 12. With two slots eight fit and nine do not.
INSTANTIATE_TEST_SUITE_P(Decks, LevelClick,
                         ::testing::Values(DeckCase{1, 0, "Ground"}, DeckCase{6, 0, "Ground"},
                                           DeckCase{7, 0, "Preview"}, DeckCase{7, 1, "Ground"},
                                           DeckCase{8, 2, "Ground"}, DeckCase{9, 2, "Preview"},
                                           DeckCase{40, 2, "Preview"}));

TEST_F(MenuTest, BackGoesHomeSavingAndLetsTheBattlesEventSystemGo) {
  engine::GameObject& events = world.createObject("EventSystem");
  world.keepAcrossScenes(events);
  // The reference tests false once its object is destroyed, so it can be asked safely after the
  // scene change, where a plain pointer could not.
  const engine::ObjectRef kept = events.ref();
  open("Level");
  // Opening the level screen must not remove the kept object; only leaving by Back does.
  EXPECT_TRUE(kept);
  EXPECT_TRUE(press("Back"));
  EXPECT_EQ(leftFor(), (Leaving{"Home", "Save"}));
  EXPECT_FALSE(kept);
}

// ------------------------------------------------------------------------------------------- Menu

TEST_F(MenuTest, MenuOpensHomeOnTheFirstFrameAfterTwentySecondsOfGameTime) {
  // The scene holds nothing but the Menu component, so any change of screen comes from it.
  world.registerScene("Waiting", [](engine::World& w) { w.createObject("Menu").addComponent<Menu>(); });
  engine::GameObject& events = world.createObject("EventSystem");
  world.keepAcrossScenes(events);
  const engine::ObjectRef kept = events.ref();
  world.setTimeScale(0);  // a finished battle leaves time stopped; the menu sets it going again
  open("Waiting");
  EXPECT_EQ(world.timeScale(), 1);

  // Frames while time stands still count for nothing...
  world.setTimeScale(0);
  // At fifty fixed steps a second this is 30 seconds, well past the limit, so a count of real time
  // would already have gone home.
  for (int k = 0; k < 1500; ++k) world.advance(engine::World::kFixedDelta);
  EXPECT_EQ(world.sceneName(), "Waiting");
  EXPECT_TRUE(kept);

  // ...20 seconds of game time are not yet past 20 seconds...
  world.setTimeScale(1);
  // 1000 steps of a fiftieth of a second make exactly 20 seconds. The limit has to be passed, not
  // just reached, so it takes step 1001 to leave.
  for (int k = 0; k < 1000; ++k) {
    world.step();
    world.frame();
  }
  EXPECT_EQ(world.sceneName(), "Waiting");
  // ...and the first frame after them goes home directly, without the loading scene.
  world.step();
  world.frame();
  EXPECT_EQ(world.sceneName(), "Home");
  EXPECT_FALSE(kept);
}

}  // namespace
