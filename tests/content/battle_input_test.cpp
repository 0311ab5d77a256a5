// A battle scene as a person meets it through the input path (a null presenter and the real loop):
// boards take the presses meant for the field, keys and the other mouse button, the question before
// leaving, and the counter while paused.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/button_tap.h"
#include "battle/field.h"
#include "battle/gold.h"
#include "battle/health.h"
#include "content/almanac_scene.h"
#include "content/hit_bars.h"
#include "content/scenes.h"
#include "data/data_support.h"
#include "data/sqlite.h"
#include "platform/facilities/game_services.h"
#include "platform/game_loop.h"
#include "platform/input.h"
#include "platform/layers.h"
#include "platform/localization.h"
#include "platform/presentation_settings.h"
#include "platform/presenter.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace {

using engine::GameObject;
using engine::InputEvent;
using engine::Vec2;

class BattleInput : public datatest::AppFolders {
 protected:
  void SetUp() override {
    AppFolders::SetUp();
    installPackagedDatabase();
    engine::settings::setString("language", "en");
    previous_ = engine::setGameServices(std::make_shared<engine::FakeGameServices>());
    SQLite::upLevel(3, 3);
    SQLite::chooseLevel(3);
    content::registerScenes(world);
    world.openScene("Ground");
    frames(6);  // a few fixed steps: the field's colliders are in place
  }
  void TearDown() override {
    engine::setGameServices(previous_);
    AppFolders::TearDown();
  }

  void frames(int n) {
    engine::LoopOptions options;
    options.maxFrames = n;
    engine::runLoop(world, presenter, screen, options);
  }
  // The canvas point over a world point, as the window's letterbox maps both.
  Vec2 canvasOf(Vec2 p) const {
    const engine::Camera& c = world.camera();
    const float scale = engine::kCanvasHeight / (2 * c.halfHeight);
    return {engine::kCanvasWidth / 2 + (p.x - c.center.x) * scale,
            engine::kCanvasHeight / 2 + (p.y - c.center.y) * scale};
  }
  void pressCell(int p) {
    const Vec2 at = field::cellCenter(p);
    presenter.queuePress(canvasOf(at), at);
    frames(1);
  }
  void pressCard(int k) {
    presenter.queuePress(tap().buttons[static_cast<std::size_t>(k)]->gameObject().position(), {});
    frames(1);
  }
  void key(const std::string& name) {
    presenter.queueKey(name);
    frames(1);
  }
  // A click on the pressable canvas object of that name, found as `critterlanes run` finds it.
  void pressNamed(const std::string& name) {
    GameObject* o = world.findPressable(name);
    ASSERT_TRUE(o) << name << " is not pressable";
    presenter.queuePress(o->position(), {});
    frames(1);
  }
  GameObject& named(const std::string& name) {
    GameObject* found = nullptr;
    world.forEachObject([&](GameObject& o) {
      if (!found && o.name() == name) found = &o;
    });
    EXPECT_TRUE(found) << name;
    return *found;
  }
  Button_tap& tap() { return *named("ButtonTap").getComponent<Button_tap>(); }
  Gold& gold() { return *Gold::onBoard(world).get(); }
  std::size_t standingOn(int p) { return tap().blocks[static_cast<std::size_t>(p)]->children().size(); }

  engine::World world{1};
  engine::NullPresenter presenter;
  engine::Screen screen;

 private:
  std::shared_ptr<engine::GameServices> previous_;
};

TEST_F(BattleInput, WithoutABoardACardAndACellPlaceTheUnit) {
  pressCard(1);
  pressCell(20);
  EXPECT_EQ(standingOn(20), 1u);
}

class BoardsOverTheField : public BattleInput, public ::testing::WithParamInterface<const char*> {};

