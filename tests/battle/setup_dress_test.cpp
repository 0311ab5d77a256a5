// How a battle scene is dressed for its level: music, night screen, sky gold, rain and clouds, the
// level banner and the night-only sprite.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "battle/game_play.h"
#include "battle/level.h"
#include "battle/night_check.h"
#include "data/game_localize.h"
#include "data/level_facts.h"
#include "wave_support.h"

namespace {

// Adds nothing of its own. It names the suite and takes from WaveTest a new copy of the packaged
// database and fake game services for each test.
class Dress : public wavetest::WaveTest {};

// --- GamePlay ---------------------------------------------------------------------------------------

struct DressCase {
  int level;
  // The clip name expected on the audio source, one of the three that build() hands to GamePlay.
  const char* music;
  // What becomes of each object; none: as the scene has it.
  std::optional<bool> nightScreen, skyGold, rain, clouds;
};

// GoogleTest finds this by argument lookup and uses it in failure messages; without it the case
// would be printed as raw bytes.
void PrintTo(const DressCase& c, std::ostream* os) { *os << "level " << c.level; }

// Kept apart from the parameterised class below, so that the plain music test can build the same
// scene without a level case.
class GamePlayScene : public Dress {
 protected:
  // The scene starts every switchable object `shown`, so "as in the scene" shows either way.
  struct Scene {
    // Declared first and so destroyed last: the references below are gone before the world they
    // point into.
    engine::World world;
    engine::Ref<GamePlay> play;
    engine::Ref<engine::AudioSource> music;
    engine::ObjectRef nightScreen, skyGold, rain, clouds;
  };
  // Call setProgress() before this, because the closing frame already dresses the scene from the
  // stored record. The scene comes back on the heap, with references to the objects the tests
  // inspect.
  static std::unique_ptr<Scene> build(bool shown) {
    auto s = std::make_unique<Scene>();
    auto make = [&](const char* name) {
      engine::GameObject& o = s->world.createObject(name);
      o.setActive(shown);
      return o.ref();
    };
    s->nightScreen = make("NightScreen");
    s->skyGold = make("SpawnGold");
    s->rain = make("Rain");
    s->clouds = make("CloudZone");
    engine::GameObject& audio = s->world.createObject("Music");
    s->music = &audio.addComponent<engine::AudioSource>();
    GamePlay& g = s->world.createObject("GamePlay").addComponent<GamePlay>();
    g.audioSource = s->music;
    g.day = "day";
    g.night = "night";
    g.boss = "boss";
    g.nightScreen = s->nightScreen;
    g.spawnGold = s->skyGold;
    g.cloudZone = s->clouds;
    g.rain = s->rain;
    s->play = &g;
    // Runs the creations, so every field of GamePlay must be filled in by now; anything assigned
    // later would come too late for the dressing.
    s->world.frame();
    return s;
  }
};

class GamePlayDress : public GamePlayScene, public ::testing::WithParamInterface<DressCase> {};

TEST_P(GamePlayDress, PicksTheMusicAndSwitchesTheSceneByLevel) {
  const DressCase& c = GetParam();
  // Only the chosen level varies between cases. The reached level and the cards stay the same, so
  // a difference in the scene can come only from the level being played.
  setProgress(c.level, levels::kCount, 40);
  // Both starting states are needed to tell "switched" from "left alone". On level 9 the night
  // screen must end up shown in both passes, while the clouds must be shown in the first and
  // hidden in the second. A single pass could not notice an object being set to the state it
  // already had.
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "scene shows everything" : "scene hides everything");
    auto s = build(shown);
    EXPECT_EQ(s->music->clip, c.music);
    EXPECT_TRUE(s->music->loop);
    EXPECT_EQ(s->nightScreen->activeSelf(), c.nightScreen.value_or(shown));
    EXPECT_EQ(s->skyGold->activeSelf(), c.skyGold.value_or(shown));
    EXPECT_EQ(s->rain->activeSelf(), c.rain.value_or(shown));
    EXPECT_EQ(s->clouds->activeSelf(), c.clouds.value_or(shown));
    EXPECT_EQ(s->play->player.currentLevel, c.level);
  }
}

// A short name for the table below; it converts to an empty optional, which value_or() then turns
// into the starting state.
constexpr std::nullopt_t kScene = std::nullopt;

