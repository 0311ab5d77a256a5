#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "battle/speed.h"
#include "platform/world.h"

using engine::Color;
using engine::GameObject;

namespace {

constexpr Color kNormal{1, 0.9f, 0.8f, 1};
constexpr Color kCold{0, 0.7f, 1, 1};
constexpr Color kFrozen{0, 0.5f, 1, 1};

enum class Op { Cold, Freeze, ClearCold, Stun, HardStun, Turn };

struct At {
  float t;
  Op op;
};
struct Expect {
  float t;  // checked after the fixed step at this game time
  float speed;
  Color tint;
};
struct Timeline {
  const char* name;
  std::vector<At> ops;  // applied between steps, when the clock shows t
  std::vector<Expect> checks;
};

void apply(Speed& s, Op op) {
  switch (op) {
    case Op::Cold: s.setCold(); break;
    case Op::Freeze: s.setFreeze(); break;
    case Op::ClearCold: s.clearCold(); break;
    case Op::Stun: s.setStun(); break;
    case Op::HardStun: s.setHardStun(); break;
    case Op::Turn: s.subSpeed = -1; break;
  }
}

bool near(float a, float b) { return std::abs(a - b) < engine::World::kFixedDelta / 2; }

class SpeedTimeline : public ::testing::TestWithParam<Timeline> {};

TEST_P(SpeedTimeline, SpeedAndTintFollowTheEffects) {
  const Timeline& tl = GetParam();
  engine::World w;
  GameObject& m = w.createObject("m");
  m.addComponent<engine::Sprite>("m").color = kNormal;
  Speed& s = m.addComponent<Speed>();
  float last = 0;
  for (const Expect& e : tl.checks) last = std::max(last, e.t);
  std::size_t checked = 0;
  while (w.time() < last + 0.01f) {
    for (const At& a : tl.ops)
      if (near(a.t, w.time())) apply(s, a.op);
    w.step();
    for (const Expect& e : tl.checks) {
      if (!near(e.t, w.time())) continue;
      ++checked;
      EXPECT_FLOAT_EQ(s.speed, e.speed) << "at t = " << e.t;
      EXPECT_EQ(m.getComponent<engine::Sprite>()->color, e.tint) << "at t = " << e.t;
    }
  }
  EXPECT_EQ(checked, tl.checks.size());
}

INSTANTIATE_TEST_SUITE_P(
    Speed, SpeedTimeline,
    ::testing::Values(
        Timeline{"Normal", {}, {{0.02f, 1, kNormal}, {30, 1, kNormal}}},
        // Cold lasts five seconds from the last setCold.
        Timeline{"ColdRenewed",
                 {{0, Op::Cold}, {3, Op::Cold}},
                 {{1, 0.5f, kCold}, {5.5f, 0.5f, kCold}, {7.98f, 0.5f, kCold}, {8.04f, 1, kNormal}}},
        // Freeze: still for 20 s, then cold for 5 more.
        Timeline{"Freeze",
                 {{0, Op::Freeze}},
                 {{0.02f, 0, kFrozen},
                  {19.98f, 0, kFrozen},
                  {20.06f, 0.5f, kCold},
                  {24.98f, 0.5f, kCold},
                  {25.04f, 1, kNormal}}},
        Timeline{"ColdDuringFreezeChangesNothing",
                 {{0, Op::Freeze}, {10, Op::Cold}},
                 {{19.98f, 0, kFrozen}, {20.06f, 0.5f, kCold}, {24.98f, 0.5f, kCold}, {25.04f, 1, kNormal}}},
        // clearCold: the next step still shows the freeze and ends it; the one after is normal.
        Timeline{"ClearColdDuringFreeze",
                 {{0, Op::Freeze}, {10, Op::ClearCold}},
                 {{10, 0, kFrozen}, {10.02f, 0, kFrozen}, {10.04f, 1, kNormal}, {12, 1, kNormal}}},
        Timeline{"ClearColdEndsCold",
                 {{0, Op::Cold}, {2, Op::ClearCold}},
                 {{2, 0.5f, kCold}, {2.02f, 1, kNormal}}},
        // A stun reaches the speed one step late, and leaves it one step late.
        Timeline{"StunOneStepLate",
                 {{1, Op::Stun}},
                 {{1.02f, 1, kNormal}, {1.04f, 0, kNormal}, {5.98f, 0, kNormal}, {6.1f, 1, kNormal}}},
        // A new stun replaces the end time, even with a shorter one.
        Timeline{"HardStunCutShort",
                 {{0, Op::HardStun}, {2, Op::Stun}},
                 {{1, 0, kNormal}, {6.98f, 0, kNormal}, {7.1f, 1, kNormal}, {9, 1, kNormal}}},
        Timeline{"HardStunTenSeconds", {{0, Op::HardStun}}, {{9.98f, 0, kNormal}, {10.1f, 1, kNormal}}},
        Timeline{"StunWithCold", {{0, Op::Cold}, {0, Op::Stun}}, {{1, 0, kCold}, {5.1f, 1, kNormal}}},
        // A turned monster walks the other way, at half pace when cold.
        Timeline{"TurnedCold", {{0, Op::Turn}, {0, Op::Cold}}, {{1, -0.5f, kCold}, {5.1f, -1, kNormal}}}),
    [](const ::testing::TestParamInfo<Timeline>& p) { return std::string(p.param.name); });

TEST(Speed, TheSpeedComesBackOneStepAfterTheStunFactorIsReset) {
  engine::World w;
  GameObject& m = w.createObject("m");
  m.addComponent<engine::Sprite>("m");
  Speed& s = m.addComponent<Speed>();
  w.step();
  s.setStun();
  int steps = 0;
  while (s.stun && steps < 1000) {
    w.step();
    ++steps;
  }
  ASSERT_FALSE(s.stun);
  EXPECT_FLOAT_EQ(s.speed, 0) << "the step that ends the stun";
  // The stun factor is only reset on the next step, after the speed has been worked out with it.
  w.step();
  EXPECT_FLOAT_EQ(s.speed, 0) << "the step that resets the stun factor";
  w.step();
  EXPECT_FLOAT_EQ(s.speed, 1);
}

TEST(Speed, StunIndicatorShowsWhileStunned) {
  engine::World w;
  GameObject& m = w.createObject("m");
  m.addComponent<engine::Sprite>("m");
  GameObject& star = w.createObject("stun", &m);
  star.setActive(false);
  Speed& s = m.addComponent<Speed>();
  s.stunObject = star.ref();
  w.step();
  s.setStun();
  w.step();
  EXPECT_TRUE(star.activeSelf());
  // Set at t = 0.02, so it lasts until 5.02.
  while (w.time() < 4.99f) w.step();
  EXPECT_TRUE(star.activeSelf());
  while (w.time() < 5.05f) w.step();
  EXPECT_FALSE(star.activeSelf());
  EXPECT_FALSE(s.stun);
}

TEST(Speed, TakesItsNormalTintFromTheSprite) {
  engine::World w;
  GameObject& m = w.createObject("m");
  m.addComponent<engine::Sprite>("m").color = kNormal;
  Speed& s = m.addComponent<Speed>();
  s.coldColor = {1, 0, 0, 1};
  w.step();
  EXPECT_EQ(s.normalColor, kNormal);
  EXPECT_EQ(s.coldColor, kCold) << "the effect tints are reset at creation";
  EXPECT_EQ(s.freezeColor, kFrozen);
}

}  // namespace
