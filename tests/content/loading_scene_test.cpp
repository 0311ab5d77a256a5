// The shipped loading scene: its label, its error board and buttons, the connectivity check and the
// cloud step, between bare screens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/loading_scene.h"
#include "data/game_localize.h"
#include "data/sqlite.h"
#include "platform/facilities/saved_games.h"
#include "platform/facilities/web_request.h"
#include "platform/files.h"
#include "platform/game_events.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "services/loading.h"
#include "services/services_support.h"

namespace {
using Status = engine::SavedGameRequestStatus;
using CloudOp = engine::FakeSavedGames::Op;

// The shipped loading scene between two bare screens, on the packaged database.
class LoadingScene : public servicestest::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // Starts each test from the packaged database, so that progress saved by one test is not read
    // by the next.
    engine::files::writeBytes(databasePath(),
                              engine::files::readBytes(engine::app::packagePath() + "/mydatabase.sqlite"));
    world_.registerScene("Loading", content::buildLoading);
    // The destinations hold nothing but a mark, so what a test sees after arriving was done by the
    // loading scene alone.
    for (const char* name : {"Home", "Level", "Ground"})
      world_.registerScene(name, [name](engine::World& w) { w.createObject(std::string(name) + "Mark"); });
    // The endpoint is kept by Loading and not by the fixture, so it is set at both ends of a test;
    // otherwise one that went offline would leave the next one offline too.
    Loading::setReachabilityEndpoint("");
  }
  void TearDown() override {
    engine::setSavedGames(nullptr);
    Loading::setReachabilityEndpoint("");
    ServicesTest::TearDown();
  }

  // The scene is told where to go and what to do through Loading::state(), which has to be filled
  // before the scene opens.
  void enter(const char* direction, const char* method) {
    Loading::state().directionScene = direction;
    Loading::state().methodLoading = method;
    world_.openScene("Loading");
  }
  // Frames as the headless runner plays them: what the outside world was asked has answered by
  // the next frame.
  void frames(int n = 5) {
    for (int i = 0; i < n; ++i) {
      engine::WebRequest::settleAll();
      world_.advance(0.02);
    }
  }
  engine::GameObject& board() { return *objectNamed("errorBoard"); }
  // Returns the first object of that name, or null. It also finds hidden objects, which matters
  // because the error board is looked up while it is inactive. The helpers that use the result do
  // not check for null, so they fit only names the open scene has.
  engine::GameObject* objectNamed(const std::string& name) {
    engine::GameObject* found = nullptr;
    world_.forEachObject([&](engine::GameObject& o) {
      if (!found && o.name() == name) found = &o;
    });
    return found;
  }
  std::string boardText() { return objectNamed("ErrorText")->getComponent<engine::Text>()->text; }
  void press(const char* name) { world_.press(*objectNamed(name)->getComponent<engine::Button>()); }
  void offline() {
    // Being offline is played by asking for a file that does not exist: the request fails on its
    // own, without a network and without waiting for a timeout.
    Loading::setReachabilityEndpoint(engine::WebRequest::fileUrl((temp_.path() / "gone").string()));
  }
  std::shared_ptr<engine::FakeSavedGames> withCloud() {
    // The fake is returned as well as installed, so that a test can make calls fail and count them
    // afterwards.
    auto cloud = std::make_shared<engine::FakeSavedGames>();
    engine::setSavedGames(cloud);
    return cloud;
  }

  engine::World world_{1};
};

TEST_F(LoadingScene, OffThePhoneWithoutACloudTheDestinationOpensOnceOnline) {
  // Both methods go through the same world in turn, so the second pass also shows that the loading
  // scene can be opened again from a destination.
  for (const char* method : {"Load", "Save"}) {
    enter("Level", method);
    EXPECT_EQ(world_.sceneName(), "Loading");
    EXPECT_FALSE(board().activeSelf());
    frames();
    EXPECT_EQ(world_.sceneName(), "Level") << method;
  }
}

