#include <gtest/gtest.h>

#include "battle/health.h"
#include "enemies/catfish.h"
#include "enemy_support.h"

using battletest::BattleTest;
using engine::GameObject;
using engine::ObjectRef;

namespace {

class CatfishTest : public BattleTest {
 protected:
  // A unit standing in lane 3 at world x `x`, outside "BirdZone".
  GameObject& blocker(float x) {
    GameObject& b = world.createObject("blocker", nullptr, {x, field::laneY(3)});
    b.setTag("Player");
    b.addComponent<engine::Sprite>("unit", field::unitOrder(3));
    b.addComponent<engine::BoxCollider>(engine::Vec2{0.8f, 0.8f}, true);
    b.addComponent<Health>().health = 20;
    return b;
  }
  float vx(const ObjectRef& m) { return m->getComponent<engine::RigidBody>()->velocity.x; }
};

TEST_F(CatfishTest, IgnoredUntilItSurfacesThenFights) {
  // A unit in the middle of the field, and a shooter at the player's end of the lane.
  GameObject& b = blocker(field::cellCenter(27 + 5).x);
  ObjectRef shooterSpot = placeUnit(27);  // lane 3, column 0
  const engine::Sprite& shooter = *shooterSpot->getComponent<engine::Sprite>();
  ObjectRef fish = spawnMonster("catfish", 3, 11.5f);
  step(2);
  EXPECT_FLOAT_EQ(vx(fish), -0.6f) << "rushes at twice its pace under water";
  EXPECT_EQ(counting().getCount(shooter), 1) << "listed, but not a target";

  // Right under the unit.
  ASSERT_TRUE(stepUntil([&] { return fish->position().x < b.position().x; }, 15));
  EXPECT_EQ(fish->tag(), "Catfish");
  EXPECT_EQ(counting().hitting(shooter), nullptr);
  EXPECT_EQ(counting().allHitting(shooter), nullptr);
  EXPECT_FLOAT_EQ(vx(fish), -0.6f);

  ASSERT_TRUE(stepUntil([&] { return fish->compareTag("Enemy"); }, 8));
  EXPECT_EQ(b.getComponent<Health>()->health, 20) << "passed untouched";
  EXPECT_NEAR(fish->position().x, field::kBirdZoneMaxX + 0.3f, 0.05f) << "surfaces on entering BirdZone";
  EXPECT_GT(fish->position().x, field::cellCenter(27).x) << "inside the field, ahead of the last column";
  EXPECT_TRUE(fish->getComponent<engine::Animator>()->getBool("up"));
  EXPECT_EQ(counting().hitting(shooter), fish.get());

  const float surfacedAt = fish->position().x;
  stepFor(0.44f);
  EXPECT_FLOAT_EQ(fish->position().x, surfacedAt) << "rests half a second";
  stepFor(0.1f);
  step();
  EXPECT_FLOAT_EQ(vx(fish), 0.3f) << "then drifts back";
  stepFor(0.3f);
  EXPECT_EQ(b.getComponent<Health>()->health, 20) << "what it passed under water was not a fight";
  // ... into the unit it ignored, where it stops and bites.
  EXPECT_TRUE(stepUntil([&] { return b.getComponent<Health>()->health < 20; }, 12));
  EXPECT_FLOAT_EQ(vx(fish), 0.0f) << "stands while it fights";
  EXPECT_LT(fish->position().x, b.position().x);
}

TEST_F(CatfishTest, WithNothingToBiteItWaitsAtTheSpawnEndOfItsLane) {
  // An empty lane: once surfaced it drifts all the way back. It must stay on the field, where a
  // shooter placed later can still reach it; otherwise the round would never end.
  ObjectRef fish = spawnMonster("catfish", 2, field::kBirdZoneMaxX + 0.8f);
  ASSERT_TRUE(stepUntil([&] { return fish->compareTag("Enemy"); }, 2));
  ASSERT_TRUE(stepUntil([&] { return fish->position().x >= field::kSpawnX; }, 40));
  stepFor(10);
  EXPECT_NEAR(fish->position().x, field::kSpawnX, 0.05f);
  EXPECT_FLOAT_EQ(vx(fish), 0.0f);
  EXPECT_EQ(fish->tag(), "Enemy");

  ObjectRef shooterSpot = placeUnit(18);  // lane 2, column 0
  EXPECT_EQ(counting().hitting(*shooterSpot->getComponent<engine::Sprite>()), fish.get())
      << "still listed in its lane, so units can target it";
}

TEST_F(CatfishTest, SurfacesOnlyOnce) {
  ObjectRef fish = spawnMonster("catfish", 4, field::kBirdZoneMaxX + 0.8f);
  ASSERT_TRUE(stepUntil([&] { return fish->compareTag("Enemy"); }, 2));
  const float waiting = fish->getComponent<Catfish>()->waiting;
  // Turned and walked out and back in: it keeps its turned tag.
  fish->setTag("Player");
  fish->setPosition({12, field::laneY(4)});
  step();
  fish->setPosition({field::kBirdZoneMaxX - 0.5f, field::laneY(4)});
  step();
  EXPECT_EQ(fish->tag(), "Player");
  EXPECT_FLOAT_EQ(fish->getComponent<Catfish>()->waiting, waiting);
}

}  // namespace
