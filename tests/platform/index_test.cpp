// The world's per-tag lists and the per-type component index must answer exactly as a scan of every
// object with dynamic_cast would, however objects come, go, change tag or switch off.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "platform/world.h"
#include "probe.h"

using engine::GameObject;
using engine::ObjectRef;
using engine::Tag;
using engine::Vec2;
using engine::World;

namespace {

const char* const kTags[] = {"Untagged", "Enemy", "FlyEnemy", "Player", "Coin"};

// What a scan of the whole world says about a tag.
std::vector<GameObject*> scanActive(const World& w, std::string_view tag) {
  std::vector<GameObject*> out;
  w.forEachObject([&](GameObject& o) {
    if (o.tag() == tag && o.activeInHierarchy()) out.push_back(&o);
  });
  return out;
}

int scanCount(const World& w, std::string_view tag, bool includeInactive) {
  int n = 0;
  w.forEachObject([&](GameObject& o) { n += o.tag() == tag && (includeInactive || o.activeInHierarchy()); });
  return n;
}

// Retags, deactivates, destroys and parents objects at random from inside a fixed step, the way
// monsters change tag while they live.
class Churn : public engine::Component {
 public:
  std::vector<ObjectRef>* pool = nullptr;
  void fixedUpdate() override {
    engine::Random& r = random();
    for (int k = 0; k < 6; ++k) {
      GameObject* o = (*pool)[static_cast<std::size_t>(r.range(0, static_cast<int>(pool->size())))].get();
      switch (r.range(0, 6)) {
        case 0:
        case 1: {
          GameObject& made = world().createObject("made");
          made.setTag(kTags[r.range(0, 5)]);
          if (o && r.range(0, 2) == 0) made.setParent(o);
          pool->push_back(made.ref());
          break;
        }
        case 2:
          if (o) o->setTag(kTags[r.range(0, 5)]);
          break;
        case 3:
          if (o) o->setActive(!o->activeSelf());
          break;
        case 4:
          if (o) world().destroy(*o, r.range(0, 2) == 0 ? 0.0f : 0.05f);
          break;
        default:
          if (o) o->setTag(Tag(kTags[r.range(0, 5)]));
          break;
      }
    }
    // Inside the step, before the flush: marked objects are found but not counted or visited.
    for (const char* t : kTags) {
      std::vector<GameObject*> visited, scanned;
      world().forEachWithTag(Tag(t), [&](GameObject& o) { visited.push_back(&o); });
      world().forEachObject([&](GameObject& o) {
        if (o.tag() == t) scanned.push_back(&o);
      });
      ASSERT_EQ(visited, scanned) << t;
      ASSERT_EQ(world().findAllWithTag(t), scanActiveMarkedToo(t)) << t;
      ASSERT_EQ(world().countWithTag(Tag(t)), scanCount(world(), t, false)) << t;
    }
  }

 private:
  std::vector<GameObject*> scanActiveMarkedToo(std::string_view tag) const {
    // forEachObject skips marked objects; the find functions keep them until the flush.
    std::vector<GameObject*> out;
    for (GameObject* o : allObjects())
      if (o->tag() == tag && o->activeInHierarchy()) out.push_back(o);
    return out;
  }
  std::vector<GameObject*> allObjects() const {
    std::vector<GameObject*> out{&gameObject()};
    for (const ObjectRef& r : *pool)
      if (GameObject* o = r.get()) out.push_back(o);
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->serial() < b->serial(); });
    return out;
  }
};

TEST(TagLists, FollowCreationRetaggingDeactivationAndDestructionLikeAScan) {
  World w(7);
  std::vector<ObjectRef> pool;
  for (int i = 0; i < 24; ++i) {
    GameObject& o = w.createObject("start");
    o.setTag(kTags[i % 5]);
    pool.push_back(o.ref());
  }
  // Churn keeps every object it makes in the pool, so the pool and the churner cover the world.
  GameObject& churner = w.createObject("churner");
  churner.addComponent<Churn>().pool = &pool;
  for (int step = 0; step < 300; ++step) {
    w.step();
    ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "step " << step;
    for (const char* t : kTags) {
      ASSERT_EQ(w.findAllWithTag(t), scanActive(w, t)) << t << " after step " << step;
      ASSERT_EQ(w.countWithTag(Tag(t)), scanCount(w, t, false)) << t;
      ASSERT_EQ(w.countWithTag(Tag(t), true), scanCount(w, t, true)) << t;
      const auto all = scanActive(w, t);
      ASSERT_EQ(w.findWithTag(t), all.empty() ? nullptr : all.front()) << t;
    }
  }
}

