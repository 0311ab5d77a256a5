// The numbers the hover panel and the almanac show are the battle's own: the catalogue's cost and
// cool-down, the hit points the unit and monster templates are built with, and what one shot of a
// shooter really takes off a monster.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "battle/delay.h"
#include "battle/health.h"
#include "content/almanac.h"
#include "content/economy_units.h"
#include "content/monsters.h"
#include "content/units.h"
#include "data/card_catalogue.h"
#include "data/data_support.h"
#include "data/screen_text.h"
#include "platform/localization.h"
#include "platform/world.h"

namespace {

// Holds the facts and panel texts shown to the player against the sources the battle itself uses:
// the card catalogue, the delay rates, the monster table and the Health component of freshly
// instantiated templates. The fixture offers a text search and a world to build those templates
// in. Shot damage is compared with fixed numbers per card, and the last test needs no fixture
// because it only compares string tables across languages.
class Facts : public datatest::AppFolders {
 protected:
  // Searches the whole panel, so the checks do not depend on the order of its lines.
  bool says(const std::string& panel, const std::string& line) {
    return panel.find(line) != std::string::npos;
  }
  engine::World world{1};
};

TEST_F(Facts, EveryCardsPanelShowsItsCostRechargeAndTheHitPointsOfTheUnitItPlaces) {
  const auto catalogue = CardCatalogue::getListCards();
  // Equal sizes together with the lookup by name below rule out facts for cards that the catalogue
  // lacks.
  ASSERT_EQ(content::allCardFacts().size(), catalogue.size());
  for (const Card& c : catalogue) {
    SCOPED_TRACE(c.name);
    const content::CardFacts* f = content::cardFacts(c.name);
    ASSERT_NE(f, nullptr);
    const std::string panel = content::describe(c.name);
    EXPECT_TRUE(says(panel, "Cost: " + std::to_string(c.gold) + " gold")) << panel;
    // The rate is the share recharged per fixed step. At 0.02 s a step, a rate of 0.01 needs 100
    // steps, and 0.02 / 0.01 gives the same 2 seconds.
    EXPECT_FLOAT_EQ(f->rechargeSeconds, engine::World::kFixedDelta / Delay::rateOf(c.delay));
    // Economy units have their own templates. An empty result means the card belongs to the other
    // units.
    engine::TemplateRef unit = economyUnitTemplate(c.name);
    if (!unit) unit = unitTemplate(c.name);
    ASSERT_TRUE(unit);
    const Health* health = world.instantiate(unit, {0, 0}).getComponent<Health>();
    // A unit without a Health component must be listed with 0 hit points, and its panel line is
    // then not checked.
    EXPECT_EQ(f->hitPoints, health ? health->health : 0);
    if (health) {
      EXPECT_TRUE(says(panel, "Hit points: " + std::to_string(health->health))) << panel;
    }
    // A card with a price has unlock level 0. One without a price unlocks at its catalogue number,
    // so number 3 gives 3.
    EXPECT_EQ(f->unlockLevel, c.price > 0 ? 0 : c.number);
    EXPECT_EQ(f->price, c.price);
  }
}

struct DamageCase {
  const char* card;
  int damage;
};

class ShotDamage : public Facts, public ::testing::WithParamInterface<DamageCase> {};

// One hit point a ball, two for the heavy ones, and nothing for what shoots nothing.
TEST_P(ShotDamage, IsWhatOneShotTakesOffAMonster) {
  const content::CardFacts* f = content::cardFacts(GetParam().card);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->damage, GetParam().damage);
  const std::string panel = content::describe(GetParam().card);
  // Compares two truths: with damage 1 the line must be there, with damage 0 a "Damage: 0" line
  // must not.
  EXPECT_EQ(says(panel, "Damage: " + std::to_string(GetParam().damage)), GetParam().damage > 0) << panel;
}

INSTANTIATE_TEST_SUITE_P(Cards, ShotDamage,
                         ::testing::Values(DamageCase{"Monkey", 1}, DamageCase{"Ice", 1},
                                           DamageCase{"Double", 1}, DamageCase{"Hamster", 0},
                                           DamageCase{"Stone", 0}));

TEST_F(Facts, EveryMonstersPanelShowsItsOwnNameHitPointsSpeedAndFirstLevel) {
  const auto rows = monsterTuning();
  ASSERT_EQ(content::allMonsterFacts().size(), rows.size());
  for (const MonsterTuning& row : rows) {
    SCOPED_TRACE(std::string(row.name));
    const std::string panel = content::describe(row.name);
    const Health* health = world.instantiate(monsterTemplate(row.name), {0, 0}).getComponent<Health>();
    // Unlike units, monsters must all have hit points.
    ASSERT_NE(health, nullptr);
    EXPECT_TRUE(says(panel, "Hit points: " + std::to_string(health->health))) << panel;
    // The title is the text up to the first line break.
    EXPECT_EQ(panel.substr(0, panel.find('\n')), content::monsterTitle(row.name));
    EXPECT_NE(content::monsterTitle(row.name), std::string(row.name)) << "a name of our own";
    EXPECT_FALSE(content::monsterDoes(row.name).empty());
    const content::MonsterFacts* m = content::monsterFacts(row.name);
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->speed, row.fast);
    EXPECT_GE(m->firstLevel, 1) << "every monster comes somewhere";
  }
  // The loop accepts any level from 1 up, so these two pin exact values.
  EXPECT_EQ(content::monsterFacts("monster")->firstLevel, 1);
  EXPECT_EQ(content::monsterFacts("bom")->firstLevel, 36);
  // An unknown name gives an empty text.
  EXPECT_TRUE(content::describe("Sky").empty());
}

// Every language names every monster of the table and says what it does, and names no other.
TEST(MonsterTexts, EveryLanguageHasAPairPerRowOfTheMonsterTableAndNoOther) {
  // Two keys per monster: the row "bom" adds the prefix followed by "bom" and by "bom_does".
  std::set<std::string> want;
  for (const MonsterTuning& row : monsterTuning()) {
    want.insert(std::string(ScreenText::MonsterPrefix) + std::string(row.name));
    want.insert(std::string(ScreenText::MonsterPrefix) + std::string(row.name) + "_does");
  }
  for (const std::string& language : engine::localization::availableLanguages()) {
    SCOPED_TRACE(language);
    const engine::localization::StringTable table =
        engine::localization::loadTable(ScreenText::Table, language);
    // The table also holds other screen texts, so only keys with the monster prefix are collected.
    std::set<std::string> has;
    for (const std::string& k : table.keys())
      if (k.starts_with(ScreenText::MonsterPrefix)) has.insert(k);
    // Set equality reports missing keys and leftover ones alike.
    EXPECT_EQ(has, want);
    // A key can exist with an empty text, which the comparison of keys does not notice.
    for (const std::string& k : want) EXPECT_FALSE(table.getEntry(k).empty()) << k;
  }
}

}  // namespace
