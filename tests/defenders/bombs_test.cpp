// The one-shot units on their real templates: when each goes off after its placing or its first
// touch, what its blast reaches and how many it strikes, what it leaves behind, and that it is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/bomb_units.h"
#include "content/terrain.h"
#include "content/units.h"
#include "defenders/bird.h"
#include "defenders/blasts.h"
#include "defenders/bombs.h"
#include "defenders/contact_blasts.h"
#include "defenders/defender_support.h"
#include "defenders/straight_projectiles.h"
#include "economy/cloud.h"
#include "platform/log.h"
#include "support/battle_fixture.h"

namespace {

// The designed blasts (the blast table, content/bomb_units.cpp).
constexpr float kBurstLife = 0.8f;
constexpr int kBurstDamage = 25;
constexpr int kBlazeDamage = 50;
constexpr float kMugLifeMin = 30, kMugLifeMax = 40;
constexpr float kMugClearAfter = 0.8f;
// The slam counts from the first touch and the leaving from the slam, so the bear is gone about
// 2.2 s after it is touched.
constexpr float kBearSlamAfter = 0.2f, kBearLeaves = 2;
// The rise follows the buried time, so a shrew placed at time 0 is armed between about 11 and 16
// s.
constexpr float kShrewBuriedMin = 10, kShrewBuriedMax = 15, kShrewRising = 1;
constexpr float kDoveLeaves = 2;

using deftest::healthOf;
using deftest::objectsOf;
using deftest::standingMonster;
using engine::GameObject;
using engine::ObjectRef;
using engine::TemplateRef;

constexpr float kStep = engine::World::kFixedDelta;
// Cells count along the lanes, nine to a lane: 2 * 9 + 4 = 22.
constexpr int kCell = 22;  // lane 2, column 4: room on every side
const engine::Vec2 kAt = field::cellCenter(kCell);

struct Bombs : battletest::BattleTest {
  engine::LogCapture quiet_;

  // The reference returned turns false once the unit is destroyed, which is how the tests see that
  // it has gone.
  ObjectRef place(const char* card, int cell = kCell) {
    const TemplateRef t = bombUnitTemplate(card);
    EXPECT_TRUE(t) << card;
    return placeAwake(t, cell);  // the sleepers among them as on a night level
  }
  int count(const char* blastOrShot) {
    // A name is looked up among the blasts first and only then among the projectiles, so one
    // helper serves both kinds.
    TemplateRef t = blastTemplate(blastOrShot);
    if (!t) t = projectileTemplate(blastOrShot);
    EXPECT_TRUE(t) << blastOrShot;
    return static_cast<int>(objectsOf(world, t).size());
  }
  // Steps until `t` has a live copy; the game time then, or -1.
  float firstSeen(const char* name, float within) {
    TemplateRef t = blastTemplate(name);
    if (!t) t = projectileTemplate(name);
    // The -1 on a timeout is what makes the callers' ASSERT_GT(..., 0) stop the test before it
    // reads objects that never appeared.
    return stepUntil([&] { return !objectsOf(world, t).empty(); }, within) ? now() : -1;
  }
};

// --- the timed bombs

struct TimedCase {
  const char* card;
  const char* makes;  // what it sets off
  int copies;         // how many of it
};

class TimedBomb : public Bombs, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(TimedBomb, GoesOffOnceOneToOneAndAHalfSecondsAfterPlacingAndDies) {
  const TimedCase& c = GetParam();
  // The delay differs from one placing to the next, so several seeds are tried, each on a fresh
  // field of its own; the inherited world is not used here.
  for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    BattleFixture f(seed);
    engine::LogCapture log;
    GameObject& cell = f.cell(kCell);
    const ObjectRef unit = f.placeAwake(bombUnitTemplate(c.card), kCell);
    TemplateRef made = blastTemplate(c.makes);
    if (!made) made = projectileTemplate(c.makes);
    const float placed = f.now();
    ASSERT_TRUE(f.stepUntil([&] { return !objectsOf(f.world, made).empty(); }, 2));
    const float after = f.now() - placed;
    EXPECT_GT(after, 1.0f);
    // The two extra steps allow for the blast being noticed only after whole steps have run.
    EXPECT_LE(after, 1.5f + 2 * kStep);
    EXPECT_EQ(static_cast<int>(objectsOf(f.world, made).size()), c.copies);
    f.step(2);
    EXPECT_FALSE(unit) << "it dies through its own hit points";
    f.step(10);
    // Fewer copies are accepted because some may have ended by now; more than the first lot would
    // mean a second firing.
    EXPECT_LE(static_cast<int>(objectsOf(f.world, made).size()), c.copies) << "it acts once";
    // The blasts (not the shots) stand in the bomb's cell.
    if (blastTemplate(c.makes) && !objectsOf(f.world, made).empty()) {
      EXPECT_EQ(objectsOf(f.world, made).front()->parent(), &cell);
    }
  }
}