TEST(TagLists, ARetaggedOlderObjectKeepsItsPlaceInCreationOrder) {
  World w;
  auto& first = w.createObject("first");
  auto& second = w.createObject("second");
  second.setTag("Enemy");
  auto& child = w.createObject("child", &first);
  child.setTag("Enemy");
  first.setTag("Enemy");
  EXPECT_EQ(w.findAllWithTag("Enemy"), (std::vector<GameObject*>{&first, &second, &child}));
  first.setActive(false);  // takes its child with it
  EXPECT_EQ(w.findAllWithTag("Enemy"), (std::vector<GameObject*>{&second}));
  EXPECT_EQ(w.countWithTag(Tag("Enemy")), 1);
  EXPECT_EQ(w.countWithTag(Tag("Enemy"), true), 3);
  second.setTag("Untagged");
  EXPECT_EQ(w.findWithTag("Enemy"), nullptr);
  EXPECT_EQ(w.findWithTag("NeverUsedByAnything"), nullptr);
  EXPECT_FALSE(Tag::find("NeverUsedByAnything")) << "looking a tag up must not intern it";
  EXPECT_EQ(Tag("Enemy"), first.tagId());
  EXPECT_EQ(Tag("Enemy").name(), "Enemy");
  EXPECT_EQ(w.createObject("fresh").tag(), "Untagged");
}

TEST(TagLists, AnObjectRemovedAtTheFlushLeavesItsList) {
  World w;
  auto& a = w.createObject("a");
  a.setTag("Coin");
  auto& b = w.createObject("b");
  b.setTag("Coin");
  w.destroy(a);
  EXPECT_EQ(w.countWithTag(Tag("Coin")), 1) << "a marked object no longer counts";
  w.step();
  EXPECT_EQ(w.findAllWithTag("Coin"), (std::vector<GameObject*>{&b}));
  // Its slot is reused: the newcomer starts untagged and must not inherit a place in "Coin".
  auto& c = w.createObject("c");
  EXPECT_EQ(w.findAllWithTag("Coin"), (std::vector<GameObject*>{&b}));
  c.setTag("Coin");
  EXPECT_EQ(w.findAllWithTag("Coin"), (std::vector<GameObject*>{&b, &c}));
}

// A small family of component types: a base, two kinds below it, and a marker beside Component.
class Marker {
 protected:
  Marker() = default;
  ~Marker() = default;
};
struct Shape : engine::Component {
  int sides = 0;
};
struct Square : Shape {
  Square() { sides = 4; }
};
struct Triangle : Shape, Marker {
  Triangle() { sides = 3; }
};
struct Plain : engine::Component {};

TEST(ComponentIndex, FindsBasesAndMarkersLikeADynamicCast) {
  World w;
  auto& plain = w.createObject("plain");
  plain.addComponent<Plain>();
  // Asked first of a kind that is not one, then of kinds that are: no answer may leak across kinds.
  EXPECT_EQ(plain.getComponent<Shape>(), nullptr);
  EXPECT_EQ(plain.getComponent<Marker>(), nullptr);

  auto& o = w.createObject("o");
  auto& p = o.addComponent<Plain>();
  auto& sq = o.addComponent<Square>();
  auto& tr = o.addComponent<Triangle>();
  EXPECT_EQ(o.getComponent<Shape>(), &sq) << "the first in order that is a Shape";
  EXPECT_EQ(o.getComponent<Triangle>(), &tr);
  EXPECT_EQ(o.getComponent<Marker>(), static_cast<Marker*>(&tr));
  EXPECT_EQ(o.getComponent<engine::Component>(), &p);
  EXPECT_EQ(o.getComponents<Shape>(), (std::vector<Shape*>{&sq, &tr}));
  EXPECT_EQ(o.getComponent<engine::Collider>(), nullptr);
  EXPECT_NE(sq.kind(), tr.kind());
  EXPECT_EQ(sq.kind(), w.createObject("other").addComponent<Square>().kind());
  // Handles of one component seen as another.
  engine::Ref<engine::Component> asBase(&tr);
  EXPECT_EQ(asBase.as<Shape>().get(), static_cast<Shape*>(&tr));
  EXPECT_EQ(engine::Ref<engine::Component>(&p).as<Shape>().get(), nullptr);

  // A collider found through its base, and the physics takes it as one.
  auto& box = o.addComponent<engine::BoxCollider>(Vec2{1, 1}, true);
  EXPECT_EQ(o.getComponent<engine::Collider>(), &box);
  EXPECT_NE(box.id(), 0u);
}

