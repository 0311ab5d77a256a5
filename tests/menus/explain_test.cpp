// The ways a player finds back and finds out: the pause board's Restart and Levels, the preview's
// LastDeck, and the almanac with every card and monster.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/almanac.h"
#include "content/menu_scenes.h"
#include "content/monsters.h"
#include "data/card_catalogue.h"
#include "data/content.h"
#include "menus/cards.h"
#include "menus/menus_support.h"
#include "platform/settings.h"

namespace {

using content::names::deckSlot;
using menustest::Leaving;
using menustest::Progress;

class Explain : public menustest::MenuTest {
 protected:
  // Reads the deck back from the screen, slot 0 to slot 7. A slot that is not shown is skipped, so
  // the result holds the cards in slot order but does not tell which slots were empty.
  std::vector<std::string> deck() {
    std::vector<std::string> out;
    for (int k = 0; k < 8; ++k)
      if (shown(deckSlot(k))) out.push_back(find(deckSlot(k)).getComponent<ChooseCard>()->card->name);
    return out;
  }
  // Presses the cards in the order given, which becomes their order in the deck. A failed ASSERT
  // returns from this helper only, so the calling test still runs on with a shorter deck.
  void choose(const std::vector<std::string>& names) {
    for (const auto& n : names) ASSERT_TRUE(press(n)) << n;
  }
};

struct RestartCase {
  int level;
  const char* scene;
};

// The parameter comes in through WithParamInterface because the menu fixture already brings the
// test base class; TestWithParam would add a second one.
class PauseBoard : public Explain, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(PauseBoard, RestartFightsTheSameLevelWithTheSameDeckWithoutAnAdvert) {
  progress({.level = GetParam().level, .card = 9, .currentLevel = GetParam().level, .slot = 1});
  open("Preview");
  const std::vector<std::string> seven{"Frog", "Monkey", "Shrew", "Ice", "Snake", "Double", "Stone"};
  choose(seven);
  ASSERT_TRUE(press("Play"));
  // Read before the battle scene opens, so the comparison at the end covers both the battle's
  // opening and the Restart press.
  const std::vector<std::string> rows = deckRows();
  open(GetParam().scene);
  ASSERT_TRUE(press("Pause"));
  ASSERT_TRUE(shown("Restart"));
  ASSERT_TRUE(press("Restart"));
  EXPECT_EQ(leftFor(), (Leaving{GetParam().scene, "Save"}))
      << "straight to the battle, not the board's advert";
  EXPECT_EQ(deckRows(), rows);
  EXPECT_EQ(player().currentLevel, GetParam().level);
}

// One level for each of three battle scenes, so that a Restart leading to a fixed scene would fail
// in two of them.
INSTANTIATE_TEST_SUITE_P(Scenes, PauseBoard,
                         ::testing::Values(RestartCase{9, "Ground"}, RestartCase{20, "River"},
                                           RestartCase{35, "Sea"}));

TEST_F(Explain, ThePauseBoardLeadsToTheLevelsTheSettingsAndTheAlmanacAndBack) {
  progress({.level = 4, .card = 4, .currentLevel = 4});
  open("Ground");
  EXPECT_FALSE(shown("Levels")) << "the board waits hidden";
  ASSERT_TRUE(press("Pause"));
  ASSERT_TRUE(press("Levels"));
  EXPECT_EQ(leftFor(), (Leaving{"Level", "Save"}));

  // The settings and the almanac open over the battle, which stays open and paused under them.
  for (const char* aside : {"Almanac", "Settings"}) {
    SCOPED_TRACE(aside);
    open("Ground");
    ASSERT_TRUE(press("Pause"));
    ASSERT_TRUE(press(aside));
    EXPECT_EQ(world.sceneName(), "Ground");
    EXPECT_TRUE(shown(std::string(aside) + "Panel"));
    EXPECT_EQ(world.timeScale(), 0) << "the battle stays paused";
    ASSERT_TRUE(press("Back"));
    EXPECT_EQ(world.sceneName(), "Ground");
    EXPECT_EQ(leftFor(), std::nullopt) << "no way through the loading scene";
    // Back takes away only the panel: the pause board is there again, and the battle can be
    // resumed from it.
    EXPECT_TRUE(shown("Resume"));
  }

  // From Home they are still scenes of their own, and lead back home, as they always did.
  for (const char* aside : {"Almanac", "Settings"}) {
    SCOPED_TRACE(aside);
    open("Home");
    ASSERT_TRUE(press(aside));
    EXPECT_EQ(world.sceneName(), aside);
    ASSERT_TRUE(press("Back"));
    EXPECT_EQ(world.sceneName(), "Home");
  }
}

TEST_F(Explain, LastDeckPutsTheLastBattlesDeckBackInOnePress) {
  progress({.level = 9, .card = 9, .currentLevel = 9, .slot = 1});
  open("Preview");
  EXPECT_FALSE(usable("LastDeck")) << "no battle fought yet";
  const std::vector<std::string> seven{"Frog", "Monkey", "Shrew", "Ice", "Snake", "Double", "Stone"};
  choose(seven);
  ASSERT_TRUE(press("Play"));
  // The deck is kept as card names joined by commas, in the order they were pressed.
  EXPECT_EQ(engine::settings::getString(Cards::LastDeckKey), "Frog,Monkey,Shrew,Ice,Snake,Double,Stone");

  open("Preview");
  EXPECT_TRUE(deck().empty()) << "the deck screen still opens empty";
  // Wizard is not among the seven, so a LastDeck that added to the slots instead of refilling them
  // would show it in the deck.
  choose({"Wizard"});
  ASSERT_TRUE(press("LastDeck"));
  EXPECT_EQ(deck(), seven) << "what the slots held is replaced";
  EXPECT_TRUE(usable("Play"));
  const std::vector<std::string> rows = deckRows();
  // Rows count slots from 1 while the list counts from 0: k = 0 expects "1|Frog", k = 6 expects
  // "7|Stone".
  for (std::size_t k = 0; k < seven.size(); ++k) EXPECT_EQ(rows[k], std::to_string(k + 1) + "|" + seven[k]);
  ASSERT_TRUE(press("Play"));
  EXPECT_EQ(leftFor(), (Leaving{"Ground", "Save"}));
}

TEST_F(Explain, LastDeckSkipsWhatIsNoLongerOwnedAndWhatNoLongerFits) {
  progress({.level = 9, .card = 9, .currentLevel = 9, .slot = 1});
  // A deck from a restored save with more progress, and an unbought shop card in it.
  engine::settings::setString(Cards::LastDeckKey, "Frog,Banana,Monkey,Shrew,Ice,Snake,Double,Stone,Hamster");
  open("Preview");
  ASSERT_TRUE(press("LastDeck"));
  // Of the nine names, Banana drops out because it was not bought and takes no slot with it. Frog
  // to Stone then fill the seven slots, and Hamster, the eighth card left, finds no room.
  EXPECT_EQ(deck(), (std::vector<std::string>{"Frog", "Monkey", "Shrew", "Ice", "Snake", "Double", "Stone"}));
  // Only the progress goes back; the stored deck keeps its nine names. Hamster, left out before,
  // now gets a slot because the cards ahead of it that are not open leave theirs free.
  progress({.level = 3, .card = 3, .currentLevel = 3});
  open("Preview");
  ASSERT_TRUE(press("LastDeck"));
  EXPECT_EQ(deck(), (std::vector<std::string>{"Monkey", "Hamster"})) << "Frog and the rest open later";
  EXPECT_FALSE(usable("Play"));
}

TEST_F(Explain, TheAlmanacListsEveryCardAndEveryMonsterAndSaysWhatOpensTheLockedOnes) {
  progress({.level = 2, .card = 2, .currentLevel = 2});
  open("Almanac");
  const std::vector<std::string> names = world.pressableNames();
  const auto catalogue = CardCatalogue::getListCards();
  // Ties the list to the declared total first, since the loop below would pass on an empty list
  // without checking anything.
  ASSERT_EQ(catalogue.size(), static_cast<std::size_t>(CardCatalogue::TotalCards));
  for (const Card& c : catalogue)
    EXPECT_NE(std::find(names.begin(), names.end(), c.name), names.end()) << c.name;
  const auto& monsters = content::allMonsterFacts();
  ASSERT_EQ(monsters.size(), monsterTuning().size());
  for (const content::MonsterFacts& m : monsters)
    EXPECT_NE(std::find(names.begin(), names.end(), m.name), names.end()) << m.name;
  // Every name was found above, so the exact count also rules out a doubled or stray button.
  EXPECT_EQ(names.size(), catalogue.size() + monsters.size() + 1u) << "and Back";

  ASSERT_TRUE(press("Hamster"));
  // The button carries the card's name, "Hamster", while its texts are looked up under the
  // lower-case key "hamster".
  EXPECT_EQ(textOf("EntryTitle"), Content("hamster").title);
  EXPECT_EQ(textOf("EntryText"), Content("hamster").content);
  EXPECT_NE(textOf("EntryFacts").find("Cost: 50 gold"), std::string::npos) << textOf("EntryFacts");
  // With progress at 2, Wizard is one level short of opening. It can still be pressed, because the
  // almanac explains locked cards too.
  ASSERT_TRUE(press("Wizard"));
  EXPECT_EQ(textOf("EntryUnlock"), "opens at level 3");
  EXPECT_LT(find("Wizard").getComponent<engine::Image>()->color.r, 1) << "a locked card is dimmed";
  EXPECT_EQ(find("Hamster").getComponent<engine::Image>()->color.r, 1);
  // A shop card opens by purchase, so its unlock line gives a price where Wizard's gives a level.
  ASSERT_TRUE(press("Banana"));
  EXPECT_EQ(textOf("EntryUnlock"), "Price: 1500 coins");
  // Monsters are pressed by their internal name, but the entry shows the player's title: "horse"
  // reads "Galloper".
  ASSERT_TRUE(press("horse"));
  EXPECT_EQ(textOf("EntryTitle"), "Galloper");
  EXPECT_EQ(textOf("EntryUnlock"), "First comes in level 5");
  EXPECT_NE(textOf("EntryFacts").find("Hit points: 14"), std::string::npos) << textOf("EntryFacts");
  ASSERT_TRUE(press("Back"));
  EXPECT_EQ(world.sceneName(), "Home");
}

}  // namespace