TEST_F(LoadingScene, ShowsTheWordForLoadingAndResetsAPausedBattlesTime) {
  // A battle left while paused has a time scale of 0; the scene must set it back as it opens,
  // since no frame runs before the check.
  world_.setTimeScale(0);
  enter("Level", "Save");
  EXPECT_EQ(world_.timeScale(), 1);
  EXPECT_EQ(objectNamed("LoadingText")->getComponent<engine::Text>()->text, GameLocalize::getGame("loading"));
}

TEST_F(LoadingScene, OfflineItSaysSoAndWaitsForAButton) {
  offline();
  engine::GameEventCapture events;
  enter("Level", "Load");
  // Far more frames than a check needs, to show that the scene stays where it is and does not
  // retry by itself.
  frames(20);
  EXPECT_EQ(world_.sceneName(), "Loading");
  EXPECT_TRUE(board().activeSelf());
  EXPECT_EQ(boardText(), "No internet!");
  const auto shown = events.named("board");
  // One event over 20 frames: the board is reported when it appears and not again on each frame it
  // stays up.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text("name"), "errorBoard");
  EXPECT_EQ(shown[0].text("text"), "No internet!");
  EXPECT_EQ(shown[0].texts("pressable"), (std::vector<std::string>{"Retry", "Home"}));
}

TEST_F(LoadingScene, RetryHidesTheBoardAndChecksAgainTowardsTheSameScreen) {
  offline();
  enter("Level", "Save");
  frames();
  ASSERT_TRUE(board().activeSelf());
  Loading::setReachabilityEndpoint("");  // back online
  press("Retry");
  // The board is down as soon as the button is pressed, before a frame has run; the new check is
  // answered only in the frames that follow.
  EXPECT_FALSE(board().activeSelf());
  EXPECT_EQ(world_.sceneName(), "Loading");
  frames();
  EXPECT_EQ(world_.sceneName(), "Level");
  EXPECT_EQ(Loading::state().methodLoading, "Save");
}

// Home does not go straight to the home screen: it opens a new loading scene with a different
// destination and method, which does its own check. While that fails the board comes back, and
// Retry then leads to Home instead of the level first asked for.
TEST_F(LoadingScene, HomeRunsTheLoadingSceneAgainTowardsHomeWithASave) {
  offline();
  enter("Level", "Load");
  frames();
  press("Home");
  EXPECT_EQ(world_.sceneName(), "Loading");
  EXPECT_FALSE(board().activeSelf()) << "a new loading scene, checking again";
  EXPECT_EQ(Loading::state().directionScene, "Home");
  EXPECT_EQ(Loading::state().methodLoading, "Save");
  frames();
  EXPECT_TRUE(board().activeSelf()) << "still offline: no way past the loading scene";
  Loading::setReachabilityEndpoint("");
  press("Retry");
  frames();
  EXPECT_EQ(world_.sceneName(), "Home");
}

// The calls tell the two methods apart: Save commits once and reads nothing, Load reads once. The
// fake keeps counting across both visits, so the single read at the end also covers the first one.
TEST_F(LoadingScene, WithACloudTheMethodRunsBeforeTheDestinationOpens) {
  auto cloud = withCloud();
  enter("Level", "Save");
  frames();
  EXPECT_EQ(world_.sceneName(), "Level");
  EXPECT_EQ(cloud->callsOf(CloudOp::Commit).size(), 1u);
  EXPECT_TRUE(cloud->callsOf(CloudOp::Read).empty());

  enter("Home", "Load");
  frames();
  EXPECT_EQ(world_.sceneName(), "Home");
  EXPECT_EQ(cloud->callsOf(CloudOp::Read).size(), 1u);
}

