#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/world.h"
#include "probe.h"

namespace {

using engine::Vec2;

// Asks for its own removal on the first contact it hears, the way a used-up shot does.
class SelfRemover : public Probe {
 public:
  using Probe::Probe;
  void onTriggerEnter(engine::Collider& other) override {
    Probe::onTriggerEnter(other);
    world().destroy(gameObject());
  }
};

// A removal asked for while the reports of a step are delivered takes effect at the end of the
// step: the rest of that step's reports still reach the object, as every other query still sees it.
TEST(DyingReceiver, HearsTheRestOfTheStepsReportsAfterAskingForItsRemoval) {
  Journal j;
  engine::World w;
  for (const char* name : {"a", "b"}) {
    auto& gate = w.createObject(name, nullptr, {1, 0});
    gate.addComponent<engine::BoxCollider>(Vec2{1, 1}, true);
    gate.addComponent<Probe>(j, name);
  }
  auto& shot = w.createObject("shot", nullptr, {0, 0});
  shot.addComponent<engine::CircleCollider>(0.2f, true);
  shot.addComponent<engine::RigidBody>().velocity = {10, 0};
  shot.addComponent<SelfRemover>(j, "shot");
  engine::ObjectRef ref(&shot);
  for (int i = 0; i < 10 && ref; ++i) w.step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(j.count("shot.enter a"), 1);
  EXPECT_EQ(j.count("shot.enter b"), 1) << "the second contact of the same step is still reported";
  EXPECT_EQ(j.count("a.enter shot"), 1);
  EXPECT_EQ(j.count("b.enter shot"), 1);
}

// Removes another object when a partner leaves, and looks at the world from inside that report.
class RemoverOnExit : public engine::Component {
 public:
  std::vector<std::string> seen;
  void onTriggerExit(engine::Collider& other) override {
    world().destroy(*world().find("victim"));
    for (const char* name : {"victim", "shot", "bystander"})
      seen.push_back(std::string(name) + (world().find(name) ? " found" : " missing"));
    seen.push_back("exit " + other.gameObject().name());
  }
};

// The flush removes objects in rounds: those marked when it began, then those marked by the exits
// that round sent. Until its own round an object is still found, and the creation order of
// everything else is kept.
TEST(DyingReceiver, AnObjectMarkedDuringTheFlushIsFoundUntilItsOwnRound) {
  engine::World w;
  auto& gate = w.createObject("gate", nullptr, {0, 0});
  gate.addComponent<engine::BoxCollider>(Vec2{1, 1}, true);
  auto& remover = gate.addComponent<RemoverOnExit>();
  w.createObject("before");
  auto& shot = w.createObject("shot", nullptr, {0, 0});
  shot.addComponent<engine::CircleCollider>(0.2f, true);
  shot.addComponent<engine::RigidBody>();
  w.createObject("victim");
  w.createObject("bystander");
  w.step();
  w.destroy(shot);
  w.step();
  const std::vector<std::string> expected = {"victim found", "shot found", "bystander found", "exit shot"};
  EXPECT_EQ(remover.seen, expected);
  EXPECT_EQ(w.find("victim"), nullptr);
  EXPECT_EQ(w.find("shot"), nullptr);
  std::vector<std::string> order;
  w.forEachObject([&](engine::GameObject& o) { order.push_back(o.name()); });
  EXPECT_EQ(order, (std::vector<std::string>{"gate", "before", "bystander"}));
}

}  // namespace
