#include "app/deck_rule.h"

#include <algorithm>
#include <string_view>

#include "data/card_catalogue.h"
#include "data/level_facts.h"

namespace app {

namespace {
constexpr int kFirstSlotCoins = 500;
constexpr int kSecondSlotCoins = 1000;
constexpr int kCoinsPerDrop = 10;
constexpr int kMonstersPerDrop = 7;
// Where the firefly comes among the cards wanted on the cloud levels: after the gold makers and the
// free shooters.
constexpr std::ptrdiff_t kFireflyAfter = 3;

// The rainy nights on land: no gold from the sky, and the puddles. The free frog and the mouse come
// first, the stone holds a lane while they shoot, the bucket empties the puddles near the back (a
// monster comes out of each at the final wave), and the spare gold of the later rounds goes on the
// mushroom and the bombs (the blaze, once there is one, before the wizard: it takes a whole crowd).
// The mushroom before the double: by night the monsters pile up at the stones and round the
// witches, and its spit goes through every one of a pile within its reach, for a third of the
// double's price.
std::vector<std::string_view> landNightPreference() {
  return {"Mouse",  "Frog",   "Hamster", "Stone",  "Blaze", "Mushroom", "Bucket",
          "Wizard", "Double", "Ice",     "Monkey", "Snake", "Shrew"};
}

// The river, the clouds and the sea: the monsters come down five lanes, two of them water, so the
// gold goes wide: cheap shooters for every lane, rafts under them, and the units that clear a whole
// crowd at once (the burst, the flame, the otter on the water) rather than a few dear shooters.
std::vector<std::string_view> waterPreference(const LevelFacts& facts, bool night) {
  std::vector<std::string_view> out;
  auto add = [&](std::initializer_list<std::string_view> cards) { out.insert(out.end(), cards); };
  // At night no gold falls: the mouse makes it, and the free frog and duck are awake.
  if (night) add({"Mouse", "Frog", "Duck", "Raft"});
  // From the hard cloud levels on, catfish swim under the lanes and come up behind the shooters,
  // runners drop their armour and rush, horses leap the first unit: only what stands in their way
  // stops them. The snake swallows one whole (and later another), the owl turns one to our side.
  if (facts.group == LevelGroup::Cloud && (facts.difficulty == Difficulty::Hard || facts.boss()))
    add({"Giraffe", "Dove", "Snake", "Owl"});
  if (!night) add({"Hamster", "Raft"});
  // The lobber reaches flyers and divers alike: on the sea it is the anti-air too, cheaper than the
  // giraffe, and the sea's dolphins are all the giraffe could not shoot.
  const bool sea = facts.group == LevelGroup::Sea;
  if (sea) add({"Golden"});
  if (facts.flyers && !sea) add({"Giraffe"});
  if (facts.flyers) add({"Dove"});
  // By night the frogs are the cheap shooters; the gold goes to the crowd-clearers.
  if (night) add({"Wizard", "Flame"});
  add({"Monkey", "Wizard", "Flame", "Otter", "Stone", "Ice", "Double", "Snake3", "Bear", "Shrew", "Twins",
       "Foot", "Silver", "Hamster"});
  return out;
}

// What a player reaches for first, by what the level needs.
std::vector<std::string_view> preference(int level) {
  const LevelFacts& facts = levels::nearest(level);
  const bool night = levels::isNight(level);
  if (facts.water) return waterPreference(facts, night);
  if (night) return landNightPreference();
  // A land day: the hamster makes the gold, anti-air first where flyers come.
  std::vector<std::string_view> out;
  auto add = [&](std::initializer_list<std::string_view> cards) {
    for (std::string_view card : cards) out.push_back(card);
  };
  add({"Hamster"});
  if (facts.flyers) add({"Giraffe", "Dove"});
  add({"Snake3", "Double", "Wizard", "Flame"});
  add({"Foot", "Golden", "Giraffe", "Twins", "Ice", "Stone", "Hedgehog", "Silver", "Monkey"});
  add({"Bear", "Shrew", "Snake"});
  return out;
}
}  // namespace

int monstersOfLevel(int level) {
  switch (levels::nearest(level).difficulty) {
    case Difficulty::First: return 8;
    case Difficulty::Easy: return 26;
    case Difficulty::Normal: return 38;
    case Difficulty::Hard: return 61;
    case Difficulty::Boss: return 94;
  }
  return 0;
}

int slotsByLevel(int level) {
  int monsters = 0;
  for (int l = 1; l < level; ++l) monsters += monstersOfLevel(l);
  const int coins = monsters / kMonstersPerDrop * kCoinsPerDrop;
  if (coins >= kFirstSlotCoins + kSecondSlotCoins) return 2;
  return coins >= kFirstSlotCoins ? 1 : 0;
}

int deckSize(int level) { return level < 7 ? level : 6 + slotsByLevel(level); }

namespace {
std::vector<std::string> deckFrom(int level, const std::vector<std::string_view>& wanted) {
  const auto catalogue = CardCatalogue::getListCards();
  const int owned = std::min(level, CardCatalogue::FirstPricedCard);
  auto positionOf = [&](std::string_view name) {
    for (int p = 0; p < owned; ++p)
      if (catalogue[static_cast<std::size_t>(p)].name == name) return p;
    return -1;
  };
  const auto size = static_cast<std::size_t>(deckSize(level));
  std::vector<int> chosen;
  for (std::string_view name : wanted) {
    if (chosen.size() == size) break;
    const int p = positionOf(name);
    if (p >= 0 && std::find(chosen.begin(), chosen.end(), p) == chosen.end()) chosen.push_back(p);
  }
  // Short of wanted cards (the first levels), the rest of what is owned, in catalogue order.
  for (int p = 0; p < owned && chosen.size() < size; ++p)
    if (std::find(chosen.begin(), chosen.end(), p) == chosen.end()) chosen.push_back(p);
  std::sort(chosen.begin(), chosen.end());
  std::vector<std::string> deck;
  for (int p : chosen) deck.push_back(catalogue[static_cast<std::size_t>(p)].name);
  return deck;
}
}  // namespace

std::vector<std::string> defaultDeck(int level) { return deckFrom(level, preference(level)); }

// Under the clouds a player who sees only what is drawn wants the firefly: the cloud over the middle
// of the field hides the monsters that reach the shooters, and one firefly under it clears it.
// On the clouds' last level the final round brings two witches with their summons and two tanks at
// once: the flame, which burns a whole lane of them, is worth more than the free duck there, and
// the ice block, which stops a witch's summoning for 20 s, more than the firefly: under the
// middle cloud the monsters eat a firefly within seconds, and the dove's flock clears the clouds too.
std::vector<std::string> botDeck(int level) {
  std::vector<std::string_view> wanted = preference(level);
  const LevelFacts& facts = levels::nearest(level);
  const bool boss = facts.group == LevelGroup::Cloud && facts.boss();
  if (facts.group == LevelGroup::Cloud)
    wanted.insert(wanted.begin() + kFireflyAfter, boss ? "Freeze" : "Firefly");
  if (boss) std::replace(wanted.begin(), wanted.end(), std::string_view("Duck"), std::string_view("Flame"));
  return deckFrom(level, wanted);
}

}  // namespace app