// The cases sit on both sides of each change: 8 and 9, 16 and 17, 24 and 25, 32 and 33. Boss music
// comes on 8, 16, 24 and 32, while the night dressing holds for 9 to 16 and 25 to 32, so 16 and 32
// have both.
INSTANTIATE_TEST_SUITE_P(
    Levels, GamePlayDress,
    ::testing::Values(DressCase{1, "day", kScene, kScene, kScene, kScene},
                      DressCase{7, "day", kScene, kScene, kScene, kScene},
                      DressCase{8, "boss", kScene, kScene, kScene, kScene},
                      DressCase{9, "night", true, false, true, kScene},
                      DressCase{15, "night", true, false, true, kScene},
                      DressCase{16, "boss", true, false, true, kScene},
                      DressCase{17, "day", kScene, kScene, kScene, kScene},
                      DressCase{24, "boss", kScene, kScene, kScene, kScene},
                      DressCase{25, "night", true, false, kScene, true},
                      DressCase{32, "boss", true, false, kScene, true},
                      DressCase{33, "day", kScene, kScene, kScene, kScene},
                      DressCase{39, "day", kScene, kScene, kScene, kScene},
                      // The last level is a night boss level; past it the scene stays as it is.
                      DressCase{levels::kCount, "boss", true, false, kScene, kScene},
                      DressCase{levels::kCount + 1, "day", kScene, kScene, kScene, kScene}),
    [](const auto& test) { return "Level" + std::to_string(test.param.level); });

TEST_F(GamePlayScene, TheMusicStartsAtTheFirstStepAndRestartsWheneverItStops) {
  setProgress(3, 3, 3);
  auto s = build(true);
  EXPECT_FALSE(s->music->playing());
  s->world.step();
  EXPECT_TRUE(s->music->playing());
  // Stopping by hand stands in for a clip that has ended. One step is enough to bring it back, so
  // the check cannot be a one-time start.
  s->music->stop();
  s->world.step();
  EXPECT_TRUE(s->music->playing());
}

// --- Level ------------------------------------------------------------------------------------------

TEST_F(Dress, TheBannerNamesTheLevelAndGoesAfterASecondAndAHalf) {
  setProgress(12, 12, 12);
  engine::World world;
  engine::GameObject& banner = world.createObject("Level");
  engine::Text& text = world.createObject("Caption", &banner).addComponent<engine::Text>("");
  // The caption starts switched off, so finding it enabled after the frame proves that the banner
  // turned it on.
  text.setEnabled(false);
  banner.addComponent<Level>();
  // The banner destroys itself later, and its caption goes with it, so both are followed through
  // references instead of the plain ones above.
  const engine::ObjectRef bannerRef = banner.ref();
  const engine::Ref<engine::Text> textRef = &text;
  world.frame();

  EXPECT_TRUE(textRef->enabled());
  EXPECT_EQ(textRef->text, GameLocalize::getGame("level") + " 12");

  // At 0.02 s a step, 74 steps end just before the limit and the 75th reaches it, so the banner's
  // life is pinned to a single step.
  for (int i = 0; i < 74; ++i) world.step();  // t = 1.48
  EXPECT_TRUE(bannerRef);
  world.step();  // t = 1.50
  EXPECT_FALSE(bannerRef);
}

TEST_F(Dress, TheBannerGoesEvenWhenTheRecordCannotBeRead) {
  // Replaces the database with 64 equal bytes. That is shorter than the header of an SQLite file
  // and lacks its signature, so reading the record fails.
  engine::files::writeBytes(desktopDatabase(), std::vector<std::uint8_t>(64, 0x5a));
  engine::World world;
  engine::GameObject& banner = world.createObject("Level");
  world.createObject("Caption", &banner).addComponent<engine::Text>("");
  banner.addComponent<Level>();
  const engine::ObjectRef bannerRef = banner.ref();
  world.frame();
  // The same 75 steps as for a readable record: the failed read must not stop the countdown.
  for (int i = 0; i < 75; ++i) world.step();
  EXPECT_FALSE(bannerRef) << "nothing to show, but it does not stay on the field";
}

// --- NightCheck -------------------------------------------------------------------------------------

class NightSprite : public Dress, public ::testing::WithParamInterface<int> {};

TEST_P(NightSprite, IsShownExactlyOnNightLevels) {
  const int level = GetParam();
  setProgress(level, levels::kCount, 40);
  // The rule is written out here instead of being taken from the game code, so the two are checked
  // against each other. Level 24 gives false and 25 true; the last level counts as night, the one
  // after it does not.
  const bool night = (level >= 9 && level <= 16) || (level >= 25 && level <= 32) || level == levels::kCount;
  // Starting both ways shows that the sprite is switched on as well as off; a component that did
  // nothing would fail one of the passes.
  for (bool startsShown : {true, false}) {
    engine::World world;
    engine::GameObject& o = world.createObject("Moon");
    auto& sprite = o.addComponent<engine::Sprite>("moon");
    sprite.setEnabled(startsShown);
    o.addComponent<NightCheck>();
    const engine::Ref<engine::Sprite> ref = &sprite;
    world.frame();
    EXPECT_EQ(ref->enabled(), night) << "level " << level;
  }
}

// Holds both edges of each night block with their day neighbours, and the level past the last one.
INSTANTIATE_TEST_SUITE_P(Levels, NightSprite,
                         ::testing::Values(1, 8, 9, 16, 17, 24, 25, 32, 33, 39, levels::kCount,
                                           levels::kCount + 1));

}  // namespace