TEST_F(LoadingScene, ACloudFailureShowsTryAgainAndRetryRunsTheSameMethod) {
  auto cloud = withCloud();
  // The cloud is given a saved database first, so that the second attempt has something to read.
  cloud->setContent("mydatabase.sqlite", engine::files::readBytes(databasePath()));
  // Only the next open fails. The first attempt stops there and the retry gets through, which
  // makes two opens but a single read.
  cloud->failNext(CloudOp::Open, Status::TimeoutError);
  enter("Ground", "Load");
  frames();
  EXPECT_EQ(world_.sceneName(), "Loading");
  EXPECT_TRUE(board().activeSelf());
  EXPECT_EQ(boardText(), "Error, try again!");
  press("Retry");
  frames();
  EXPECT_EQ(world_.sceneName(), "Ground");
  EXPECT_EQ(cloud->callsOf(CloudOp::Open).size(), 2u);
  EXPECT_EQ(cloud->callsOf(CloudOp::Read).size(), 1u) << "a load both times";
}

TEST_F(LoadingScene, OnThePhoneWithoutASignedInClientTheCloudStepFails) {
  engine::app::setPlatform(engine::app::RuntimePlatform::Android);
  // SetUp wrote its copy before the platform was changed, so the database is written again to the
  // path databasePath() gives now.
  engine::files::writeBytes(databasePath(),
                            engine::files::readBytes(engine::app::packagePath() + "/mydatabase.sqlite"));
  enter("Level", "Save");
  frames();
  EXPECT_EQ(world_.sceneName(), "Loading");
  EXPECT_EQ(boardText(), "Error, try again!");
}

// A scene name that was never registered ends on the same board as a cloud failure, with the
// loading scene still open.
TEST_F(LoadingScene, ADestinationNoSceneHasIsAFailureNotACrash) {
  enter("Nowhere", "Save");
  frames();
  EXPECT_EQ(world_.sceneName(), "Loading");
  EXPECT_EQ(boardText(), "Error, try again!");
}

TEST_F(LoadingScene, ACheckAnsweringAfterTheSceneHasGoneChangesNothing) {
  enter("Level", "Load");
  // Home pressed before the check answered: the first scene's answer must not open "Level".
  Loading::goToLoading(world_, Loading::SCENE_HOME, Loading::METHOD_SAVE);
  // No frame has run since the first scene opened, so its check is still waiting when frames()
  // settles the requests. An answer that still acted would show as Level or Home here instead of
  // Ground.
  world_.openScene("Ground");
  frames();
  EXPECT_EQ(world_.sceneName(), "Ground");
}

// Two machines sharing one cloud folder: what one saves, the other's next load brings down.
TEST_F(LoadingScene, ProgressSavedFromOneDataFolderAppearsInAnotherAfterItsNextLoad) {
  const std::string cloudDir = (temp_.path() / "cloud").string();
  engine::files::makeDirectories(cloudDir);
  engine::setSavedGames(std::make_shared<engine::FolderSavedGames>(cloudDir));
  const std::string second = (temp_.path() / "second").string();
  const auto packaged = engine::files::readBytes(engine::app::packagePath() + "/mydatabase.sqlite");
  // The second folder gets a fresh database of its own before the data path is switched to it.
  engine::files::writeBytes(second + "/StreamingAssets/mydatabase.sqlite", packaged);

  // The first machine wins a few levels and leaves a screen: a save.
  SQLite::upLevel(9, 9);
  // The coins are a second value beside the level, so the test shows that more than the level
  // travels through the cloud.
  SQLite::SetCoin(420);
  enter("Level", "Save");
  frames();
  ASSERT_EQ(world_.sceneName(), "Level");

  // The second machine starts: a load, then home.
  engine::app::setDataPath(second);
  // Still level 1: the switch of folders took effect, and the 9 read further down can only have
  // come through the cloud.
  ASSERT_EQ(SQLite::getPlayer().at(0).level, 1);
  enter("Home", "Load");
  frames();
  EXPECT_EQ(world_.sceneName(), "Home");
  const Player p = SQLite::getPlayer().at(0);
  EXPECT_EQ(p.level, 9);
  EXPECT_EQ(p.coin, 420);
}

}  // namespace
