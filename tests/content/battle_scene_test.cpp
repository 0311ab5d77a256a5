// The battle scenes as a player meets them: what is on the field, what the bar shows, what a press
// does, and how the boards lead on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/button_tap.h"
#include "battle/counting.h"
#include "battle/field.h"
#include "battle/gold.h"
#include "battle/monster_fields.h"
#include "battle/spawn.h"
#include "battle/total_player.h"
#include "content/battle_scene.h"
#include "content/monsters.h"
#include "content/scenes.h"
#include "data/data_support.h"
#include "data/level_facts.h"
#include "data/sqlite.h"
#include "economy/coin.h"
#include "platform/context.h"
#include "platform/facilities/adverts.h"
#include "platform/facilities/game_services.h"
#include "platform/localization.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "services/advert_controller.h"
#include "services/loading.h"
#include "support/objects.h"

namespace {

using engine::GameObject;

class BattleScene : public datatest::AppFolders {
 protected:
  void SetUp() override {
    AppFolders::SetUp();
    installPackagedDatabase();
    previous_ = engine::setGameServices(std::make_shared<engine::FakeGameServices>());
    previousAdverts_ = engine::setAdverts(adverts_);
  }
  void TearDown() override {
    engine::setAdverts(previousAdverts_);
    engine::setGameServices(previous_);
    AppFolders::TearDown();
  }

  // A player who has just unlocked `level` and chose it; slots for a full deck.
  static void progress(int level, int slot = 2) {
    SQLite::upLevel(level, level);
    SQLite::chooseLevel(level);
    SQLite::SetSlot(slot);
  }

  void open(const std::string& scene) {
    content::registerScenes(world);
    world.openScene(scene);
    world.frame();
    world.step();  // the card buttons learn what they cost
  }

  // Any object of that name, hidden ones included (the boards wait inactive).
  GameObject& find(const std::string& name) { return testsupport::objectNamed(world, name); }
  Button_tap& tap() { return *find("ButtonTap").getComponent<Button_tap>(); }
  int gold() { return Gold::onBoard(world)->currentGold; }
  engine::Button& card(int k) { return *tap().buttons.at(static_cast<std::size_t>(k)); }
  // A click on card button k, then a touch on the middle of cell p.
  bool place(int k, int p) {
    card(k).press();
    world.pointerDown(field::cellCenter(p));
    world.step();
    return !find(std::to_string(p / 9) + "." + std::to_string(p % 9)).children().empty();
  }
  std::vector<bool> shownCards() {
    std::vector<bool> out;
    for (const auto& b : tap().buttons) out.push_back(b->gameObject().activeSelf());
    return out;
  }

  engine::World world{1};
  // Adverts answer at the next frame: completed unless a test says otherwise.
  std::shared_ptr<engine::FakeAdvertNetwork> adverts_ = std::make_shared<engine::FakeAdvertNetwork>();

 private:
  std::shared_ptr<engine::GameServices> previous_;
  std::shared_ptr<engine::AdvertNetwork> previousAdverts_;
};

struct SceneCase {
  const char* scene;
  int level;
  std::vector<int> waterLanes;
};

class EveryBattleScene : public BattleScene, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(EveryBattleScene, HoldsWhatTheBattleLooksUp) {
  progress(GetParam().level);
  open(GetParam().scene);

  ASSERT_NE(find("Spawns").getComponent<Counting>(), nullptr);
  ASSERT_NE(find("Bottom").getComponent<Spawn>(), nullptr);
  EXPECT_EQ(find("Bottom").getComponent<Spawn>()->progress().currentLevel, GetParam().level);
  ASSERT_TRUE(Gold::onBoard(world));
  EXPECT_EQ(gold(), content::layout::kStartingGold);
  // Gold pickups fly to the first child of the counter's object and are collected by "Point".
  const GameObject& counter = Gold::onBoard(world)->gameObject();
  ASSERT_FALSE(counter.children().empty());
  EXPECT_TRUE(counter.children().front()->compareTag("Point"));
  EXPECT_TRUE(find("Coin").compareTag("Coin"));
  EXPECT_NE(find("Coin").getComponent<Coin>(), nullptr);

