/*
 * Plays the end of a battle against a scripted advert network held in memory, and checks where the
 * controller leads, what it stores and what gold it grants. The fixture installs the network and
 * registers two small scenes; open() writes a player record, enters the battle and lets the
 * initialisation answer. A test then asks for a show, runs a few frames so the network can reply,
 * and reads the recorded calls, the scene name, Loading's shared state and the database.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/sqlite.h"
#include "platform/facilities/adverts.h"
#include "platform/game_events.h"
#include "platform/settings.h"
#include "platform/world.h"
#include "services/advert_controller.h"
#include "services/loading.h"
#include "services/services_support.h"

namespace servicestest {
namespace {

using engine::AdvertShowState;
using Ads = engine::FakeAdvertNetwork;

// A finished battle with its advert controller, the offer button and a gold counter that only adds
// up what it is given; a bare loading scene to go to.
class AdvertTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    engine::setAdverts(ads_);
    world_.registerScene("Loading", [](engine::World& w) { w.createObject("LoadingMark"); });
    world_.registerScene("Battle", [this](engine::World& w) {
      engine::GameObject& offer = w.createObject("AddGold");
      auto& c = w.createObject("Adverts").addComponent<AdvertController>();
      c.addGold = offer.ref();
      c.gold = [this](std::int32_t v) { granted_.push_back(v); };
    });
    // Known starting values, so a case that goes nowhere can show that the destination still reads
    // Battle.
    Loading::state().directionScene = "Battle";
    Loading::state().methodLoading = "Load";
  }
  void TearDown() override {
    engine::setAdverts(nullptr);
    ServicesTest::TearDown();
  }

  // The record has to be in the database before the scene opens, because the controller reads it
  // when the battle begins. A test that wants another card count later writes the record again
  // afterwards.
  AdvertController& open(int currentLevel, int card) {
    writePlayer(currentLevel, 40, card);
    world_.openScene("Battle");
    frames(2);  // the network's initialisation answers
    return *world_.find("Adverts")->getComponent<AdvertController>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world_.advance(0.02);
  }
  // False for a hidden offer and also for one that no longer exists, so a test that means hidden
  // checks the scene name too.
  bool offerShown() const {
    const engine::GameObject* o = world_.find("AddGold");
    return o && o->activeSelf();
  }
  static int storedLevel() { return SQLite::getPlayer().front().currentLevel; }

  std::shared_ptr<Ads> ads_ = std::make_shared<Ads>();
  std::vector<std::int32_t> granted_;
  // Declared last and so destroyed first: the gold callback wired in the battle scene writes to
  // granted_, which has to outlive it.
  engine::World world_{1};
};

TEST_F(AdvertTest, InitialisesWithTheGameAndLoadsBothPlacements) {
  open(3, 3);
  ASSERT_FALSE(ads_->calls().empty());
  EXPECT_EQ(ads_->calls().front().op, Ads::Op::Initialize);
  EXPECT_EQ(ads_->calls().front().id, AdvertController::GameId);
  EXPECT_FALSE(ads_->calls().front().testMode);
  EXPECT_EQ(ads_->idsOf(Ads::Op::Load),
            (std::vector<std::string>{AdvertController::InterstitialId, AdvertController::RewardedId}));
}

TEST_F(AdvertTest, AFailedInitialisationLoadsNothing) {
  ads_->initSucceeds = false;
  open(3, 3);
  EXPECT_TRUE(ads_->idsOf(Ads::Op::Load).empty());
}

// The way on from a finished battle, after its interstitial.
struct Way {
  const char* name;
  const char* event;
  int currentLevel;
  int cardAtStart;    // in the record read when the battle began
  int cardAfterWin;   // in the database when the button is pressed
  const char* scene;  // the destination; empty: nowhere
  int storedLevel;    // the level the next battle plays
};

class AdvertWays : public AdvertTest, public ::testing::WithParamInterface<Way> {};

TEST_P(AdvertWays, LeadThroughTheLoadingSceneAsTheBoardSays) {
  const Way& w = GetParam();
  AdvertController& c = open(w.currentLevel, w.cardAtStart);
  // The count changes after the controller has read its record, which tells a decision made on
  // that record from one made on a fresh read.
  writePlayer(w.currentLevel, 40, w.cardAfterWin);
  c.ShowInterstitialAD(w.event);
  EXPECT_EQ(c.currentId, AdvertController::InterstitialId);
  frames(2);
  EXPECT_EQ(ads_->idsOf(Ads::Op::Show), std::vector<std::string>{AdvertController::InterstitialId});
  // An empty string starts with its terminating zero, so the row without a destination takes the
  // else branch.
  if (*w.scene) {
    EXPECT_EQ(world_.sceneName(), "Loading");
    EXPECT_EQ(Loading::state().directionScene, w.scene);
    EXPECT_EQ(Loading::state().methodLoading, Loading::METHOD_SAVE) << "every way on saves to the cloud";
  } else {
    EXPECT_EQ(world_.sceneName(), "Battle");
    EXPECT_EQ(Loading::state().directionScene, "Battle");
  }
  EXPECT_EQ(storedLevel(), w.storedLevel);
}

// In these rows seven or more counted cards lead to Preview and six or fewer to Ground. Next at
// six cards counts again: the database says 7, so Preview; if it still says 6, Ground. At five it
// keeps the old count, although the database says 7. Replay with 6 at the start goes to Ground
// even with 7 stored. Next raises the stored level by one, 39 to 40, but 40 stays 40 and leads to
// Level.
INSTANTIATE_TEST_SUITE_P(
    Table, AdvertWays,
    ::testing::Values(Way{"NextWithFewCardsPlaysTheNextLevel", "Next", 3, 3, 4, "Ground", 4},
                      Way{"NextAtSixCardsRereadsTheRecordAndChoosesADeck", "Next", 6, 6, 7, "Preview", 7},
                      Way{"NextAtSixCardsStillSixPlaysOn", "Next", 6, 6, 6, "Ground", 7},
                      Way{"NextBelowSixCardsDoesNotReread", "Next", 5, 5, 7, "Ground", 6},
                      Way{"NextAfterLevel39ChoosesADeckForLevel40", "Next", 39, 39, 40, "Preview", 40},
                      Way{"NextAfterLevel40GoesToTheLevelChoice", "Next", 40, 40, 40, "Level", 40},
                      Way{"ReplayWithSixCards", "Replay", 6, 6, 7, "Ground", 6},
                      Way{"ReplayWithSevenCards", "Replay", 7, 7, 8, "Preview", 7},
                      Way{"Home", "Home", 12, 12, 12, "Home", 12},
                      Way{"AnyOtherEventGoesNowhere", "Pause", 12, 12, 12, "", 12}),
    [](const ::testing::TestParamInfo<Way>& p) { return std::string(p.param.name); });

TEST_F(AdvertTest, AFailedInterstitialStillMovesOnAndLoadsBothAgain) {
  AdvertController& c = open(12, 12);
  ads_->failShows = true;
  // Drops the loads made at initialisation, so the two found below are the reload after the failed
  // show.
  ads_->clearCalls();
  c.ShowInterstitialAD("Home");
  frames(2);
  EXPECT_EQ(world_.sceneName(), "Loading");
  EXPECT_EQ(Loading::state().directionScene, Loading::SCENE_HOME);
  EXPECT_EQ(ads_->idsOf(Ads::Op::Load),
            (std::vector<std::string>{AdvertController::InterstitialId, AdvertController::RewardedId}));
  EXPECT_TRUE(toast_->shown.empty()) << "nothing is shown to the player";
}

TEST_F(AdvertTest, WithInterstitialsTurnedOffTheBoardLeadsOnAtOnce) {
  // Our own house adverts, with the setting that turns their interstitials off.
  engine::settings::reload();
  engine::settings::setString(engine::HouseAdverts::kInterstitialSetting, "off");
  auto house = std::make_shared<engine::HouseAdverts>(std::map<std::string, engine::HouseAdverts::Kind>{
      {AdvertController::InterstitialId, engine::HouseAdverts::Kind::Interstitial},
      {AdvertController::RewardedId, engine::HouseAdverts::Kind::Rewarded}});
  // Takes the fake's place before the scene opens, so the controller initialises this network
  // instead; TearDown uninstalls it like the other.
  engine::setAdverts(house);
  AdvertController& c = open(12, 12);
  c.ShowInterstitialAD("Home");
  frames(1);
  EXPECT_EQ(world_.sceneName(), "Loading");
  EXPECT_EQ(Loading::state().directionScene, Loading::SCENE_HOME);
  EXPECT_FALSE(house->showing());
  // The setting must not reach later tests. The checks above are EXPECTs, which do not return
  // early, so a failed one still gets here.
  engine::settings::deleteKey(engine::HouseAdverts::kInterstitialSetting);
}

TEST_F(AdvertTest, ARewardWatchedToTheEndAdds150GoldOnceAndHidesTheOffer) {
  engine::GameEventCapture events;
  AdvertController& c = open(5, 5);
  c.ShowRewardedAd();
  frames(2);
  EXPECT_EQ(granted_, std::vector<std::int32_t>{AdvertController::RewardGold});
  EXPECT_FALSE(offerShown());
  EXPECT_TRUE(c.currentId.empty());
  // A stray completion after the show is over grants nothing more.
  c.OnShowComplete(AdvertController::RewardedId, AdvertShowState::Completed);
  // The show's end emptied currentId, so the repeated Completed finds no reward under way and the
  // count stays at one.
  EXPECT_EQ(granted_.size(), 1u);
  EXPECT_EQ(world_.sceneName(), "Battle") << "a reward does not leave the battle";
  ASSERT_EQ(events.named("reward").size(), 1u);
  EXPECT_EQ(events.named("reward")[0].integer("gold"), 150);
  ASSERT_EQ(events.named("advert").size(), 1u);
  EXPECT_EQ(events.named("advert")[0].text("placement"), "rewarded");
  EXPECT_EQ(events.named("advert")[0].text("state"), "completed");
}

TEST_F(AdvertTest, ASkippedRewardGrantsNothingAndKeepsTheOffer) {
  ads_->showState = AdvertShowState::Skipped;
  AdvertController& c = open(5, 5);
  c.ShowRewardedAd();
  frames(2);
  EXPECT_TRUE(granted_.empty());
  EXPECT_TRUE(offerShown());
  // Skipping still ends the show and clears the id, unlike a failed show, which leaves it set.
  EXPECT_TRUE(c.currentId.empty());
}

TEST_F(AdvertTest, AFailedRewardSaysSoAndGrantsNothing) {
  ads_->failShows = true;
  AdvertController& c = open(5, 5);
  ads_->clearCalls();
  c.ShowRewardedAd();
  frames(2);
  EXPECT_TRUE(granted_.empty());
  EXPECT_TRUE(offerShown());
  ASSERT_EQ(toast_->shown.size(), 1u);
  EXPECT_EQ(toast_->shown[0].message, "Error, try again later");
  EXPECT_EQ(c.currentId, AdvertController::RewardedId) << "a failed show leaves it as it was";
  EXPECT_EQ(ads_->idsOf(Ads::Op::Load).size(), 2u);
  EXPECT_EQ(world_.sceneName(), "Battle");
}

TEST_F(AdvertTest, TheEndOfAShowIsDecidedOnWhatIsBeingShown) {
  AdvertController& c = open(5, 5);
  // An interstitial asked for: whatever placement the network names as complete, the battle moves on.
  c.type = "Home";
  // This id decides, not the one passed to the callback: a rewarded placement reported as skipped
  // still leads out of the battle, because an interstitial is current.
  c.currentId = AdvertController::InterstitialId;
  c.OnShowComplete(AdvertController::RewardedId, AdvertShowState::Skipped);
  frames(1);
  EXPECT_EQ(world_.sceneName(), "Loading");
  EXPECT_TRUE(granted_.empty());
}

}  // namespace
}  // namespace servicestest