TEST_P(BoardsOverTheField, TakeThePressesMeantForWhatLiesUnder) {
  pressCard(1);
  ASSERT_TRUE(tap().currentBlack);
  named(GetParam()).setActive(true);
  const int before = gold().currentGold;
  // A cell far from the board, one under it (above its row of buttons, which a press there would
  // rightly reach), and a card of the bar.
  pressCell(0);
  pressCell(13);
  pressCard(0);
  EXPECT_EQ(standingOn(0), 0u);
  EXPECT_EQ(standingOn(13), 0u);
  EXPECT_EQ(gold().currentGold, before);
  EXPECT_TRUE(tap().currentBlack) << "the bar under the board kept its selection";
}

INSTANTIATE_TEST_SUITE_P(Each, BoardsOverTheField,
                         ::testing::Values("PauseBoard", "WinBoard", "LoseBoard", "QuitBoard"));

TEST_F(BattleInput, TheCounterShowsTheGoldThereIsAfterASpendWhilePaused) {
  key("Space");
  ASSERT_TRUE(tap().pause);
  const std::int64_t steps = world.fixedSteps();
  tap().OnButtonClick(1);
  tap().OnBlockClick(20);
  frames(1);
  EXPECT_EQ(world.fixedSteps(), steps) << "still paused";
  EXPECT_EQ(gold().text->text, std::to_string(gold().currentGold));
  EXPECT_EQ(gold().currentGold, 100);
}

TEST_F(BattleInput, SpaceAndEscapePauseAndResume) {
  key("Space");
  EXPECT_TRUE(tap().pause);
  EXPECT_EQ(world.timeScale(), 0);
  EXPECT_TRUE(named("PauseBoard").activeInHierarchy());
  key("Escape");  // the board's Resume
  EXPECT_FALSE(tap().pause);
  EXPECT_EQ(world.timeScale(), 1);
  key("Escape");  // the bar's pause
  EXPECT_TRUE(tap().pause);
  key("Space");
  EXPECT_FALSE(tap().pause);
}

TEST_F(BattleInput, NumberKeysChooseCardsAndTheOtherButtonDropsTheChoice) {
  key("2");
  EXPECT_EQ(tap().currentPosition, 1);
  EXPECT_TRUE(tap().currentBlack);
  InputEvent right;
  right.kind = InputEvent::Kind::Cancel;
  presenter.queue(right);
  frames(1);
  EXPECT_FALSE(tap().currentBlack);
  pressCell(20);
  EXPECT_EQ(standingOn(20), 0u) << "nothing chosen, nothing placed";

  key("T");
  EXPECT_TRUE(tap().trumpet);
  presenter.queue(right);
  frames(1);
  EXPECT_FALSE(tap().trumpet);

  key("F");
  EXPECT_FLOAT_EQ(world.timeScale(), Button_tap::FastScale);
}

TEST_F(BattleInput, ClosingTheWindowAsksFirstAndPausesTheBattle) {
  InputEvent quit;
  quit.kind = InputEvent::Kind::Quit;
  presenter.queue(quit);
  frames(3);
  EXPECT_EQ(presenter.frames, 9) << "the game went on";
  EXPECT_TRUE(named("QuitBoard").activeInHierarchy());
  EXPECT_TRUE(tap().pause);
  key("Escape");  // stay
  EXPECT_FALSE(named("QuitBoard").activeInHierarchy());
  EXPECT_TRUE(tap().pause) << "the pause board is still there to resume from";

  presenter.queue(quit);
  frames(1);
  const int before = presenter.frames;
  key("Return");  // quit: the loop ends in that frame, before presenting it
  EXPECT_EQ(presenter.frames, before);
}

// The keyboard's cell cursor starts on the middle lane's first cell; each arrow moves it one cell,
// and Return with a chosen card is the click on that cell.
struct CursorCase {
  std::vector<std::string> keys;
  int cell;
};