// The card becomes the test's name suffix, so each must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cards, TimedBomb,
    ::testing::Values(TimedCase{"Wizard", "WizardExp", 1}, TimedCase{"Blaze", "Blaze_exp", 1},
                      TimedCase{"Flame", "Flame_ball", 2}, TimedCase{"Freeze", "Freeze_ball", 16}),
    [](const ::testing::TestParamInfo<TimedCase>& p) { return std::string(p.param.card); });

TEST_F(Bombs, AWizardBurstStrikesFiveOfSixMonstersAroundItOnceEachAndIsGoneAfterPointEightSeconds) {
  std::vector<ObjectRef> six;
  // Around the cell: its own lane and the two next to it, and one just out of reach.
  for (auto [lane, x] : {std::pair{2, 4.3f}, {2, 3.4f}, {1, 4.0f}, {3, 4.4f}, {1, 3.2f}, {3, 5.0f}})
    six.push_back(standingMonster(world, lane, x, 100));
  const ObjectRef far = standingMonster(world, 2, 7.0f, 100);
  place("Wizard");
  ASSERT_GT(firstSeen("WizardExp", 2), 0);
  const float made = now();
  // Long enough for the strikes to land, yet short of the 0.8 s life, so the blast is still there
  // when its end is timed below.
  stepFor(0.5f);
  int struck = 0;
  for (const ObjectRef& m : six) {
    // 75 is 100 less one strike of 25. A monster struck twice would show 50 and fail here, while
    // which of the six is spared is left open.
    EXPECT_TRUE(healthOf(m) == 100 || healthOf(m) == 75) << healthOf(m);
    struck += healthOf(m) == 75;
  }
  EXPECT_EQ(struck, 5) << "five strikes at most, each monster once however long it stays";
  EXPECT_EQ(healthOf(far), 100) << "three cells away is out of reach";
  ASSERT_TRUE(stepUntil([&] { return count("WizardExp") == 0; }, 1));
  EXPECT_NEAR(now() - made, kBurstLife, 2 * kStep);
}

TEST_F(Bombs, ABlazeStrikesTenTimesInAllSharedByWhatStaysInsideAndLeavesAMarkOnGround) {
  // With 10000 hit points the monster outlives all the strikes, so the total can be read from what
  // it has left: 10 * 50 = 500 taken, 9500 remaining.
  const ObjectRef lone = standingMonster(world, 2, 4.2f, 10000);
  place("Blaze");
  ASSERT_GT(firstSeen("Blaze_exp", 2), 0);
  stepFor(1);
  EXPECT_EQ(healthOf(lone), 10000 - 10 * kBlazeDamage) << "one monster staying inside takes all ten";
  EXPECT_EQ(count("Blaze_exp"), 0) << "the blaze's template gives it a short life";
  ASSERT_EQ(count("Blaze_mug"), 1);
  GameObject* mark = objectsOf(world, blastTemplate("Blaze_mug")).front();
  EXPECT_EQ(mark->parent(), &cell(kCell));
  EXPECT_TRUE(mark->compareTag("Mug"));
  EXPECT_EQ(mark->getComponent<engine::Sprite>()->sortingOrder, field::unitOrder(2))
      << "drawn in the bomb's lane";
  // A ground cell keeps its mark (and nothing else is cleared) for 30 to 40 s after the blaze.
  const float made = now();
  ASSERT_TRUE(stepUntil([&] { return count("Blaze_mug") == 0; }, 45));
  // The clock started a second after the blaze was seen, when the mark already lay there, so the
  // time measured can fall short of the mark's real life. The lower limit is therefore 28 s, while
  // the upper one needs no slack.
  EXPECT_GE(now() - made, kMugLifeMin - 2);
  EXPECT_LE(now() - made, kMugLifeMax);
}

