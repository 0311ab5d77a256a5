#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/layers.h"
#include "platform/physics.h"
#include "platform/physics_check.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "probe.h"

using engine::GameObject;
using engine::ObjectRef;
using engine::Vec2;
using engine::World;

namespace {

// A moving body crossing a static trigger along x.
struct Crossing : ::testing::Test {
  Journal j;
  World w;
  GameObject* walker = nullptr;
  GameObject* gate = nullptr;

  void SetUp() override {
    gate = &w.createObject("gate", nullptr, {5, 0});
    gate->addComponent<engine::BoxCollider>(Vec2{1, 1}, true);
    gate->addComponent<Probe>(j, "gate");
    walker = &w.createObject("walker", nullptr, {2, 0});
    walker->addComponent<engine::BoxCollider>(Vec2{0.5f, 0.5f});
    walker->addComponent<engine::RigidBody>().velocity = {5, 0};  // 0.1 per step
    walker->addComponent<Probe>(j, "walker");
  }

  // Steps until the journal has `line`; returns the step count or -1.
  int stepUntil(const std::string& line, int limit = 200) {
    for (int i = 1; i <= limit; ++i) {
      w.step();
      if (j.count(line)) return i;
    }
    return -1;
  }
};

TEST_F(Crossing, EnterStayExitInOrderAndOnTheStepsPosition) {
  // Edges touch when walker.x + 0.25 >= 4.5, i.e. x >= 4.25: that is after 23 steps (2 + 2.3).
  const int enterStep = stepUntil("gate.enter walker");
  ASSERT_GT(enterStep, 0);
  EXPECT_NEAR(walker->position().x, 4.25, 0.11);
  EXPECT_EQ(j.count("walker.enter gate"), 1);
  EXPECT_EQ(j.count("gate.stay walker"), 0) << "no stay in the step of enter";
  w.step();
  EXPECT_EQ(j.count("gate.stay walker"), 1);
  const int exitStep = stepUntil("gate.exit walker");
  ASSERT_GT(exitStep, 0);
  EXPECT_GT(walker->position().x, 5.75 - 0.11);
  EXPECT_EQ(j.count("walker.exit gate"), 1);
  EXPECT_EQ(j.count("gate.enter walker"), 1);
  // Stay every step in between: from the step after enter to the step before exit.
  EXPECT_EQ(j.count("gate.stay walker"), exitStep);
}

TEST_F(Crossing, ExitWhenThePartnerIsDestroyed) {
  ASSERT_GT(stepUntil("gate.enter walker"), 0);
  w.destroy(*walker);
  j.lines.clear();
  w.step();
  EXPECT_EQ(j.count("gate.exit walker"), 1);
  EXPECT_EQ(j.count("walker.exit gate"), 0) << "the dying object hears nothing";
  EXPECT_EQ(j.count("gate.stay walker"), 0);
}

TEST_F(Crossing, ExitWhenThePartnerIsDeactivatedOrItsColliderDisabled) {
  ASSERT_GT(stepUntil("gate.enter walker"), 0);
  walker->setActive(false);
  j.lines.clear();
  w.step();
  EXPECT_EQ(j.count("gate.exit walker"), 1);
  walker->setActive(true);
  ASSERT_GT(stepUntil("gate.enter walker", 3), 0);
  walker->getComponent<engine::BoxCollider>()->setEnabled(false);
  j.lines.clear();
  w.step();
  EXPECT_EQ(j.count("gate.exit walker"), 1);
  EXPECT_EQ(j.count("walker.exit gate"), 1);
}

TEST_F(Crossing, DisabledComponentsStillHearTriggers) {
  walker->getComponent<Probe>()->setEnabled(false);
  w.step();  // creation of the enabled ones
  walker->getComponent<Probe>()->setEnabled(true);
  w.step();
  walker->getComponent<Probe>()->setEnabled(false);
  j.lines.clear();
  ASSERT_GT(stepUntil("walker.enter gate"), 0);
  EXPECT_EQ(j.count("walker.fixed"), 0);
}

TEST(Physics, TwoStaticCollidersNeverReport) {
  Journal j;
  World w;
  auto& a = w.createObject("a");
  a.addComponent<engine::BoxCollider>(Vec2{2, 2}, true);
  a.addComponent<Probe>(j, "a");
  auto& b = w.createObject("b", nullptr, {0.5f, 0});
  b.addComponent<engine::CircleCollider>(1.0f, true);
  b.addComponent<Probe>(j, "b");
  for (int i = 0; i < 5; ++i) w.step();
  EXPECT_EQ(j.count("a.enter b"), 0);
  EXPECT_EQ(j.count("b.enter a"), 0);
}

TEST(Physics, PairsNeedATriggerAndMeetingLayers) {
  Journal j;
  World w;
  const int monster = engine::layers::index("Monster");
  const int wall = engine::layers::index("Wall");
  auto make = [&](const char* name, float x, bool trigger, int layer, bool moving) -> GameObject& {
    auto& o = w.createObject(name, nullptr, {x, 0});
    o.setLayer(layer);
    o.addComponent<engine::CircleCollider>(0.5f, trigger);
    if (moving) o.addComponent<engine::RigidBody>();
    o.addComponent<Probe>(j, name);
    return o;
  };
  make("solidA", 0, false, 0, true);
  make("solidB", 0.2f, false, 0, false);
  make("m", 10, true, monster, true);
  make("w", 10.2f, true, wall, false);
  w.setLayersMeet(monster, wall, false);
  make("n", 20, true, monster, true);
  make("d", 20.2f, false, 0, false);
  w.step();
  EXPECT_EQ(j.count("solidA.enter solidB"), 0) << "no trigger in the pair";
  EXPECT_EQ(j.count("m.enter w"), 0) << "layers told not to meet";
  EXPECT_EQ(j.count("n.enter d"), 1);
  EXPECT_EQ(j.count("d.enter n"), 1);
}

// Solids look for pairs only among the triggers, so a collider made a trigger after its fixtures
// were made must be looked for as one from then on: it meets a solid it walks into.
TEST(Physics, AColliderMadeATriggerLaterMeetsSolids) {
  Journal j;
  World w;
  auto& wall = w.createObject("wall", nullptr, {3, 0});
  wall.addComponent<engine::BoxCollider>(Vec2{1, 1}, false);
  wall.addComponent<Probe>(j, "wall");
  auto& walker = w.createObject("walker");
  auto& box = walker.addComponent<engine::BoxCollider>(Vec2{0.5f, 0.5f}, false);
  walker.addComponent<engine::RigidBody>().velocity = {5, 0};  // 0.1 per step
  walker.addComponent<Probe>(j, "walker");
  w.step();
  box.isTrigger = true;
  for (int i = 0; i < 40 && !j.count("walker.enter wall"); ++i) w.step();
  EXPECT_EQ(j.count("walker.enter wall"), 1);
  EXPECT_EQ(j.count("wall.enter walker"), 1);
}

TEST(Physics, CapsuleAndScaleShapeTheOverlap) {
  Journal j;
  World w;
  auto& tall = w.createObject("tall", nullptr, {0, 0});
  tall.addComponent<engine::CapsuleCollider>(Vec2{0.5f, 3}, true);
  tall.addComponent<Probe>(j, "tall");
  auto& dot = w.createObject("dot", nullptr, {0, 1.3f});
  dot.addComponent<engine::CircleCollider>(0.1f);
  dot.addComponent<engine::RigidBody>();
  w.step();
  EXPECT_EQ(j.count("tall.enter dot"), 1);
  dot.setPosition({0, 3});
  w.step();
  EXPECT_EQ(j.count("tall.exit dot"), 1);
  tall.setLocalScale({1, 3});  // now 9 tall
  w.step();
  EXPECT_EQ(j.count("tall.enter dot"), 2);
}

TEST(Physics, QuickOverlapAnswersAgreeWithBox2dsTest) {
  // Random upright boxes and circles, three in four slid to within a few thousandths of touching.
  const auto r = engine::physics_check::compareQuickWithBox2d(7, 60000);
  EXPECT_EQ(r.disagreements, 0) << r.first;
  EXPECT_GT(r.quick, r.trials / 2) << "most pairs are settled without Box2D's test";
  EXPECT_LT(r.quick, r.trials) << "the close calls are left to Box2D's test";
}

TEST(Physics, ProxyIdsAndFatBoxesAreBox2dTreesOwn) {
  // Creations, moves and removals in rounds that fill, churn and empty the tree.
  const auto r = engine::physics_check::compareProxyIdsWithBox2d(11, 30000);
  EXPECT_EQ(r.disagreements, 0) << r.first;
  EXPECT_GT(r.newFatBoxes, 1000) << "moves leave their fat boxes often enough to be tested";
  EXPECT_LT(r.newFatBoxes, r.operations / 2) << "and keep them too";
}

// Pairs are tested again when either side changed: a static trigger moved over a body at rest, a
// body at rest under a trigger that grows, a turned shape (Box2D's own test), a body that leaves and
// comes back after its fat box has parted from the trigger's.
TEST(Physics, OverlapsFollowWhicheverSideChanged) {
  Journal j;
  World w;
  auto& gate = w.createObject("gate", nullptr, {5, 0});
  auto& gateBox = gate.addComponent<engine::BoxCollider>(Vec2{1, 1}, true);
  gate.addComponent<Probe>(j, "gate");
  auto& rest = w.createObject("rest", nullptr, {0, 0});
  rest.addComponent<engine::BoxCollider>(Vec2{0.5f, 0.5f});
  rest.addComponent<engine::RigidBody>();
  rest.addComponent<Probe>(j, "rest");
  w.step();
  EXPECT_EQ(j.count("gate.enter rest"), 0);

  gate.setPosition({0.6f, 0});  // edges 0.1 and 0.25: overlapping
  w.step();
  EXPECT_EQ(j.count("gate.enter rest"), 1) << "a static collider moved onto a body at rest";
  EXPECT_EQ(j.count("rest.enter gate"), 1);
  gate.setPosition({0.9f, 0});  // edges 0.4 and 0.25 (with Box2D's skin of 0.01 each): apart
  w.step();
  EXPECT_EQ(j.count("gate.exit rest"), 1);
  gateBox.setSize({1.4f, 1});  // left edge 0.2: overlapping again
  w.step();
  EXPECT_EQ(j.count("gate.enter rest"), 2) << "a static collider that grew";

  gate.setRotation(45);  // its leftmost corner comes to 0.9 - 1.2 x 0.71, about 0.05
  w.step();
  EXPECT_EQ(j.count("gate.exit rest"), 1) << "still overlapping when turned";
  gateBox.setSize({0.5f, 0.5f});  // left corner at 0.9 - 0.35 = 0.55
  w.step();
  EXPECT_EQ(j.count("gate.exit rest"), 2) << "a turned shape that shrank away";

  gate.setRotation(0);
  gateBox.setSize({1, 1});
  rest.setPosition({0.5f, 0});  // a body that moved in
  w.step();
  EXPECT_EQ(j.count("gate.enter rest"), 3);
  rest.setPosition({-20, 0});  // far away: the pair is forgotten ...
  w.step();
  EXPECT_EQ(j.count("rest.exit gate"), 3);
  for (int i = 0; i < 3; ++i) w.step();
  rest.setPosition({0.5f, 0});  // ... and found again as a new one
  w.step();
  EXPECT_EQ(j.count("gate.enter rest"), 4);
  EXPECT_EQ(j.count("rest.enter gate"), 4);
}

// Many bodies coming and going over a row of gates, some of them removed on the way: whatever the
// churn, every receiver hears enter, then a stay at each later step, then exit, and nothing of a
// removed partner after its exit; stays come in the same order as the pairs.
TEST(Physics, ReportsKeepTheirRhythmThroughChurn) {
  Journal j;
  World w;
  for (int g = 0; g < 5; ++g) {
    auto& gate = w.createObject("g" + std::to_string(g), nullptr, {2.0f * static_cast<float>(g), 0});
    gate.addComponent<engine::BoxCollider>(Vec2{1, 1}, true);
    gate.addComponent<Probe>(j, gate.name());
  }
  std::vector<ObjectRef> walkers;
  for (int k = 0; k < 8; ++k) {
    auto& m = w.createObject("w" + std::to_string(k), nullptr, {-1.0f - 0.7f * static_cast<float>(k), 0});
    // A capsule touches a gate with its end circles and its middle box at once.
    if (k % 3 == 0) {
      m.addComponent<engine::CapsuleCollider>(Vec2{0.9f, 0.3f});
    } else {
      m.addComponent<engine::CircleCollider>(0.2f + 0.05f * static_cast<float>(k));
    }
    m.addComponent<engine::RigidBody>().velocity = {1.5f + 0.37f * static_cast<float>(k), 0};
    walkers.push_back(m.ref());
  }
  // Per receiver-partner pair: whether it touches, as the reports told it.
  std::map<std::string, bool> touching;
  std::size_t seen = 0;
  int stays = 0;
  for (int step = 1; step <= 400; ++step) {
    if (step == 150) w.destroy(walkers[2]);
    if (step == 170) walkers[5]->setActive(false);
    if (step == 200) walkers[5]->setActive(true);
    std::map<std::string, bool> before = touching;
    w.step();
    std::vector<std::string> stayOrder;
    for (; seen < j.lines.size(); ++seen) {
      const std::string& line = j.lines[seen];
      const auto dot = line.find('.'), space = line.find(' ');
      const std::string kind = line.substr(dot + 1, space - dot - 1);
      const std::string pair = line.substr(0, dot) + " " + line.substr(space + 1);
      if (kind == "enter") {
        EXPECT_FALSE(touching[pair]) << "step " << step << ": " << line;
        touching[pair] = true;
      } else if (kind == "exit") {
        EXPECT_TRUE(touching[pair]) << "step " << step << ": " << line;
        touching[pair] = false;
      } else if (kind == "stay") {
        EXPECT_TRUE(touching[pair]) << "step " << step << ": " << line;
        stayOrder.push_back(pair);
        ++stays;
      }
    }
    EXPECT_TRUE(std::is_sorted(stayOrder.begin(), stayOrder.end())) << "step " << step;
    // Exactly the pairs that touched before this step and still do heard their stay.
    std::vector<std::string> expected;
    for (const auto& [pair, on] : touching)
      if (on && before[pair]) expected.push_back(pair);
    EXPECT_EQ(stayOrder, expected) << "step " << step;
  }
  EXPECT_GT(stays, 300) << "the walkers crossed the gates";
  for (const auto& [pair, on] : touching) EXPECT_FALSE(on) << pair << " never heard its exit";
  EXPECT_EQ(j.count("g0.enter w2"), 1);
  EXPECT_GE(j.count("g1.enter w5"), 1);
}

TEST(Physics, ReportsAreSortedByReceiverThenPartner) {
  Journal j;
  World w;
  auto& zone = w.createObject("zone");
  zone.addComponent<engine::BoxCollider>(Vec2{10, 10}, true);
  zone.addComponent<Probe>(j, "zone");
  for (const char* n : {"m1", "m2", "m3"}) {
    auto& m = w.createObject(n);
    m.addComponent<engine::CircleCollider>(0.3f);
    m.addComponent<engine::RigidBody>();
    m.addComponent<Probe>(j, n);
  }
  w.step();
  std::vector<std::string> enters;
  for (const auto& l : j.lines)
    if (l.find(".enter") != std::string::npos) enters.push_back(l);
  EXPECT_EQ(enters, (std::vector<std::string>{"zone.enter m1", "zone.enter m2", "zone.enter m3",
                                              "m1.enter zone", "m2.enter zone", "m3.enter zone"}));
}

// A probe whose stays come only from one layer, beside a probe on the same object that hears all.
class PickyProbe : public Probe {
 public:
  PickyProbe(Journal& j, std::string who, int layer) : Probe(j, std::move(who)), layer_(layer) {}
  void onCreate() override {
    Probe::onCreate();
    hearStaysOnlyFrom(layer_);
  }

