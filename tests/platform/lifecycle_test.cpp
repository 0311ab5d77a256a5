/*
 * Drives a world by hand, one fixed step or frame at a time, and checks what happens when:
 * creation calls, steps, frames, removals and scene changes. Probe components write what they hear
 * into a Journal, and tests compare its lines in order, so a call at the wrong moment fails as
 * surely as a lost one. Code that runs inside a step is tested through small components whose
 * fixedUpdate spawns, removes or stops time. Journals are declared before the world, so they
 * outlive the components that write to them. The last test plays a random scene twice from one
 * seed and expects the same events.
 */
#include <gtest/gtest.h>

#include "platform/layers.h"
#include "platform/template.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "probe.h"

using engine::GameObject;
using engine::ObjectRef;
using engine::World;

namespace {

// Instantiates a template from inside another object's fixed step.
class Spawner : public engine::Component {
 public:
  engine::TemplateRef what;
  int everyStep = 0;
  ObjectRef made;
  int setField = 0;
  void fixedUpdate() override {
    // One live copy at a time: a second step must not add another set of lines to the journal.
    if (made) return;
    auto& o = world().instantiate(what, {0, 0});
    // Set after instantiate has returned, yet creation must still see it, because creation waits
    // for a later step.
    o.getComponent<Probe>()->field = setField;
    made = ObjectRef(&o);
  }
};

TEST(Lifecycle, CreationRunsAfterInstantiatingCodeAndSeesFieldsSetThen) {
  Journal j;
  World w;
  auto t = engine::makeTemplate("thing", [&](GameObject& o) { o.addComponent<Probe>(j, "thing"); });
  GameObject& o = w.instantiate(t, {1, 2});
  o.getComponent<Probe>()->field = 42;
  EXPECT_TRUE(j.lines.empty()) << "creation must wait until the instantiating code has returned";
  w.step();
  // Stops the test here if the lines are missing, since the next two checks index into them.
  ASSERT_GE(j.lines.size(), 2u);
  EXPECT_EQ(j.lines[0], "thing.create");
  EXPECT_EQ(j.lines[1], "thing.fixed");
  EXPECT_EQ(o.getComponent<Probe>()->fieldAtCreate, 42);
  EXPECT_EQ(o.sourceTemplate(), t);
  EXPECT_EQ(o.name(), "thing");
}

TEST(Lifecycle, ObjectsCreatedInAStepAreFirstTickedInTheNext) {
  Journal j;
  World w;
  auto child = engine::makeTemplate("late", [&](GameObject& o) { o.addComponent<Probe>(j, "late"); });
  auto& spawnerObject = w.createObject("spawner");
  auto& spawner = spawnerObject.addComponent<Spawner>();
  spawner.what = child;
  spawner.setField = 7;
  w.step();  // the spawner makes "late" during this step
  EXPECT_EQ(j.count("late.create"), 0);
  EXPECT_EQ(j.count("late.fixed"), 0);
  w.step();
  // Both calls come in the second step, creation first: an object made during a step misses the
  // rest of that step altogether.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"late.create", "late.fixed"}));
  EXPECT_EQ(spawner.made->getComponent<Probe>()->fieldAtCreate, 7);
}

TEST(Lifecycle, SceneObjectsAreAllBuiltBeforeAnyCreationRuns) {
  Journal j;
  World w;
  std::string seenPartner;
  struct Finder : engine::Component {
    // Has no value until the scene builder sets it just after addComponent. That is early enough
    // because onCreate is held back until the whole scene is built.
    std::string* out;
    void onCreate() override { *out = world().find("second") ? "found" : "missing"; }
  };
  w.registerScene("Test", [&](World& world) {
    world.createObject("first").addComponent<Finder>().out = &seenPartner;
    world.createObject("second").addComponent<Probe>(j, "second");
  });
  // No step follows, so the creation calls must have run by the time openScene returns. "first"
  // looks for an object made after it and still finds it.
  w.openScene("Test");
  EXPECT_EQ(seenPartner, "found");
  EXPECT_EQ(j.count("second.create"), 1);
  EXPECT_EQ(w.sceneName(), "Test");
}

TEST(Lifecycle, FixedStepsInCreationOrderAndFramesAfter) {
  Journal j;
  World w;
  w.createObject("a").addComponent<Probe>(j, "a");
  w.createObject("b").addComponent<Probe>(j, "b");
  // A frame of 0.02 s holds exactly one fixed step. Both creations come before the first fixed
  // call, and the frame calls wait until every object has had its step.
  w.advance(0.02);
  EXPECT_EQ(j.lines,
            (std::vector<std::string>{"a.create", "b.create", "a.fixed", "b.fixed", "a.frame", "b.frame"}));
}

TEST(Lifecycle, DisabledComponentsAndInactiveObjectsGetNoCalls) {
  Journal j;
  World w;
  auto& off = w.createObject("off");
  off.addComponent<Probe>(j, "off");
  off.setActive(false);
  auto& quiet = w.createObject("quiet").addComponent<Probe>(j, "quiet");
  quiet.setEnabled(false);
  for (int i = 0; i < 3; ++i) w.advance(0.02);
  EXPECT_TRUE(j.lines.empty());
  // Creation was put off rather than lost: it comes with the first step in which the object is
  // active. The disabled probe still gets nothing, not even its creation.
  off.setActive(true);
  w.step();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"off.create", "off.fixed"}));
}