TEST_F(Bombs, ABlazeOverThreeMonstersSharesItsTenStrikes) {
  std::vector<ObjectRef> three;
  for (float x : {3.8f, 4.2f, 4.6f}) three.push_back(standingMonster(world, 2, x, 10000));
  place("Blaze");
  ASSERT_GT(firstSeen("Blaze_exp", 2), 0);
  stepFor(1);
  int taken = 0;
  for (const ObjectRef& m : three) {
    // Damage comes in whole strikes of 50. How the ten are split is not fixed: 4, 3 and 3 would
    // give 200 + 150 + 150 = 500.
    EXPECT_EQ((10000 - healthOf(m)) % kBlazeDamage, 0);
    EXPECT_GT(10000 - healthOf(m), 0) << "each overlapping monster is struck";
    taken += 10000 - healthOf(m);
  }
  EXPECT_EQ(taken, 10 * kBlazeDamage);
}

TEST(BlazeOnWater, ClearsTheRaftAndEverythingOnItPointEightSecondsAfterTheBlast) {
  engine::LogCapture quiet;
  // The field is built here instead of taken from the fixture because the bomb's cell has to be
  // water; the first argument is the seed.
  battletest::BattleFixture f(1, {kCell});
  GameObject& water = f.cell(kCell);
  // Something floating in the cell, as a raft is, then the bomb on it.
  GameObject& raft = f.world.createObject("raft", &water, {0, 0});
  raft.setLayer("Raft");
  const ObjectRef raftRef = raft.ref();
  f.placeAwake(bombUnitTemplate("Blaze"), kCell);
  const TemplateRef exp = blastTemplate("Blaze_exp");
  ASSERT_TRUE(f.stepUntil([&] { return !objectsOf(f.world, exp).empty(); }, 2));
  const float blast = f.now();
  // The whole list of children must empty, so anything still attached to the cell, not just the
  // raft, keeps this waiting and fails the test.
  ASSERT_TRUE(f.stepUntil([&] { return water.children().empty(); }, 2));
  EXPECT_NEAR(f.now() - blast, kMugClearAfter, 3 * kStep);
  EXPECT_FALSE(raftRef);
  EXPECT_TRUE(objectsOf(f.world, blastTemplate("Blaze_mug")).empty()) << "the mark goes with the rest";
}

TEST_F(Bombs, AFlameBurnsEveryMonsterAlongItsLaneBothWaysAndNoOtherLane) {
  const ObjectRef ahead = standingMonster(world, 2, 8.5f, 100);
  const ObjectRef behind = standingMonster(world, 2, 0.5f, 100);
  const ObjectRef beside = standingMonster(world, 1, 6.0f, 100);
  place("Flame");
  ASSERT_GT(firstSeen("Flame_ball", 2), 0);
  const auto flames = objectsOf(world, projectileTemplate("Flame_ball"));
  ASSERT_EQ(flames.size(), 2u);
  // The checks by index rely on the forward flame being listed before the backward one.
  EXPECT_EQ(flames[0]->getComponent<Flame_ball>()->speed, 15);
  EXPECT_EQ(flames[1]->getComponent<Flame_ball>()->speed, -15);
  // At 15 units/s the monster 4.5 units ahead is reached in 0.3 s and the one 3.5 units behind in
  // about 0.23 s, so one second covers both.
  stepFor(1);
  EXPECT_LT(flames[0]->localScale().x, 0) << "the forward flame faces forward";
  EXPECT_EQ(healthOf(ahead), 75);
  EXPECT_EQ(healthOf(behind), 75);
  EXPECT_EQ(healthOf(beside), 100);
}