 private:
  int layer_;
};

TEST(Physics, AStayFilterKeepsOnlyItsLayerAndFollowsLayerChanges) {
  Journal j;
  World w;
  const int firefly = engine::layers::index("Firefly");
  const int monster = engine::layers::index("Monster");
  auto& zone = w.createObject("zone");
  zone.addComponent<engine::BoxCollider>(Vec2{10, 10}, true);
  zone.addComponent<PickyProbe>(j, "picky", firefly);
  auto make = [&](const char* name, int layer) -> GameObject& {
    auto& o = w.createObject(name);
    o.setLayer(layer);
    o.addComponent<engine::CircleCollider>(0.3f);
    o.addComponent<engine::RigidBody>();
    o.addComponent<Probe>(j, name);
    return o;
  };
  make("fly", firefly);
  GameObject& walker = make("walker", monster);
  w.step();
  w.step();
  EXPECT_EQ(j.count("picky.enter walker"), 1) << "enters and exits are not filtered";
  EXPECT_EQ(j.count("picky.stay fly"), 1);
  EXPECT_EQ(j.count("picky.stay walker"), 0);
  EXPECT_EQ(j.count("walker.stay zone"), 1) << "the partner still hears its own stays";

  // A partner that changes layer in the middle of a contact is heard from the next step on.
  walker.setLayer(firefly);
  w.step();
  EXPECT_EQ(j.count("picky.stay walker"), 1);
  walker.setLayer(monster);
  w.step();
  EXPECT_EQ(j.count("picky.stay walker"), 1);
  EXPECT_EQ(j.count("picky.stay fly"), 3);

  // A second component on the same object that hears everything gets every stay, the picky one
  // still only its layer's.
  zone.addComponent<Probe>(j, "all");
  w.step();
  EXPECT_EQ(j.count("all.stay walker"), 1);
  EXPECT_EQ(j.count("all.stay fly"), 1);
  EXPECT_EQ(j.count("picky.stay walker"), 1);
  EXPECT_EQ(j.count("picky.stay fly"), 4);
}

// Objects made while others touch (bullets, monsters) take stay reports without the kept stays
// being made anew: they are in no pair yet. They hear their own stays from the step after their
// enter, filtered as their components ask, and the pairs already touching go on as before.
TEST(Physics, NewObjectsThatTakeStaysHearThemFromTheStepAfterTheirEnter) {
  Journal j;
  World w;
  const int firefly = engine::layers::index("Firefly");
  auto& zone = w.createObject("zone");
  zone.addComponent<engine::BoxCollider>(Vec2{10, 10}, true);
  zone.addComponent<Probe>(j, "zone");
  auto body = [&](const char* name, int layer) -> GameObject& {
    auto& o = w.createObject(name);
    o.setLayer(layer);
    o.addComponent<engine::CircleCollider>(0.3f);
    o.addComponent<engine::RigidBody>();
    return o;
  };
  body("old", 0).addComponent<Probe>(j, "old");
  for (int k = 0; k < 3; ++k) w.step();
  EXPECT_EQ(j.count("zone.stay old"), 2);
  // Made between two steps, one of them with a filter set as it is created.
  body("late", 0).addComponent<Probe>(j, "late");
  body("picky", 0).addComponent<PickyProbe>(j, "picky", firefly);
  body("fly", firefly).addComponent<Probe>(j, "fly");
  w.step();
  EXPECT_EQ(j.count("late.enter zone"), 1);
  EXPECT_EQ(j.count("picky.enter zone"), 1);
  EXPECT_EQ(j.count("late.stay zone"), 0) << "no stay in the step of enter";
  EXPECT_EQ(j.count("zone.stay old"), 3);
  w.step();
  w.step();
  EXPECT_EQ(j.count("late.stay zone"), 2);
  EXPECT_EQ(j.count("zone.stay late"), 2);
  EXPECT_EQ(j.count("zone.stay picky"), 2);
  EXPECT_EQ(j.count("fly.stay zone"), 2);
  EXPECT_EQ(j.count("picky.stay zone"), 0) << "its filter holds from its first stay";
  EXPECT_EQ(j.count("zone.stay old"), 5);
  EXPECT_EQ(j.count("old.stay zone"), 5);
}

TEST(Physics, PointerReachesTheTopmostColliderByOrder) {
  Journal j;
  World w;
  auto& low = w.createObject("low");
  low.addComponent<engine::BoxCollider>(Vec2{2, 2}, true);
  low.addComponent<engine::Sprite>("x", 5);
  low.addComponent<Probe>(j, "low");
  auto& high = w.createObject("high");
  high.addComponent<engine::CircleCollider>(0.5f, true);
  high.addComponent<engine::Sprite>("y", 9);
  high.addComponent<Probe>(j, "high");
  w.syncPhysics();
  EXPECT_TRUE(w.pointerDown({0, 0}));
  EXPECT_TRUE(w.pointerDown({0.9f, 0.9f}));
  EXPECT_FALSE(w.pointerDown({3, 3}));
  EXPECT_EQ(j.count("high.pointer"), 1);
  EXPECT_EQ(j.count("low.pointer"), 1);
}

TEST(Physics, TimeScaleZeroRunsNoPhysics) {
  Journal j;
  World w;
  auto& zone = w.createObject("zone");
  zone.addComponent<engine::BoxCollider>(Vec2{1, 1}, true);
  zone.addComponent<Probe>(j, "zone");
  auto& m = w.createObject("m", nullptr, {3, 0});
  m.addComponent<engine::CircleCollider>(0.3f);
  m.addComponent<engine::RigidBody>().velocity = {-10, 0};
  w.setTimeScale(0);
  for (int i = 0; i < 50; ++i) w.advance(0.02);
  EXPECT_FLOAT_EQ(m.position().x, 3);
  EXPECT_EQ(j.count("zone.enter m"), 0);
}

}  // namespace

