#pragma once
// Shared pieces of the economy tests: the battlefield with the two counters the pickups fly to, laid
// out as in the battle scene ("Board" -> "GoldCounter" (Gold) -> first child "Point"; "Coin"), a
// recorder of what producers drop, and the statistic counters at zero.
//
//   struct MyTest : econtest::EconomyTest {};
//   TEST_F(MyTest, X) {
//     engine::ObjectRef p = drop(goldTemplate(), kRestingSpot);
//     step();
//     touch(p);
//   }
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/gold.h"
#include "economy/coin.h"
#include "platform/context.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/template.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "services/play_services.h"
#include "support/battle_fixture.h"

namespace econtest {

using engine::GameObject;
using engine::ObjectRef;
using engine::TemplateRef;
using engine::Vec2;

constexpr float kStep = engine::World::kFixedDelta;
// Where the counters stand: above the field, gold on the left, coins on the right.
constexpr Vec2 kBoardAt{-1.5f, 5.7f};
constexpr Vec2 kCoinAt{11.1f, 5.7f};
constexpr float kCollectorRadius = 0.45f;
// Below the lowest height a pickup can come to rest at, and far from both counters: a pickup put
// here lies still from its first step.
constexpr Vec2 kRestingSpot{4.0f, -2.0f};

// A fresh services context (counters at zero) made before the battlefield and gone after it.
struct FreshContext {
  engine::ScopedContext context;
};

// What a producer created, recorded by probe templates as they are built.
struct DropLog {
  struct Drop {
    float t = 0;  // game time of the step that made it
    std::string kind;
    Vec2 at;
    const GameObject* parent = nullptr;  // compared only, never followed
  };
  std::vector<Drop> drops;

  // An empty template named `kind` (tagged "Coin" when asked) that notes every copy made of it. The
  // log must outlive the template's use.
  TemplateRef probe(std::string kind, bool coinTag = false) {
    return engine::makeTemplate(kind, [this, kind, coinTag](GameObject& o) {
      if (coinTag) o.setTag("Coin");
      drops.push_back({o.world().time(), kind, o.position(), o.parent()});
    });
  }

  std::vector<float> intervals() const {
    std::vector<float> out;
    for (std::size_t i = 1; i < drops.size(); ++i) out.push_back(drops[i].t - drops[i - 1].t);
    return out;
  }
};

class EconomyFixture : private FreshContext, public battletest::BattleFixture {
 public:
  explicit EconomyFixture(std::uint64_t seed = 1, std::vector<int> waterCells = {})
      : BattleFixture(seed, std::move(waterCells)) {
    GameObject& board = world.createObject("Board", nullptr, kBoardAt);
    GameObject& counter = world.createObject("GoldCounter", &board, kBoardAt, false);
    GameObject& collector = world.createObject("Point", &counter, kBoardAt, false);
    collector.setTag("Point");
    collector.setLayer("Pickup");
    collector.addComponent<engine::CircleCollider>(kCollectorRadius, true);
    Gold& g = counter.addComponent<Gold>();
    goldText = &world.createObject("GoldText").addComponent<engine::Text>();
    g.text = goldText;
    gold = &g;
    point = collector.ref();
  }

  engine::Ref<Gold> gold;
  engine::Ref<engine::Text> goldText;
  ObjectRef point;
  ObjectRef coinCounter;
  engine::Ref<engine::Text> coinText;
  engine::LogCapture logs;

  // The coin counter "Coin" with its collector; it reads the database when it is created.
  void addCoinCounter() {
    GameObject& c = world.createObject("Coin", nullptr, kCoinAt);
    c.setTag("Coin");
    c.setLayer("Pickup");
    c.addComponent<engine::CircleCollider>(kCollectorRadius, true);
    Coin& coin = c.addComponent<Coin>();
    coinText = &world.createObject("CoinText").addComponent<engine::Text>();
    coin.text = coinText;
    coinCounter = c.ref();
  }

  // A pickup from its template; it is created at the start of the next step.
  ObjectRef drop(const TemplateRef& t, Vec2 at) { return world.instantiate(t, at).ref(); }

  // The player's finger on the object's current place; true if something took the touch.
  bool touch(const ObjectRef& o) { return o && world.pointerDown(o->position()); }

  static bool animBool(const ObjectRef& o, const char* name) {
    const engine::Animator* a = o ? o->getComponent<engine::Animator>() : nullptr;
    return a && a->getBool(name);
  }

  int logCount(std::string_view line) const {
    int n = 0;
    for (const auto& l : logs.lines()) n += l == line;
    return n;
  }
};

class EconomyTest : public ::testing::Test, public EconomyFixture {};

// `t` lies in (lo, hi + one step]: a timer set to fire after [lo, hi] seconds fires at the first step
// strictly after it.
inline ::testing::AssertionResult firesWithin(float t, float lo, float hi) {
  constexpr float eps = 1e-3f;
  if (t > lo - eps && t <= hi + kStep + eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << t << " is outside (" << lo << ", " << hi << " + one step]";
}

// Names parameterized cases by their `name` field.
struct ByName {
  template <class T>
  std::string operator()(const ::testing::TestParamInfo<T>& p) const {
    return p.param.name;
  }
};

}  // namespace econtest