TEST_F(Bombs, AnIceBlockSendsSixteenShotsThatFreezeWhatTheyCross) {
  const ObjectRef m = standingMonster(world, 2, 6.0f, 100);
  place("Freeze");
  ASSERT_GT(firstSeen("Freeze_ball", 2), 0);
  std::vector<engine::Vec2> ways;
  for (GameObject* s : objectsOf(world, projectileTemplate("Freeze_ball"))) {
    const auto* b = s->getComponent<Freeze_ball>();
    ways.push_back({b->speedX, b->speedY});
    // The two parts of the speed are joined into one length, so slanting shots must be as fast as
    // straight ones.
    EXPECT_NEAR(std::hypot(b->speedX, b->speedY), 12, 0.2f);
  }
  ASSERT_EQ(ways.size(), 16u);
  // Each pair is compared once, since two shots sharing both speeds would fly as one and leave a
  // gap in the ring.
  for (std::size_t i = 0; i < ways.size(); ++i)
    for (std::size_t j = i + 1; j < ways.size(); ++j)
      EXPECT_FALSE(ways[i].x == ways[j].x && ways[i].y == ways[j].y) << "sixteen different directions";
  // The monster stands 2 units ahead and the shots fly at 12 units/s, so the forward one arrives
  // after about 0.17 s.
  stepFor(0.5f);
  EXPECT_TRUE(m->getComponent<Speed>()->freeze) << "the forward shot froze the monster two cells ahead";
}

// --- the units that a touch sets off

TEST_F(Bombs, ABearSlamsPointTwoSecondsAfterTheFirstTouchAndLeavesTwoSecondsLater) {
  const ObjectRef bear = place("Bear");
  // These two walk in from different distances, so the second can come up while the bear is
  // already set off. The one beside stands still with 100 hit points, to measure the slam.
  std::vector<ObjectRef> near{spawnMonster("monster", 2, 5.2f), spawnMonster("monster", 2, 6.5f)};
  const ObjectRef beside = standingMonster(world, 1, 4.5f, 100);
  Bear* b = bear->getComponent<Bear>();
  ASSERT_TRUE(stepUntil([&] { return b->hit; }, 20));
  const float touched = now();
  ASSERT_GT(firstSeen("Bear_exp", 1), 0);
  EXPECT_NEAR(now() - touched, kBearSlamAfter, 2 * kStep);
  const float slam = now();
  EXPECT_EQ(count("Bear_exp"), 1) << "a second monster meanwhile changes nothing";
  stepFor(0.3f);
  EXPECT_FALSE(near[0]) << "25 is more than a plain monster has";
  EXPECT_EQ(healthOf(beside), 75) << "its slam reaches just into the next lane";
  // 0.3 s of the bear's two seconds have already passed, but the time is still measured from the
  // slam.
  ASSERT_TRUE(stepUntil([&] { return !bear; }, 3));
  EXPECT_NEAR(now() - slam, kBearLeaves, 2 * kStep);
  EXPECT_EQ(count("Bear_exp"), 0);
}

TEST_F(Bombs, AnOtterBurstsAtTheFirstMonsterAndIsGoneAtOnce) {
  const ObjectRef otter = place("Otter");
  const ObjectRef m = spawnMonster("monster", 2, 5.5f);
  ASSERT_TRUE(stepUntil([&] { return !otter; }, 10));
  // The otter sets off the same blast as the wizard. It is counted as soon as the otter is gone,
  // well before its 0.8 s life is over.
  EXPECT_EQ(count("WizardExp"), 1);
  stepFor(0.2f);
  EXPECT_FALSE(m);
}

