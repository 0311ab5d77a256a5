// The lose zone at the player's end of the lanes: attackers lose the battle there, others pass.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "battle/field.h"
#include "battle/lose_zone.h"
#include "data/game_localize.h"
#include "platform/physics.h"
#include "services/gpgs_ids.h"
#include "wave_support.h"

namespace {

using engine::FakeGameServices;

class LoseZoneTest : public wavetest::WaveTest {
 protected:
  // Builds the zone with all its links set before the first frame, so that a test only has to add
  // a walker and step.
  void SetUp() override {
    WaveTest::SetUp();
    engine::GameObject& board = world_.createObject("LoseBoard");
    caption_ = &world_.createObject("Caption", &board).addComponent<engine::Text>("");
    // Hidden from the start, so an active board later can only come from the defeat.
    board.setActive(false);
    board_ = board.ref();
    pause_ = &world_.createObject("Pause").addComponent<engine::Button>();
    sound_ = &world_.createObject("Sound").addComponent<engine::AudioSource>();

    // One tall box stands across the lanes, so walkers in lanes 0, 2 and 4 all meet the same zone.
    engine::GameObject& zone = world_.createObject("LoseZone", nullptr, {field::kLoseX, 2});
    zone.addComponent<engine::BoxCollider>(engine::Vec2{0.6f, 5}, true);
    LoseZone& z = zone.addComponent<LoseZone>();
    z.source = sound_;
    z.clip = "lose";
    z.loseBoard = board_;
    z.pause = pause_;
    zone_ = &z;
    world_.frame();
  }

  // A walking body with a trigger, standing in the zone.
  engine::ObjectRef walker(const std::string& tag, int lane = 2) {
    // Placed at the zone's own x, so it overlaps from the first step and needs no Speed component
    // to get there.
    engine::GameObject& o = world_.createObject("walker", nullptr, {field::kLoseX, field::laneY(lane)});
    o.setTag(tag);
    o.setLayer("Monster");
    o.addComponent<engine::RigidBody>();
    o.addComponent<engine::BoxCollider>(engine::Vec2{0.6f, 0.6f}, true);
    return o.ref();
  }

  engine::World world_;
  engine::ObjectRef board_;
  engine::Ref<engine::Text> caption_;
  engine::Ref<engine::Button> pause_;
  engine::Ref<engine::AudioSource> sound_;
  engine::Ref<LoseZone> zone_;
  // Records for the whole life of the fixture, so the counts cover everything since the test
  // began.
  BattleEventCapture events_;
};

struct TagCase {
  const char* tag;
  bool loses;
};

void PrintTo(const TagCase& c, std::ostream* os) { *os << '"' << c.tag << '"'; }

class LoseByTag : public LoseZoneTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(LoseByTag, OnlyAttackersLoseTheBattle) {
  walker(GetParam().tag);
  // The defeat needs two steps; ten give the harmless tags ample time to trigger it wrongly.
  for (int i = 0; i < 10; ++i) world_.step();

  const bool loses = GetParam().loses;
  EXPECT_EQ(zone_->lost(), loses);
  // A defeat freezes the game clock, but step() called by hand still advances the world, which the
  // test with several attackers relies on.
  EXPECT_EQ(world_.timeScale(), loses ? 0.0f : 1.0f);
  EXPECT_EQ(board_->activeSelf(), loses);
  EXPECT_EQ(pause_->interactable, !loses);
  EXPECT_EQ(world_.takeOneShots(), loses ? std::vector<std::string>{"lose"} : std::vector<std::string>{});
  EXPECT_EQ(caption_->text, loses ? GameLocalize::getGame("lose") : "");
  EXPECT_EQ(events_.named("lose").size(), loses ? 1u : 0u);
  // A defeat asks for four score lists, once; a passing walker asks for none.
  EXPECT_EQ(services().callsOf(FakeGameServices::Op::LoadScores).size(), loses ? 4u : 0u);
}

// "Player" is also the tag the health tests put on turned monsters, which must be able to walk
// through here.
INSTANTIATE_TEST_SUITE_P(Tags, LoseByTag,
                         ::testing::Values(TagCase{"Enemy", true}, TagCase{"FlyEnemy", true},
                                           TagCase{"SubEnemy", true}, TagCase{"Catfish", false},
                                           TagCase{"Player", false}),
                         [](const auto& test) { return std::string(test.param.tag); });

TEST_F(LoseZoneTest, TheDefeatComesWhileTheAttackerStaysNotAsItEnters) {
  walker("Enemy");
  world_.step();  // enters
  EXPECT_FALSE(zone_->lost());
  world_.step();  // stays
  EXPECT_TRUE(zone_->lost());
}

TEST_F(LoseZoneTest, SeveralAttackersAtOnceLoseTheBattleOnce) {
  walker("Enemy", 0);
  walker("FlyEnemy", 2);
  walker("SubEnemy", 4);
  // Forced steps keep the reports coming although time stands still.
  for (int i = 0; i < 5; ++i) world_.step();
  // Three bodies staying over the four steps after the entry can give up to twelve reports, yet
  // the sound, the event and the score requests must come once.
  EXPECT_EQ(world_.takeOneShots(), std::vector<std::string>{"lose"});
  EXPECT_EQ(events_.named("lose").size(), 1u);
  EXPECT_EQ(services().callsOf(FakeGameServices::Op::LoadScores).size(), 4u);
}

TEST_F(LoseZoneTest, NothingIsWrittenToTheDatabaseOnADefeat) {
  setProgress(4, 4, 4);
  // The whole record is compared, so a change to any field that Player's comparison covers would
  // show.
  const Player before = stored();
  walker("Enemy");
  for (int i = 0; i < 3; ++i) world_.step();
  // Stops here if there was no defeat, as the comparison below would then pass without proving
  // anything.
  ASSERT_TRUE(zone_->lost());
  EXPECT_EQ(stored(), before);
}

}  // namespace