class CellCursorKeys : public BattleInput, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(CellCursorKeys, ReturnPlacesTheChosenCardWhereTheArrowsLed) {
  key("2");  // the bar's second card, the Hamster
  for (const std::string& k : GetParam().keys) key(k);
  const std::int32_t gold = named("GoldCounter").getComponent<Gold>()->currentGold;
  key("Return");
  EXPECT_EQ(standingOn(GetParam().cell), 1u);
  EXPECT_EQ(named("GoldCounter").getComponent<Gold>()->currentGold, gold - 50) << "paid as for a click";
  for (int p = 0; p < field::kCells; ++p)
    if (p != GetParam().cell) {
      EXPECT_EQ(standingOn(p), 0u) << p;
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, CellCursorKeys,
                         ::testing::Values(CursorCase{{"Right"}, 19},
                                           CursorCase{{"Up", "Up", "Up", "Right", "Right"}, 2},
                                           CursorCase{{"Down", "Down", "Down", "Left"}, 36},
                                           CursorCase{{"Right", "Right", "Right", "Right", "Right", "Right",
                                                       "Right", "Right", "Right"},
                                                      26}));

// While the battle stands still under the pause board, the arrows belong to the board's buttons:
// they move the menu focus among them and leave the cell cursor where it was.
TEST_F(BattleInput, OnThePauseBoardTheArrowsMoveTheFocusNotTheCellCursor) {
  key("Space");
  ASSERT_TRUE(tap().pause);
  key("Right");
  const GameObject* first = engine::focusedObject(world);
  ASSERT_TRUE(first) << "the first arrow shows the focus";
  EXPECT_TRUE(first->isChildOf(named("PauseBoard"))) << first->name();
  key("Right");
  const GameObject* second = engine::focusedObject(world);
  ASSERT_TRUE(second);
  EXPECT_NE(second, first) << "the next arrow moves it along the board";
  key("Down");
  EXPECT_NE(engine::focusedObject(world), second) << "and down to the second row";
  // Back in the battle the cursor has not moved: one arrow right from its start is cell 19.
  key("Escape");  // the board's Resume
  ASSERT_FALSE(tap().pause);
  key("2");
  key("Right");
  key("Return");
  EXPECT_EQ(standingOn(19), 1u);
  EXPECT_EQ(standingOn(20), 0u);
}

TEST_F(BattleInput, ACoolingCardCountsARefusalAndSpaceStillPausesWithTheCursorOn) {
  key("2");
  key("Right");
  key("Return");
  ASSERT_EQ(standingOn(19), 1u);
  const int refusals = tap().refusals;
  key("2");  // cooling down now: refused
  EXPECT_EQ(tap().refusals, refusals + 1);
  key("Space");
  EXPECT_TRUE(tap().pause);
  key("Space");
  EXPECT_FALSE(tap().pause);
}

// A new language re-texts the battle's own captions at once, with the battle left open.
TEST_F(BattleInput, ANewLanguageRetextsTheBattlesOwnCaptionsAtOnce) {
  const auto en = engine::localization::loadTable("Screen", "en");
  const auto fr = engine::localization::loadTable("Screen", "fr");
  auto caption = [&](const std::string& button) {
    return named(button).getComponentInChildren<engine::Text>(true)->text;
  };
  const std::pair<const char*, const char*> buttons[] = {
      {"Resume", "resume"},   {"Restart", "restart"},  {"Levels", "levels"}, {"Settings", "settings"},
      {"Almanac", "almanac"}, {"Next", "next"},        {"Replay", "replay"}, {"Retry", "retry"},
      {"Stay", "stay"},       {"AddGold", "add_gold"},
  };
  for (const auto& [name, k] : buttons) ASSERT_EQ(caption(name), en.getEntry(k)) << name;
  engine::settings::setString(engine::localization::LanguageKey, "fr");
  frames(1);
  EXPECT_EQ(world.sceneName(), "Ground") << "the same battle";
  for (const auto& [name, k] : buttons) EXPECT_EQ(caption(name), fr.getEntry(k)) << name;
  EXPECT_EQ(named("QuitBoard").getComponentInChildren<engine::Text>(true)->text,
            fr.getEntry("quit_question"));
  const std::string wave = named("WaveText").getComponent<engine::Text>()->text;
  const std::string frWave = fr.getEntry("wave");
  EXPECT_EQ(wave.substr(0, frWave.find("{0}")), frWave.substr(0, frWave.find("{0}"))) << wave;
}

// What a battle is at one moment: its game time, gold, time scale, and every object made from a
// template (units, monsters, shots, gold) with its place and hit points, in creation order.
struct BattleState {
  std::int64_t steps = 0;
  std::int32_t gold = 0;
  float timeScale = 0;
  std::vector<std::string> things;
  friend bool operator==(const BattleState&, const BattleState&) = default;
};

std::ostream& operator<<(std::ostream& os, const BattleState& b) {
  os << "{steps " << b.steps << ", gold " << b.gold << ", scale " << b.timeScale << ", " << b.things.size()
     << " things:";
  for (const std::string& t : b.things) os << " " << t;
  return os << "}";
}

class OverThePausedBattle : public BattleInput {
 protected:
  // A unit on cell 20 and the battle run until the first monsters walk the lanes, then paused.
  void SetUp() override {
    BattleInput::SetUp();
    pressCard(1);
    pressCell(20);
    ASSERT_EQ(standingOn(20), 1u);
    unit = tap().blocks[20]->children().front();
    for (int k = 0; k < 200 && monsters() == 0; ++k) frames(60);
    ASSERT_GT(monsters(), 0u) << "no monster came";
    frames(30);
    key("Space");
    ASSERT_TRUE(tap().pause);
    before = state();
  }
  std::size_t monsters() {
    std::size_t n = 0;
    world.forEachObject([&](GameObject& o) {
      if (o.activeInHierarchy() && !o.isDestroyed() && o.onLayer(engine::layers::index("Monster"))) ++n;
    });
    return n;
  }
  BattleState state() {
    BattleState b{world.fixedSteps(), gold().currentGold, world.timeScale(), {}};
    world.forEachObject([&](GameObject& o) {
      if (o.isDestroyed() || !o.sourceTemplate()) return;
      std::string t = o.name() + "@" + std::to_string(o.position().x) + "," + std::to_string(o.position().y);
      if (const Health* h = o.getComponent<Health>()) t += "#" + std::to_string(h->health);
      b.things.push_back(t + (o.activeInHierarchy() ? "" : "(hidden)"));
    });
    return b;
  }
  bool shownNow(const std::string& name) {
    GameObject* o = world.find(name);
    return o && !o->isDestroyed() && o->activeInHierarchy();
  }
  // Return on the panel's Back, reached by the arrows from wherever the focus is.
  void walkBack() {
    for (int k = 0; k < 20 && engine::focusedObject(world)->name() != "Back"; ++k) key("Up");
    for (int k = 0; k < 20 && engine::focusedObject(world)->name() != "Back"; ++k) key("Left");
    ASSERT_EQ(engine::focusedObject(world)->name(), "Back");
    key("Return");
  }
  content::HitBars& hitBars() { return *named("HitBars").getComponent<content::HitBars>(); }