TEST(ComponentIndex, DisabledInactiveAndDestroyedOwners) {
  World w;
  auto& root = w.createObject("root");
  auto& mid = w.createObject("mid", &root);
  auto& leaf = w.createObject("leaf", &mid);
  auto& deep = leaf.addComponent<Square>();
  auto& top = mid.addComponent<Triangle>();
  top.setEnabled(false);
  // Lookups do not care whether a component is enabled.
  EXPECT_EQ(mid.getComponent<Shape>(), &top);
  EXPECT_EQ(root.getComponentInChildren<Shape>(), &top);
  mid.setActive(false);
  EXPECT_EQ(root.getComponentInChildren<Shape>(), nullptr) << "an inactive branch is skipped";
  EXPECT_EQ(root.getComponentInChildren<Shape>(true), &top);
  EXPECT_EQ(root.getComponentsInChildren<Shape>(true), (std::vector<Shape*>{&top, &deep}));
  EXPECT_EQ(leaf.getComponent<Shape>(), &deep) << "on the object itself, active or not";
  engine::Ref<Square> handle(&deep);
  w.destroy(mid);
  EXPECT_EQ(handle.get(), &deep) << "marked: still there until the flush";
  w.step();
  EXPECT_FALSE(handle);
  EXPECT_EQ(root.getComponentInChildren<Shape>(true), nullptr);
}

// Takes enters only; its neighbour on the same object takes every report.
struct EnterOnly : engine::Component {
  Journal* journal = nullptr;
  void onTriggerEnter(engine::Collider& other) override {
    journal->add("enter " + other.gameObject().name());
  }
};

TEST(Reports, StaysReachOnlyTheComponentsThatTakeThemDisabledOnesIncluded) {
  Journal j, listener;
  World w;
  auto& gate = w.createObject("gate", nullptr, {1, 0});
  gate.addComponent<engine::BoxCollider>(Vec2{1, 1}, true);
  gate.addComponent<EnterOnly>().journal = &j;
  auto& walker = w.createObject("walker");
  walker.addComponent<engine::BoxCollider>(Vec2{0.5f, 0.5f});
  walker.addComponent<engine::RigidBody>().velocity = {5, 0};
  walker.addComponent<EnterOnly>().journal = &j;
  walker.addComponent<Probe>(listener, "walker").setEnabled(false);
  for (int i = 0; i < 10; ++i) w.step();
  // The walker stops inside the gate: the pair goes on overlapping with neither side moving.
  walker.getComponent<engine::RigidBody>()->velocity = {};
  for (int i = 0; i < 10; ++i) w.step();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"enter walker", "enter gate"}))
      << "receiver creation order: the gate was made first";
  EXPECT_EQ(listener.count("walker.enter gate"), 1);
  EXPECT_GE(listener.count("walker.stay gate"), 15)
      << "a stay every step after the enter, standing still too";
  EXPECT_EQ(listener.count("walker.exit gate"), 0);
}

