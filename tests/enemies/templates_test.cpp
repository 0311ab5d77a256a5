/*
 * Holds the monster templates against the tuning table they are made from. The parameterized test
 * spawns the template of a row in lane 1 of the battle fixture, lets one step run and compares the
 * living object, its components and its children with that row and with the shared template set.
 * The plain tests look templates up by name and try out the coin, which belongs to state shared
 * through monsterTemplates(), so a test that replaces it has to put the placeholder back.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "battle/health.h"
#include "battle/speed.h"
#include "content/monsters.h"
#include "enemies/bom.h"
#include "enemies/catfish.h"
#include "enemies/dolphin.h"
#include "enemies/fast.h"
#include "enemies/fly.h"
#include "enemies/horse.h"
#include "enemies/monster.h"
#include "enemies/monster2.h"
#include "enemies/witch.h"
#include "platform/layers.h"
#include "support/battle_fixture.h"

// Readable parameter names in failure messages.
void PrintTo(const MonsterTuning& t, std::ostream* os) { *os << t.name; }

using battletest::BattleTest;
using engine::GameObject;
using engine::ObjectRef;

namespace {

// The `fast` of each behaviour component the monster carries (a monster carries exactly one).
template <class... B>
std::vector<float> behaviourFasts(const GameObject& m) {
  std::vector<float> found;
  (
      [&] {
        // The comma fold runs this lambda once per type in B, in the order given, and a missing
        // component yields null and adds nothing. The size of the result is therefore the number
        // of listed behaviours the monster has.
        if (const B* b = m.getComponent<B>()) found.push_back(b->fast);
      }(),
      ...);
  return found;
}

class Templates : public BattleTest, public ::testing::WithParamInterface<MonsterTuning> {};

TEST_P(Templates, CarriesItsRowOfTheTable) {
  const MonsterTuning& t = GetParam();
  const MonsterTemplates& set = monsterTemplates();
  engine::TemplateRef tpl = set.find(t.name);
  ASSERT_TRUE(tpl);
  EXPECT_EQ(tpl->name, t.name);
  ObjectRef m = spawnMonster(tpl, 1);
  step();
  EXPECT_EQ(m->tag(), t.tag);
  EXPECT_EQ(m->layer(), engine::layers::index("Monster"));
  EXPECT_EQ(m->getComponent<Health>()->health, t.health);
  EXPECT_EQ(m->getComponent<Health>()->destroyObject, set.dead);
  EXPECT_EQ(m->getComponent<Health>()->coin, set.coin);
  EXPECT_NE(m->getComponent<Speed>(), nullptr);
  EXPECT_NE(m->getComponent<engine::Animator>(), nullptr);
  EXPECT_NE(m->getComponent<engine::RigidBody>(), nullptr);
  const std::vector<float> fasts =
      behaviourFasts<Monster, Monster2, Fast, Horse, Catfish, Dolphin, Fly, Bom, Witch>(*m);
  // Has to be an ASSERT, since front() on an empty vector is undefined.
  ASSERT_EQ(fasts.size(), 1u) << "one behaviour component";
  EXPECT_FLOAT_EQ(fasts.front(), t.fast);
  // One trigger only, so that the registry lists it once and other monsters can bite it once turned.
  const auto colliders = m->getComponentsInChildren<engine::Collider>(true);
  ASSERT_EQ(colliders.size(), 1u);
  EXPECT_TRUE(colliders.front()->isTrigger);
  // The monster went into lane 1, and comparing the whole list also rules out a second entry or
  // another unit.
  EXPECT_EQ(counting().ground1, (Counting::List{m}));
  EXPECT_LT(m->getComponent<engine::RigidBody>()->velocity.x, 0) << "heads for the player's end";
  if (m->getComponent<Bom>()) {
    EXPECT_EQ(m->getComponent<Bom>()->bomExp, set.bomExp);
  }
  if (m->getComponent<Witch>()) {
    EXPECT_EQ(m->getComponent<Witch>()->spawn, set.find("monster")) << "summons plain monsters";
  }
  // The stun indicator exists and is hidden.
  GameObject* stun = m->getComponent<Speed>()->stunObject.get();
  ASSERT_NE(stun, nullptr);
  EXPECT_FALSE(stun->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Monsters, Templates,
                         ::testing::ValuesIn(monsterTuning().begin(), monsterTuning().end()),
                         [](const ::testing::TestParamInfo<MonsterTuning>& p) {
                           // GoogleTest takes only letters, digits and underscores here and wants
                           // each name once, so the names in the table must keep to that.
                           return std::string(p.param.name);
                         });

TEST(MonsterTemplates, OneTemplatePerNameAndNoOther) {
  const MonsterTemplates& set = monsterTemplates();
  // Stops the test on a difference, because the loop uses one index for both lists.
  ASSERT_EQ(set.monsters.size(), monsterTuning().size());
  for (std::size_t i = 0; i < set.monsters.size(); ++i) {
    const std::string_view name = monsterTuning()[i].name;
    ASSERT_TRUE(set.monsters[i]) << name;
    EXPECT_EQ(set.monsters[i]->name, name);
    EXPECT_EQ(monsterTemplate(name), set.monsters[i]) << name;
  }
  // An unknown name gives an empty reference, not some default monster.
  EXPECT_FALSE(monsterTemplate("dragon"));
  EXPECT_FALSE(monsterTemplate(""));
}

TEST(MonsterTemplates, TheCoinCanBeReplaced) {
  const engine::TemplateRef coin = engine::makeTemplate("gold coin", [](GameObject& o) { o.setTag("Coin"); });
  setMonsterCoin(coin);
  EXPECT_EQ(monsterTemplates().coin, coin);
  engine::World w;
  GameObject& m = w.instantiate(monsterTemplate("monster"), {0, 0});
  EXPECT_EQ(m.getComponent<Health>()->coin, coin);
  // Restores the placeholder, so that later tests in the same process don't meet the gold coin.
  setMonsterCoin(placeholderCoinTemplate());
  EXPECT_EQ(monsterTemplates().coin, placeholderCoinTemplate());
}

TEST(MonsterTemplates, PlaceholderCoinIsATaggedTrigger) {
  engine::World w;
  GameObject& c = w.instantiate(placeholderCoinTemplate(), {1, 1});
  EXPECT_EQ(c.tag(), "Coin");
  ASSERT_NE(c.getComponent<engine::Sprite>(), nullptr);
  EXPECT_EQ(c.getComponent<engine::Sprite>()->picture, "coin");
  ASSERT_NE(c.getComponent<engine::Collider>(), nullptr);
  EXPECT_TRUE(c.getComponent<engine::Collider>()->isTrigger);
}

}  // namespace