  engine::ObjectRef unit;
  BattleState before;
};

TEST_F(OverThePausedBattle, SettingsOpenOverTheBattleAndBackLeavesItAsItStoodWithTheChangeHeld) {
  const engine::PresentationSettings was = engine::PresentationSettings::read();
  ASSERT_FALSE(was.hitBars);
  ASSERT_GT(was.musicVolume, 0);
  pressNamed("Settings");
  EXPECT_EQ(world.sceneName(), "Ground") << "no other scene";
  ASSERT_TRUE(shownNow("SettingsPanel"));
  EXPECT_FALSE(shownNow("PauseBoard")) << "the pause board makes way";
  EXPECT_EQ(world.timeScale(), 0) << "still paused";
  pressNamed("MusicDown");
  pressNamed("HitBars");
  pressNamed("Language");
  const std::string language = engine::localization::selectedLanguage();
  ASSERT_NE(language, "en");
  frames(120);  // a second on the panel: time stands still under it
  EXPECT_EQ(state(), before);

  pressNamed("Back");
  EXPECT_FALSE(shownNow("SettingsPanel"));
  EXPECT_TRUE(shownNow("PauseBoard")) << "back on the pause board";
  EXPECT_TRUE(tap().pause);
  EXPECT_EQ(state(), before) << "the same battle, as it stood";
  EXPECT_TRUE(unit) << "the very unit placed before";
  const engine::PresentationSettings now = engine::PresentationSettings::read();
  EXPECT_EQ(now.musicVolume, was.musicVolume - 1);
  EXPECT_TRUE(now.hitBars);
  EXPECT_TRUE(hitBars().always) << "the battle shows every monster's bar from now on";
  EXPECT_EQ(named("Resume").getComponentInChildren<engine::Text>(true)->text,
            engine::localization::loadTable("Screen", language).getEntry("resume"))
      << "the board speaks the new language";

  pressNamed("Resume");
  frames(60);
  EXPECT_GT(world.fixedSteps(), before.steps) << "and it goes on from there";
  EXPECT_TRUE(unit);
}

TEST_F(OverThePausedBattle, TheAlmanacOpensOverTheBattleItsEntriesBeforeTheBarsCardsAndEscapeCloses) {
  pressNamed("Almanac");
  EXPECT_EQ(world.sceneName(), "Ground");
  ASSERT_TRUE(shownNow("AlmanacPanel"));
  EXPECT_FALSE(shownNow("PauseBoard"));
  // The bar's second card is the Hamster too: the press is the almanac's, the bar has made way.
  pressNamed("Hamster");
  auto* page = named("AlmanacPage").getComponent<content::AlmanacPage>();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->picture->picture, "Hamster");
  EXPECT_FALSE(tap().choosing()) << "no card chosen under the panel";
  frames(60);
  EXPECT_EQ(state(), before);