// Frames last 0.02 s of real time, the length of one step at scale 1. At 1.5, for example, 100
// frames make 3 s of game time, which is 150 steps. The counts are compared exactly, so a step
// lost to rounding fails the test.
struct ScaleCase {
  float scale;
  int frames;
  int expectedSteps;
};

class TimeScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(TimeScale, FixedStepsFollowTheTimeScale) {
  const auto c = GetParam();
  World w;
  w.setTimeScale(c.scale);
  for (int i = 0; i < c.frames; ++i) w.advance(0.02);
  EXPECT_EQ(w.fixedSteps(), c.expectedSteps);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeScale,
                         ::testing::Values(ScaleCase{1.0f, 100, 100}, ScaleCase{0.0f, 100, 0},
                                           ScaleCase{1.5f, 100, 150}, ScaleCase{2.0f, 50, 100}));

TEST(Time, LongFramesAreCappedAndPauseStillRunsFrames) {
  Journal j;
  World w;
  w.createObject("p").addComponent<Probe>(j, "p");
  w.advance(5.0);  // a hitch: at most a third of a second goes in
  // A third of a second holds 16.67 steps of 0.02 s, so 16 whole ones run instead of the 250 that
  // 5 s would owe.
  EXPECT_EQ(w.fixedSteps(), 16);
  w.setTimeScale(0);
  j.lines.clear();
  w.advance(0.02);
  // At scale 0 no step runs, but frame calls go on, so whatever lives in them keeps working during
  // a pause.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"p.frame"}));
}

TEST(Time, AStepThatStopsTimeIsTheLastOfItsFrame) {
  struct Stopper : engine::Component {
    int steps = 0;
    void fixedUpdate() override {
      ++steps;
      world().setTimeScale(0);  // as a win or a defeat does
    }
  };
  World w;
  auto& s = w.createObject("s").addComponent<Stopper>();
  // The scale has to be looked at again after each step. Working out five steps up front and
  // running them all would carry the game on past its own end.
  w.advance(0.1);  // a slow frame owes five steps
  EXPECT_EQ(s.steps, 1);
  EXPECT_EQ(w.fixedSteps(), 1);
  w.setTimeScale(1);
  w.advance(0.02);
  EXPECT_EQ(s.steps, 2) << "going on again brings no burst of the steps left over";
}

TEST(Time, NowIsTheStepsOwnTime) {
  Journal j;
  World w;
  auto& p = w.createObject("p").addComponent<Probe>(j, "p");
  for (int i = 0; i < 50; ++i) w.step();
  // The fiftieth step reads 50 x 0.02 = 1.0, so a step's time already includes that step; the
  // first one reads 0.02, not 0.
  EXPECT_FLOAT_EQ(p.lastNow, 1.0f);
  EXPECT_EQ(p.fixedCalls, 50);
}