  const TotalPlayer* total = find("EventSystem").getComponent<TotalPlayer>();
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->players.size(), static_cast<std::size_t>(CardCatalogue::TotalCards));
  EXPECT_EQ(total->cardSprite.size(), static_cast<std::size_t>(CardCatalogue::TotalCards));
  // Every monster of the table, and each named field holding the template of its own name.
  ASSERT_EQ(total->monsters.size(), monsterTuning().size());
  for (std::size_t i = 0; i < total->monsters.size(); ++i) {
    ASSERT_TRUE(total->monsters[i]);
    EXPECT_EQ(total->monsters[i]->name, monsterTuning()[i].name);
  }
  for (const MonsterField& f : kMonsterFields) {
    ASSERT_TRUE(total->*f.total) << f.name;
    EXPECT_EQ((total->*f.total)->name, f.name);
  }

  int birds = 0;
  for (const auto& c : find("BirdZone").children()) birds += c ? 1 : 0;
  EXPECT_EQ(birds, 5);
  for (int k = 0; k < 5; ++k) find("Spawn_" + std::to_string(k));
  find("SpawnZone");
  find("LoseZone");

  for (int p = 0; p < field::kCells; ++p) {
    const int lane = p / 9;
    const bool water = std::find(GetParam().waterLanes.begin(), GetParam().waterLanes.end(), lane) !=
                       GetParam().waterLanes.end();
    EXPECT_EQ(find(std::to_string(lane) + "." + std::to_string(p % 9)).tag(), water ? "Water" : "Ground")
        << p;
  }
  for (const char* board : {"WinBoard", "LoseBoard", "PauseBoard"})
    EXPECT_FALSE(find(board).activeSelf()) << board;
  EXPECT_EQ(world.timeScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(Scenes, EveryBattleScene,
                         ::testing::Values(SceneCase{"Ground", 4, {}}, SceneCase{"River", 20, {3, 4}},
                                           SceneCase{"Sea", 35, {3, 4}}),
                         [](const auto& p) { return std::string(p.param.scene); });

TEST_F(BattleScene, TheFirstLevelIsPlayedOnTheBasesOfTheMiddleLane) {
  progress(1, 0);
  open("Ground");
  EXPECT_EQ(shownCards(), (std::vector<bool>{true, false, false, false, false, false, false, false}));
  EXPECT_FALSE(place(0, 11)) << "the cells of the other lanes do not respond";
  EXPECT_EQ(gold(), content::layout::kStartingGold) << "a refused press costs nothing";
  EXPECT_TRUE(tap().currentBlack) << "a press nothing took leaves the card chosen";
  world.pointerDown(field::cellCenter(20));
  world.step();
  EXPECT_FALSE(find("2.2").children().empty()) << "the base over cell 20 places the card there";
  EXPECT_EQ(gold(), content::layout::kStartingGold - 100);
}

// The names under the pointer are read once per context, in that context's language: a context
// made for another language does not see the titles the first one read.
TEST_F(BattleScene, CardTitlesAreReadInTheLanguageOfTheirOwnContext) {
  engine::settings::setString(engine::localization::LanguageKey, "en");
  EXPECT_EQ(content::cardTitleOf("Frog"), "Frog");
  {
    engine::ScopedContext french;
    engine::app::setDataPath(dir("french"));
    engine::settings::setString(engine::localization::LanguageKey, "fr");
    EXPECT_EQ(content::cardTitleOf("Frog"), "Grenouille");
  }
  EXPECT_EQ(content::cardTitleOf("Frog"), "Frog");
  EXPECT_EQ(content::cardTitleOf("no such picture"), "");
}

TEST_F(BattleScene, TheBarShowsTheDeckAndPlacesTheChosenCard) {
  progress(3, 0);
  open("Ground");
  EXPECT_EQ(shownCards(), (std::vector<bool>{true, true, true, false, false, false, false, false}));
  // Deck rows 1 to 3: Monkey (100), Hamster (50), Wizard (150).
  EXPECT_EQ(card(0).getComponent<engine::Image>()->picture, "Monkey");
  EXPECT_EQ(card(2).getComponent<engine::Image>()->picture, "Wizard");
  // The wizard costs all the gold there is; once it stands, nothing else is affordable.
  ASSERT_TRUE(card(2).interactable);
  EXPECT_TRUE(place(2, 10));
  EXPECT_EQ(find("1.1").children()[0]->name(), "Wizard");
  EXPECT_EQ(gold(), content::layout::kStartingGold - 150);
  EXPECT_FALSE(tap().currentBlack) << "the choice is spent";
  world.step();
  EXPECT_FALSE(card(1).interactable) << "the hamster's 50 are not there any more";
}

TEST_F(BattleScene, ReopeningTheSceneKeepsOneEventSystem) {
  progress(2);
  open("Ground");
  world.openScene("Ground");
  int systems = 0;
  world.forEachObject([&](GameObject& o) { systems += o.name() == "EventSystem"; });
  EXPECT_EQ(systems, 1);
  EXPECT_NE(find("Bottom").getComponent<Spawn>(), nullptr);
}

TEST_F(BattleScene, TheOfferWatchedToTheEndAdds150GoldAndGoes) {
  progress(3);
  open("Ground");
  const int before = gold();
  world.press(*find("AddGold").getComponent<engine::Button>());
  world.advance(0.02);
  world.step();  // the counter redraws on its step
  EXPECT_EQ(gold(), before + AdvertController::RewardGold);
  EXPECT_FALSE(find("AddGold").activeSelf());
}

TEST_F(BattleScene, AnOfferLeftEarlyGivesNothingAndStays) {
  adverts_->showState = engine::AdvertShowState::Skipped;
  progress(3);
  open("Ground");
  const int before = gold();
  world.press(*find("AddGold").getComponent<engine::Button>());
  world.advance(0.02);
  world.step();
  EXPECT_EQ(gold(), before);
  EXPECT_TRUE(find("AddGold").activeSelf());
}

TEST_F(BattleScene, PauseBoardResumesTheBattle) {
  progress(2);
  open("Ground");
  find("Pause").getComponent<engine::Button>()->press();
  EXPECT_EQ(world.timeScale(), 0);
  EXPECT_TRUE(find("PauseBoard").activeSelf());
  find("Resume").getComponent<engine::Button>()->press();
  EXPECT_EQ(world.timeScale(), 1);
  EXPECT_FALSE(find("PauseBoard").activeSelf());
}

// The win stores the new level and card before the board is drawn; the board still tells what the
// battle brought, from the record as it stood when the battle began.
TEST_F(BattleScene, TheWinBoardTellsTheCoinsOfTheBattleAndTheUnlockedCard) {
  progress(3);
  SQLite::SetCoin(40);
  open("Ground");
  SQLite::SetCoin(60);  // two coins picked up in the battle
  // The first round comes; then it is counted as the last one and its monsters are gone: the next
  // step is the win.
  Spawn& spawn = *find("Bottom").getComponent<Spawn>();
  while (spawn.round == 0) world.step();
  spawn.round = spawn.maxRound;
  world.forEachObject([&](GameObject& o) {
    if (o.compareTag("Enemy")) world.destroy(o);
  });
  world.step();
  world.frame();
  ASSERT_TRUE(find("WinBoard").activeSelf());
  EXPECT_EQ(SQLite::getPlayer().at(0).level, 4) << "the win stored the next level";
  EXPECT_EQ(find("Summary").getComponent<engine::Text>()->text,
            "Coins earned: 20\nNew card: Terracotta Statue");
}

// The buttons of the finished battle's boards lead on through the loading scene, by the rules of
// BoardExit, deciding on the player as the battle began.
struct ExitCase {
  const char* name;
  int level;             // the player has just unlocked it and chose it
  int cardsAfterTheWin;  // what the win stored (0: nothing changed)
  const char* board;
  const char* button;
  const char* direction;
  int storedLevel;  // currentLevel after the press
};

class BoardExits : public BattleScene, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(BoardExits, LeadThroughTheLoadingSceneToTheirScreen) {
  const ExitCase& c = GetParam();
  progress(c.level);
  open(content::battleSceneFor(c.level));
  if (c.cardsAfterTheWin) SQLite::upLevel(c.level + 1, c.cardsAfterTheWin);
  world.setTimeScale(0);
  find(c.board).setActive(true);
  world.press(*find(c.button).getComponent<engine::Button>());
  // The interstitial advert comes first; its end leads on.
  EXPECT_EQ(adverts_->idsOf(engine::FakeAdvertNetwork::Op::Show),
            std::vector<std::string>{AdvertController::InterstitialId});
  EXPECT_NE(world.sceneName(), "Loading");
  world.advance(0.02);
  EXPECT_EQ(world.sceneName(), "Loading");
  EXPECT_EQ(Loading::state().directionScene, c.direction);
  EXPECT_EQ(Loading::state().methodLoading, "Save");
  EXPECT_EQ(SQLite::getPlayer().at(0).currentLevel, c.storedLevel);
  EXPECT_EQ(world.timeScale(), 1) << "the loading scene resets the time scale";
  // Going home leaves the battles' event object behind; every other way keeps it.
  const bool home = std::string(c.direction) == "Home";
  EXPECT_EQ(world.find("EventSystem") == nullptr, home);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BoardExits,
    ::testing::Values(ExitCase{"NextWithFewCardsPlaysTheNextLevel", 5, 6, "WinBoard", "Next", "Ground", 6},
                      // Six cards when the battle began: the record is read again, and the seventh
                      // card the win brought sends the player to choose a deck.
                      ExitCase{"NextAtSixCardsReadsTheWinsSeventh", 6, 7, "WinBoard", "Next", "Preview", 7},
                      ExitCase{"NextWithADeckToChoose", 20, 21, "WinBoard", "Next", "Preview", 21},
                      ExitCase{"NextAfterLevel39", 39, 40, "WinBoard", "Next", "Preview", 40},
                      ExitCase{"NextAfterTheLastLevel", levels::kCount, 0, "WinBoard", "Next", "Level",
                               levels::kCount},
                      ExitCase{"ReplayWithSixCards", 6, 7, "WinBoard", "Replay", "Ground", 6},
                      ExitCase{"ReplayWithSeven", 7, 8, "WinBoard", "Replay", "Preview", 7},
                      ExitCase{"HomeFromTheWin", 12, 13, "WinBoard", "Home", "Home", 12},
                      ExitCase{"RetryAfterADefeat", 3, 0, "LoseBoard", "Retry", "Ground", 3},
                      ExitCase{"RetryOnTheRiver", 18, 0, "LoseBoard", "Retry", "Preview", 18},
                      ExitCase{"MenuAfterADefeat", 18, 0, "LoseBoard", "Menu", "Home", 18}),
    [](const auto& p) { return std::string(p.param.name); });

struct NightCase {
  int level;
  bool night;
};

class NightAndDay : public BattleScene, public ::testing::WithParamInterface<NightCase> {};

TEST_P(NightAndDay, TheLevelDecidesTheNightScreenAndTheSkyGold) {
  progress(GetParam().level);
  open(content::battleSceneFor(GetParam().level));
  EXPECT_EQ(find("NightScreen").activeSelf(), GetParam().night);
  EXPECT_EQ(find("SkyGold").activeSelf(), !GetParam().night);
}

INSTANTIATE_TEST_SUITE_P(Levels, NightAndDay,
                         ::testing::Values(NightCase{3, false}, NightCase{9, true}, NightCase{20, false},
                                           NightCase{30, true}, NightCase{levels::kCount, true}),
                         [](const auto& p) { return "level" + std::to_string(p.param.level); });

}  // namespace