  key("Escape");  // the almanac's Back, not the bar's pause
  EXPECT_FALSE(shownNow("AlmanacPanel"));
  EXPECT_TRUE(shownNow("PauseBoard"));
  EXPECT_TRUE(tap().pause);
  EXPECT_EQ(state(), before);
  key("Escape");  // now the pause board's Resume
  EXPECT_FALSE(tap().pause);
  EXPECT_EQ(world.timeScale(), 1);
}

// The keyboard and a gamepad reach the panel's controls as on the scenes, and only those.
TEST_F(OverThePausedBattle, TheArrowsMoveTheFocusOverThePanelsButtonsAlone) {
  for (const char* aside : {"Settings", "Almanac"}) {
    SCOPED_TRACE(aside);
    pressNamed(aside);
    GameObject& panel = named(std::string(aside) + "Panel");
    key("Down");
    const std::vector<GameObject*> focusable = engine::focusableObjects(world);
    ASSERT_GT(focusable.size(), 2u);
    for (const GameObject* o : focusable) EXPECT_TRUE(o->isChildOf(panel)) << o->name();
    const GameObject* first = engine::focusedObject(world);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isChildOf(panel)) << first->name();
    key("Right");
    EXPECT_NE(engine::focusedObject(world), first);
    walkBack();
    ASSERT_TRUE(shownNow("PauseBoard"));
    const GameObject* again = engine::focusedObject(world);
    ASSERT_TRUE(again) << "the focus stays shown";
    EXPECT_EQ(again->name(), aside) << "on the button that opened the panel";
  }
  EXPECT_EQ(state(), before);
}

// Closing the window with a panel open asks above the panel; staying leaves the panel as it was.
TEST_F(OverThePausedBattle, ClosingTheWindowOverAPanelAsksAboveIt) {
  pressNamed("Settings");
  InputEvent quit;
  quit.kind = InputEvent::Kind::Quit;
  presenter.queue(quit);
  frames(1);
  GameObject& board = named("QuitBoard");
  ASSERT_TRUE(board.activeInHierarchy());
  const std::vector<GameObject*> focusable = engine::focusableObjects(world);
  ASSERT_FALSE(focusable.empty());
  for (const GameObject* o : focusable) EXPECT_TRUE(o->isChildOf(board)) << o->name() << " is not covered";
  key("Escape");  // the question's Stay, not the panel's Back
  EXPECT_FALSE(board.activeInHierarchy());
  EXPECT_TRUE(shownNow("SettingsPanel"));
  EXPECT_EQ(state(), before);
}

}  // namespace