namespace {
TEST(Physics, PressesPassObjectsThatIgnoreThemAndPressWorldButtons) {
  World w;
  auto& cell = w.createObject("cell");
  cell.addComponent<engine::BoxCollider>(Vec2{1, 1}, true);
  cell.addComponent<engine::Sprite>("cell", 1);
  int pressed = 0;
  cell.addComponent<engine::Button>().addListener([&] { ++pressed; });
  auto& unit = w.createObject("unit", &cell);
  unit.addComponent<engine::BoxCollider>(Vec2{0.8f, 0.8f});
  unit.addComponent<engine::Sprite>("unit", 30);
  w.syncPhysics();
  EXPECT_TRUE(w.pointerDown({0.1f, 0.1f}));
  EXPECT_EQ(pressed, 1) << "the unit on top takes no presses, so the cell gets it";
  cell.getComponent<engine::Button>()->interactable = false;
  w.pointerDown({0.1f, 0.1f});
  EXPECT_EQ(pressed, 1);
}

// A contact is not tested again while its two bodies have not gone as far as the last test's
// margin from the touching line: a walk of moves from a thousandth of a unit to a third, with
// turns, must still enter and exit on exactly the steps the plain geometry says. The walker (a box,
// turned a quarter now and then) meets a still gate and a trigger that moves too.
TEST(Physics, ContactsFollowEveryMoveSmallOrLargeAndEveryTurn) {
  Journal j;
  World w;
  auto& gate = w.createObject("gate", nullptr, {5, 0});
  gate.addComponent<engine::BoxCollider>(Vec2{1, 1}, true);
  gate.addComponent<Probe>(j, "gate");
  auto& orb = w.createObject("orb", nullptr, {6.5f, 0});
  orb.addComponent<engine::CircleCollider>(0.3f, true);
  orb.addComponent<engine::RigidBody>();
  orb.addComponent<Probe>(j, "orb");
  auto& walker = w.createObject("walker", nullptr, {3.5f, 0});
  walker.addComponent<engine::BoxCollider>(Vec2{0.6f, 0.2f});
  walker.addComponent<engine::RigidBody>();
  constexpr float kSkin = 0.01f;  // Box2D's polygon skin, round the box: two boxes touch within both
  // The gap between the walker's box and a box of half extents (hx, hy) at c, or a point.
  auto gapTo = [&](Vec2 c, float hx, float hy, bool turned) {
    const float wx = turned ? 0.1f : 0.3f, wy = turned ? 0.3f : 0.1f;
    const Vec2 p = walker.position();
    const float gx = std::max(0.0f, std::abs(p.x - c.x) - wx - hx);
    const float gy = std::max(0.0f, std::abs(p.y - c.y) - wy - hy);
    return std::sqrt(gx * gx + gy * gy);
  };
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  int touchingGate = 0, touchingOrb = 0, checked = 0;
  bool turned = false;
  for (int step = 0; step < 3000; ++step) {
    // Mostly creeping, sometimes a jump; a quarter turn every 97 steps.
    const float size = next() < 0.9f ? 0.001f + 0.02f * next() : 0.3f * next();
    Vec2 to = walker.position() + Vec2{(next() - 0.5f) * 2 * size, (next() - 0.5f) * 2 * size};
    to = {std::clamp(to.x, 3.5f, 7.5f), std::clamp(to.y, -1.0f, 1.0f)};
    walker.setPosition(to);
    if (step % 97 == 96) {
      turned = !turned;
      walker.setRotation(turned ? 90.0f : 0.0f);
    }
    orb.setPosition({6.5f + 0.4f * std::sin(static_cast<float>(step) * 0.01f), 0.2f});
    w.step();
    touchingGate += j.count("gate.enter walker") - j.count("gate.exit walker");
    touchingOrb += j.count("orb.enter walker") - j.count("orb.exit walker");
    j.lines.clear();
    const float toGate = gapTo(gate.position(), 0.5f, 0.5f, turned) - 2 * kSkin;
    const float toOrb = gapTo(orb.position(), 0, 0, turned) - (0.3f + kSkin);
    // Within a hair of the line only Box2D's own rounding decides: those steps are not judged.
    if (std::abs(toGate) > 1e-4f) {
      ++checked;
      ASSERT_EQ(touchingGate, toGate < 0 ? 1 : 0) << "gate, step " << step << ", gap " << toGate;
    }
    if (std::abs(toOrb) > 1e-4f) {
      ASSERT_EQ(touchingOrb, toOrb < 0 ? 1 : 0) << "orb, step " << step;
    }
  }
  EXPECT_GT(checked, 2500);
}
}  // namespace
