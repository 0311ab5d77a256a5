#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/intro_scene.h"
#include "content/scenes.h"
#include "data/data_support.h"
#include "data/game_localize.h"
#include "platform/facilities/game_services.h"
#include "platform/facilities/video.h"
#include "platform/facilities/webm.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "services/loading.h"
#include "services/skip.h"

namespace {

TEST(IntroFilm, IsThePackagedShortFilmAtTheWindowsSize) {
  const std::string path = content::introFilmPath();
  std::string why;
  const auto info = engine::probeVideo(path, &why);
  ASSERT_TRUE(info) << why;
  EXPECT_LE(info->duration, 30.01);
  EXPECT_GT(info->duration, 10);
  EXPECT_EQ(info->width, 1280);
  EXPECT_EQ(info->height, 720);
  EXPECT_EQ(info->videoCodec, "V_VP9");
  EXPECT_EQ(info->audioCodec, "A_OPUS");
  // 4u << 20 is 4,194,304 bytes, so the film has to stay below 4 MiB.
  EXPECT_LT(std::filesystem::file_size(path), 4u << 20) << "a few megabytes at most";
}

class IntroScene : public datatest::AppFolders {
 protected:
  void SetUp() override {
    AppFolders::SetUp();
    engine::settings::setString("language", "en");
    engine::setGameServices(services_);
    content::registerScenes(world_);
    // Registered after the shipped scenes and under the same name, so the state left by the intro
    // can be read before a real loading scene acts on it.
    world_.registerScene("Loading", [](engine::World& w) { w.createObject("LoadingMark"); });
    world_.openScene("Intro");
  }
  void TearDown() override {
    engine::setGameServices(nullptr);
    AppFolders::TearDown();
  }
  void seconds(double s) {
    // Turns seconds into whole steps; adding 0.5 rounds to the nearest, so 0.04 s at 0.02 s a step
    // gives two steps even if the quotient comes out just under 2.
    for (int i = 0; i < static_cast<int>(s / engine::World::kFixedDelta + 0.5); ++i) world_.advance(0.02);
  }
  std::string text(const char* name) const {
    const engine::GameObject* o = world_.find(name);
    const engine::Text* t = o ? o->getComponent<engine::Text>() : nullptr;
    // A missing text gives "(none)", so an expectation of an empty string passes only when the
    // text object is really there.
    return t ? t->text : "(none)";
  }
  bool skipShown() const {
    const engine::GameObject* b = world_.find("Skip");
    return b && b->activeInHierarchy();
  }

  std::shared_ptr<engine::FakeGameServices> services_ = std::make_shared<engine::FakeGameServices>();
  engine::World world_{1};
};

TEST_F(IntroScene, PlaysTheFilmWithItsWordsAndMovesOnAtItsEnd) {
  const engine::VideoPlayer* player = world_.find("VideoPlayer")->getComponent<engine::VideoPlayer>();
  ASSERT_TRUE(player);
  seconds(2);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(text("Title"), GameLocalize::getGame(GameLocalize::KeyIntroTitle));
  EXPECT_EQ(text("Line"), "");
  EXPECT_FALSE(skipShown());
  seconds(6);
  EXPECT_EQ(text("Title"), "");
  EXPECT_EQ(text("Line"), GameLocalize::getGame(GameLocalize::KeyIntroStory1));
  EXPECT_TRUE(skipShown());
  EXPECT_EQ(world_.find("Skip")->getComponentInChildren<engine::Text>()->text,
            GameLocalize::getGame(GameLocalize::KeySkip));
  // Eight seconds have been played already, so this stops right at the film's end, with the scene
  // still open; two more steps have to be enough to leave it.
  seconds(player->length() - 8);
  EXPECT_EQ(world_.sceneName(), "Intro");
  seconds(0.04);
  EXPECT_EQ(world_.sceneName(), "Loading");
  EXPECT_EQ(Loading::state().directionScene, Loading::SCENE_LEVEL);
  EXPECT_EQ(engine::settings::getString(Skip::IntroSetting), "true");
}

}  // namespace