TEST(Handles, DestroyedObjectReadsAsNoneButMarkedOneIsFoundUntilFlush) {
  World w;
  struct Killer : engine::Component {
    ObjectRef target;
    bool sawAfterMark = false;
    void fixedUpdate() override {
      if (!target) return;
      world().destroy(target);
      // Right after the call the handle still holds, the name is still found and only isDestroyed
      // tells the difference. The next step returns early on the empty target, so this answer is
      // kept.
      sawAfterMark = target && world().find("victim") != nullptr && target->isDestroyed();
    }
  };
  auto& victim = w.createObject("victim");
  auto& victimProbeHolder = victim.addComponent<engine::Sprite>();
  engine::Ref<engine::Sprite> spriteRef(&victimProbeHolder);
  auto& killer = w.createObject("killer").addComponent<Killer>();
  killer.target = ObjectRef(&victim);
  ObjectRef handle(&victim);
  w.step();
  EXPECT_TRUE(killer.sawAfterMark);
  // The flush at the end of the same step empties handles to the object and to its components
  // alike.
  EXPECT_FALSE(handle);
  EXPECT_FALSE(spriteRef);
  EXPECT_EQ(w.find("victim"), nullptr);
  // The slot is reused by the next object; the old handle must stay none.
  auto& next = w.createObject("next");
  EXPECT_EQ(next.index(), handle.get() ? 999u : next.index());
  EXPECT_FALSE(handle);
  EXPECT_FALSE(ObjectRef());
}

TEST(Handles, DestroyingAParentTakesItsChildren) {
  World w;
  auto& parent = w.createObject("parent");
  auto& child = w.createObject("child", &parent, {1, 0});
  ObjectRef c(&child);
  w.destroy(parent);
  w.step();
  EXPECT_FALSE(c);
}

TEST(Handles, DelayedDestroyIsDueInGameTime) {
  World w;
  auto& o = w.createObject("o");
  ObjectRef r(&o);
  // Due after five steps of 0.02 s. The hundred paused frames add no game time, so after four more
  // steps (0.08 s) the object is still there, and the fifth takes it.
  w.destroy(o, 0.1f);
  w.setTimeScale(0);
  for (int i = 0; i < 100; ++i) w.advance(0.02);
  EXPECT_TRUE(r) << "a pause freezes a delayed destroy";
  w.setTimeScale(1);
  for (int i = 0; i < 4; ++i) w.step();
  EXPECT_TRUE(r);
  w.step();
  EXPECT_FALSE(r);
}

TEST(Transform, WorldPositionFollowsParentsAndMirroring) {
  World w;
  auto& parent = w.createObject("parent", nullptr, {10, 5});
  parent.setLocalScale({2, 2});
  auto& child = w.createObject("child", &parent, {1, 0});
  // The parent's scale applies to the child's offset: 10 + 2 x 1 = 12.
  EXPECT_EQ(child.position(), engine::Vec2(12, 5));
  child.setPosition({14, 5});
  // Setting a world position is turned back into a local one: (14 - 10) / 2 = 2.
  EXPECT_EQ(child.localPosition(), engine::Vec2(2, 0));
  parent.setLocalScale({-1, 1});
  // The local offset of 2 stays and is mirrored about the parent: 10 - 1 x 2 = 8.
  EXPECT_FLOAT_EQ(child.position().x, 8);
  EXPECT_EQ(parent.findChild("child"), &child);
  EXPECT_TRUE(child.isChildOf(parent));
}

TEST(Find, ByNameAndTagSeeOnlyActiveObjects) {
  World w;
  auto& a = w.createObject("a");
  a.setTag("Enemy");
  auto& b = w.createObject("b");
  b.setTag("Enemy");
  auto& hidden = w.createObject("hidden");
  hidden.setTag("Enemy");
  hidden.setActive(false);
  EXPECT_EQ(w.find("a"), &a);
  EXPECT_EQ(w.find("hidden"), nullptr);
  EXPECT_EQ(w.findAllWithTag("Enemy"), (std::vector<GameObject*>{&a, &b}));
  EXPECT_EQ(w.findWithTag("Enemy"), &a);
}