TEST_F(Bombs, AShrewIsBittenWhileBuriedThenArmedGoesOffUnderTheFirstMonster) {
  for (std::uint64_t seed : {1u, 2u}) {
    SCOPED_TRACE(seed);
    BattleFixture f(seed);
    engine::LogCapture log;
    const ObjectRef shrew = f.placeAwake(bombUnitTemplate("Shrew"), kCell);
    Shrew* s = shrew->getComponent<Shrew>();
    // A touch before it is armed does nothing (and while buried it is a unit monsters bite).
    const ObjectRef early = standingMonster(f.world, 2, kAt.x + 0.3f, 100);
    // Five seconds is below the shortest buried time of 10 s, so no seed can have armed the shrew
    // yet.
    f.stepFor(5);
    EXPECT_TRUE(shrew);
    EXPECT_TRUE(shrew->compareTag("Player"));
    EXPECT_EQ(healthOf(early), 100);
    // Left in place, this monster would be touching the shrew when it arms and would set it off
    // before the checks on the arming time.
    f.world.destroy(early);
    f.step();
    // timeUp is a moment on the game clock, not a length of time. It can be held against 10 and 15
    // directly because the shrew was placed as the clock started.
    EXPECT_GE(s->timeUp, kShrewBuriedMin);
    EXPECT_LE(s->timeUp, kShrewBuriedMax + kStep);
    // The tag changes from "Player" to "Shrew" when it is armed. About 5 s have gone by, so 12
    // more reach past the latest arming at about 16 s.
    ASSERT_TRUE(f.stepUntil([&] { return shrew->compareTag("Shrew"); }, 12));
    // With timeUp at 12, for example, the shrew is armed on the first step or two after 13 s. The
    // field is read through s here, before the blast destroys its owner.
    EXPECT_GT(f.now(), s->timeUp + kShrewRising);
    EXPECT_LE(f.now(), s->timeUp + kShrewRising + 2 * kStep);
    const ObjectRef late = standingMonster(f.world, 2, kAt.x + 0.3f, 100);
    f.step(2);
    EXPECT_FALSE(shrew) << "gone in the blast";
    EXPECT_EQ(healthOf(late), 100 - kBurstDamage);
  }
}

// --- the dove

TEST_F(Bombs, ADoveCallsOneFlockFromTheBirdZoneThatKillsFlyersAndLeavesTwoSecondsLater) {
  const ObjectRef dove = place("Dove", 0);  // wherever it stands, the flock starts at the zone
  const ObjectRef fly = spawnMonster("fly", 3, 6);
  const ObjectRef walker = standingMonster(world, 1, 6, 100);
  ASSERT_GT(firstSeen("Bird_ball", 2), 0);
  const auto birds = objectsOf(world, blastTemplate("Bird_ball"));
  ASSERT_EQ(birds.size(), 5u);
  const GameObject& zone = *layout.birdZone;
  // One distance per lane from 0 to 4: the middle bird leads at 10 units behind the zone, and each
  // lane outward trails by one more.
  const float behind[] = {12, 11, 10, 11, 12};
  for (std::size_t k = 0; k < birds.size(); ++k) {
    // Created at the zone's x less the V's spacing, one per lane (not yet moved).
    EXPECT_NEAR(birds[k]->position().x, zone.position().x - behind[k], 1e-3f);
    EXPECT_FLOAT_EQ(birds[k]->position().y, field::laneY(static_cast<int>(k)));
  }
  // The dove is marked dead as soon as it calls the flock, although the unit itself stays for two
  // more seconds.
  EXPECT_TRUE(dove->getComponent<engine::Animator>()->getBool("dead"));
  const float called = now();
  ASSERT_TRUE(stepUntil([&] { return !dove; }, 3));
  EXPECT_NEAR(now() - called, kDoveLeaves, 2 * kStep);
  // A second call in those two seconds would make ten birds, and a bird used up by a strike would
  // leave fewer than five.
  EXPECT_EQ(objectsOf(world, blastTemplate("Bird_ball")).size(), 5u) << "once, and nothing stops a bird";
  stepFor(1);
  EXPECT_FALSE(fly);
  // The walker stands in lane 1, where a bird of the flock also flies, so it is spared by its kind
  // and not by its place.
  EXPECT_EQ(healthOf(walker), 100) << "birds strike only flyers";
}

TEST_F(Bombs, TheFlockClearsTheCloudsAndKillsTheFlyersOnItsWayAndFliesOn) {
  // The test makes a cloud zone of its own and fills it, so there are clouds in the flock's way.
  GameObject& zone = world.createObject("CloudZone");
  dressClouds(world, zone);
  std::vector<Cloud*> clouds = zone.getComponentsInChildren<Cloud>();
  ASSERT_FALSE(clouds.empty());
  const ObjectRef fly = spawnMonster("fly", 2, 7);
  place("Dove", 0);
  ASSERT_GT(firstSeen("Bird_ball", 2), 0);
  stepFor(2);
  // A cleared cloud hides and is not destroyed, so these pointers still hold after the flock has
  // passed.
  for (Cloud* c : clouds) EXPECT_TRUE(c->hiding) << "cleared for its 30 s";
  EXPECT_FALSE(fly);
  EXPECT_EQ(objectsOf(world, blastTemplate("Bird_ball")).size(), 5u);
}

}  // namespace