// The stays are kept from one step to the next: a component joining an object of a touching pair
// hears them from its first step on when it takes them, and changes nothing for the others when it
// does not.
TEST(Reports, AComponentJoiningATouchingPairHearsItsStaysFromItsFirstStep) {
  Journal j, listener;
  World w;
  auto& gate = w.createObject("gate");
  gate.addComponent<engine::BoxCollider>(Vec2{1, 1}, true);
  gate.addComponent<Probe>(listener, "gate");
  auto& sitter = w.createObject("sitter");
  sitter.addComponent<engine::BoxCollider>(Vec2{0.5f, 0.5f});
  sitter.addComponent<engine::RigidBody>();
  for (int i = 0; i < 3; ++i) w.step();
  ASSERT_EQ(listener.count("gate.enter sitter"), 1);
  ASSERT_EQ(listener.count("gate.stay sitter"), 2);
  sitter.addComponent<EnterOnly>().journal = &j;  // takes no stays
  w.step();
  EXPECT_EQ(listener.count("gate.stay sitter"), 3) << "the gate's stays go on";
  sitter.addComponent<Probe>(listener, "sitter");
  w.step();
  w.step();
  EXPECT_EQ(listener.count("sitter.stay gate"), 2) << "one each step since it joined";
  EXPECT_EQ(listener.count("sitter.enter gate"), 0) << "it joined after the pair met";
  EXPECT_EQ(listener.count("gate.stay sitter"), 5);
  EXPECT_TRUE(j.lines.empty()) << "no enter for a pair that met before";
}

}  // namespace

namespace {

// Moves whatever it stops touching: a partner on its way out is moved as it goes.
struct PushAway : engine::Component {
  int exits = 0;
  void onTriggerExit(engine::Collider& other) override {
    ++exits;
    other.gameObject().translate({5, 0});
  }
};

TEST(Reports, APartnerMovedByTheExitOfItsOwnRemovalIsForgottenByThePhysics) {
  World w;
  auto& gate = w.createObject("gate");
  gate.addComponent<engine::BoxCollider>(Vec2{1, 1}, true);
  auto& push = gate.addComponent<PushAway>();
  auto& doomed = w.createObject("doomed");
  doomed.addComponent<engine::BoxCollider>(Vec2{0.5f, 0.5f});
  doomed.addComponent<engine::RigidBody>();
  w.step();
  w.destroy(doomed);
  w.step();  // the flush sends the gate its exit, whose handler moves the object being removed
  EXPECT_EQ(push.exits, 1);
  // The next syncs must not reach the removed object (the sanitizer build catches a stale one).
  auto& next = w.createObject("next");
  next.addComponent<engine::BoxCollider>(Vec2{1, 1});
  next.addComponent<engine::RigidBody>();
  for (int i = 0; i < 3; ++i) w.step();
  EXPECT_EQ(push.exits, 1);
}

// Parameters set by interned id and by name are one and the same: a random mix of both must leave
// the animator as a plain list of names in first-set order would be.
TEST(AnimatorParameters, ByIdAndByNameAnswerLikeAListOfNames) {
  World w(3);
  auto& anim = w.createObject("walker").addComponent<engine::Animator>();
  const std::vector<std::string> names = {"hit", "drop", "hide", "tall", "dead"};
  std::vector<std::pair<std::string, bool>> expected;
  engine::Random random(11);
  for (int i = 0; i < 400; ++i) {
    const std::string& name = names[static_cast<std::size_t>(random.range(0, 5))];
    const bool value = random.range(0, 2) == 1;
    if (random.range(0, 2) == 0) {
      anim.setBool(engine::AnimParam(name), value);
    } else {
      anim.setBool(name, value);
    }
    auto it = std::find_if(expected.begin(), expected.end(), [&](const auto& p) { return p.first == name; });
    if (it == expected.end()) {
      expected.emplace_back(name, value);
    } else {
      it->second = value;
    }
    ASSERT_EQ(anim.parameters(), expected) << "after setting " << name;
    for (const auto& [n, v] : expected) {
      ASSERT_EQ(anim.getBool(n), v) << n;
      ASSERT_EQ(anim.getBool(engine::AnimParam(n)), v) << n;
    }
  }
}

TEST(AnimatorParameters, AnUnknownNameReadsFalseAndIsNotInterned) {
  World w(3);
  auto& anim = w.createObject("walker").addComponent<engine::Animator>();
  anim.setBool(engine::AnimParam("hit"), true);
  EXPECT_FALSE(anim.getBool("a-parameter-nobody-sets"));
  EXPECT_FALSE(engine::AnimParam::find("a-parameter-nobody-sets").has_value());
  // Another animator's parameter of the same name is a separate value.
  auto& other = w.createObject("other").addComponent<engine::Animator>();
  EXPECT_FALSE(other.getBool(engine::AnimParam("hit")));
  EXPECT_EQ(engine::AnimParam("hit"), *engine::AnimParam::find("hit"));
  EXPECT_EQ(engine::AnimParam("hit").name(), "hit");
}

}  // namespace