TEST(Scenes, KeptObjectsSurviveAndOthersGo) {
  World w;
  w.registerScene("One", [](World& world) {
    world.createObject("local");
    world.keepAcrossScenes(world.createObject("kept"));
  });
  w.registerScene("Two", [](World& world) { world.createObject("other"); });
  w.openScene("One");
  ObjectRef local(w.find("local"));
  // Opening a scene directly clears the old one before it returns; no step is needed for the
  // handle to go empty.
  w.openScene("Two");
  EXPECT_FALSE(local);
  EXPECT_NE(w.find("kept"), nullptr);
  EXPECT_NE(w.find("other"), nullptr);
  EXPECT_THROW(w.openScene("Nowhere"), std::invalid_argument);
}

TEST(Scenes, AButtonThatChangesTheSceneFinishesItsClickFirst) {
  World w;
  w.registerScene("Two", [](World& world) { world.createObject("other"); });
  GameObject& board = w.createObject("board");
  auto& button = board.addComponent<engine::Button>();
  ObjectRef self(&board);
  bool sawItself = false;
  // Asks for the change from inside the click. Clearing the scene at once would destroy the button
  // while its list of listeners is still being run.
  button.addListener([&w] { w.loadScene("Two"); });
  // A later handler of the same click still finds its object alive.
  button.addListener([&] { sawItself = static_cast<bool>(self) && !self->isDestroyed(); });
  EXPECT_TRUE(w.press(button));
  EXPECT_TRUE(sawItself);
  EXPECT_EQ(w.sceneName(), "Two") << "the scene opens once the click is over";
  EXPECT_FALSE(self);
  EXPECT_NE(w.find("other"), nullptr);
}

TEST(Layers, NamedTableRejectsUnknownNames) {
  EXPECT_EQ(engine::layers::name(engine::layers::index("Monster")), "Monster");
  // A misspelt layer must fail loudly instead of passing for some other layer.
  EXPECT_THROW(engine::layers::index("Monstr"), std::invalid_argument);
}

}  // namespace

namespace {

// Drops a body at a random height now and then; the gate writes down who crossed when.
class Dropper : public engine::Component {
 public:
  Journal* journal = nullptr;
  // Game time after which the next body may drop. Starting at 0 lets the very first step, at 0.02,
  // drop one.
  float next = 0;
  int made = 0;
  void fixedUpdate() override {
    if (now() <= next) return;
    // The draws come in a fixed order: the wait, the height, then the speed. Changing that order
    // changes the whole run for a given seed.
    next = now() + random().range(0.1f, 0.5f);
    auto& o = world().createObject("b" + std::to_string(made++), nullptr, {3, random().range(-1.0f, 1.0f)});
    o.addComponent<engine::CircleCollider>(0.1f);
    // Heads for the gate at x = 0. From x = 3, at 1 to 4 units a second, it covers the distance in
    // 0.75 to 3 s, so many bodies arrive within the 6 s run.
    o.addComponent<engine::RigidBody>().velocity = {-random().range(1.0f, 4.0f), 0};
  }
};

std::vector<std::string> runDrops(std::uint64_t seed) {
  Journal j;
  World w(seed);
  auto& gate = w.createObject("gate");
  gate.addComponent<engine::BoxCollider>(engine::Vec2{0.2f, 1.0f}, true);
  gate.addComponent<Probe>(j, "gate");
  w.createObject("dropper").addComponent<Dropper>().journal = &j;
  for (int i = 0; i < 300; ++i) {
    w.step();
    // Blanks the gate's own step lines, which come every step whatever the seed. The emptied
    // strings stay in place and are skipped below.
    for (auto& l : j.lines)
      if (l.rfind("gate.fixed", 0) == 0) l.clear();
  }
  std::vector<std::string> out;
  // Stays are left out too, so what is compared is mainly who entered and left, in order.
  for (auto& l : j.lines)
    if (!l.empty() && l.find("stay") == std::string::npos) out.push_back(l);
  return out;
}

TEST(Determinism, SameSeedSameEventsOtherSeedOthers) {
  const auto a = runDrops(11), b = runDrops(11), c = runDrops(12);
  // Two empty runs would also be equal, so the run must first prove that something happened.
  ASSERT_GT(a.size(), 10u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

}  // namespace
