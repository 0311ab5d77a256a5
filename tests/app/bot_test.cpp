// The reference player's decisions on a set field: a real battle scene whose cells, monsters and
// gold a test arranges before the bot takes its looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/bot.h"
#include "app/bot_view.h"
#include "app/sim.h"
#include "battle/battle_events.h"
#include "battle/button_tap.h"
#include "battle/field.h"
#include "battle/gold.h"
#include "battle/health.h"
#include "battle/speed.h"
#include "content/battle_scene.h"
#include "content/monsters.h"
#include "content/pickups.h"
#include "content/scenes.h"
#include "content/terrain.h"
#include "content/units.h"
#include "data/card_catalogue.h"
#include "economy/coin.h"
#include "economy/gold_drops.h"
#include "platform/layers.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace {

constexpr double kFrame = 0.02;

class BotField : public ::testing::Test {
 protected:
  // A battle of `level` with only the cards of `deck` on the bar, its puddles (if it rains) and its
  // clouds (unless asked for) taken away, and `gold` on the counter. A battle opened before goes
  // first, and the bot watching it (the events it traced are kept).
  void open(int level, const std::vector<std::string>& deck, int gold, bool clouds = false,
            app::BotPace pace = app::BotPace::quick()) {
    bot_.reset();
    world_.reset();
    data_.reset();
    data_ = std::make_unique<app::LevelData>(level, deck);
    world_ = std::make_unique<engine::World>(1);
    content::registerScenes(*world_);
    world_->openScene(content::battleSceneFor(level));
    world_->advance(kFrame);
    // The bar shows six buttons from level 7 on; the rows after the deck hold the saved game's own.
    for (std::size_t k = deck.size(); k < bar().buttons.size(); ++k)
      if (engine::Button* b = bar().buttons[k].get()) b->gameObject().setActive(false);
    for (int cell = 0; cell < field::kCells; ++cell)
      for (const auto& kid : cellAt(cell).children())
        if (engine::GameObject* o = kid.get(); o && o->compareTag("Puddle")) world_->destroy(*o);
    if (!clouds)
      for (int n = 0; n < 3; ++n)
        if (engine::GameObject* c = world_->find("Cloud" + std::to_string(n))) c->setActive(false);
    setGold(gold);
    world_->advance(kFrame);
    bot_ = std::make_unique<app::Bot>(*world_, level, pace);
  }

  Button_tap& bar() const {
    Button_tap* found = nullptr;
    world_->forEachObject([&](engine::GameObject& o) {
      if (!found) found = o.getComponent<Button_tap>();
    });
    EXPECT_TRUE(found);
    return *found;
  }
  engine::GameObject& cellAt(int cell) const { return *bar().blocks.at(static_cast<std::size_t>(cell)); }
  void setGold(int gold) const { Gold::onBoard(*world_)->currentGold = gold; }

  // The unit of `card` on `cell`, as the bar would put it there.
  engine::ObjectRef put(const std::string& card, int cell) {
    int position = -1;
    const auto catalogue = CardCatalogue::getListCards();
    for (std::size_t p = 0; p < catalogue.size(); ++p)
      if (catalogue[p].name == card) position = static_cast<int>(p);
    const engine::TemplateRef unit = bar().players.at(static_cast<std::size_t>(position));
    engine::GameObject& c = cellAt(cell);
    engine::GameObject& u = world_->instantiate(unit, c.position(), 0, &c);
    if (auto* s = u.getComponentInChildren<engine::Sprite>(true))
      s->sortingOrder = field::unitOrder(field::laneOfCell(cell));
    return u.ref();
  }
  engine::ObjectRef puddle(int cell) {
    engine::GameObject& c = cellAt(cell);
    engine::GameObject& p = world_->instantiate(puddleTemplate(), c.position(), 0, &c);
    if (auto* s = p.getComponent<engine::Sprite>())
      s->sortingOrder = field::unitOrder(field::laneOfCell(cell));
    return p.ref();
  }
  engine::ObjectRef monster(const std::string& name, int lane, float x) {
    engine::GameObject* zone = world_->find("Spawn_" + std::to_string(lane));
    EXPECT_TRUE(zone);
    engine::GameObject& m = world_->instantiate(monsterTemplate(name), {x, field::laneY(lane)}, 0, zone);
    if (auto* s = m.getComponent<engine::Sprite>()) s->sortingOrder = field::monsterOrder(lane);
    return m.ref();
  }

  // The bot looks before every frame, as in a headless battle.
  void play(double seconds) {
    for (double t = 0; t < seconds; t += kFrame) {
      bot_->act();
      world_->advance(kFrame);
    }
  }
  std::vector<std::pair<std::string, int>> placed() const {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& e : events_.named("place"))
      out.emplace_back(e.text("card").value_or(""), static_cast<int>(e.integer("cell").value_or(-1)));
    return out;
  }

  // The game's log lines (every shooter's "Hitting") are not this test's business.
  struct Quiet {
    engine::LogSink previous = engine::setLogSink([](std::string_view) {});
    ~Quiet() { engine::setLogSink(std::move(previous)); }
  } quiet_;
  BattleEventCapture events_;
  std::unique_ptr<app::LevelData> data_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<app::Bot> bot_;
};

int cellOf(int lane, int column) { return lane * field::kColumns + column; }

// A monster that has got in among the gold makers of a lane whose every cell near it is taken: the
// bomb goes in the lane beside it, where the blast still reaches it (the bot used to try only the
// monster's own lane, and did nothing).
TEST_F(BotField, ABombGoesInTheNextLaneWhenTheMonstersOwnLaneIsFull) {
  open(8, {"Wizard", "Stone"}, 400);
  put("Hamster", cellOf(2, 0));
  put("Hamster", cellOf(2, 1));
  for (int col = 2; col <= 4; ++col) put("Stone", cellOf(2, col));
  const engine::ObjectRef m = monster("monster2", 2, 2.7f);
  play(1.0);
  const auto p = placed();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].first, "Wizard");
  const int lane = field::laneOfCell(p[0].second), col = field::columnOfCell(p[0].second);
  EXPECT_TRUE(lane == 1 || lane == 3) << p[0].second;
  EXPECT_TRUE(col == 2 || col == 3) << p[0].second;
  play(2.5);
  EXPECT_FALSE(m) << "the burst took the monster";
}

// A witch with her four summons round her, well up the field: the burst goes on her (it takes
// the summons and most of her hit points) before she fills three lanes. The same pile round an
// armoured monster is not crowd enough for the burst yet.
TEST_F(BotField, ABombGoesOnAWitchAndHerSummonsButNotOnTheSamePileWithoutHer) {
  for (const std::string middle : {"witch", "monster3"}) {
    SCOPED_TRACE(middle);
    const std::size_t before = placed().size();
    open(15, {"Wizard"}, 400);
    const engine::ObjectRef centre = monster(middle, 2, 7.0f);
    const std::vector<engine::ObjectRef> summons = {monster("monster", 2, 5.9f), monster("monster", 2, 8.1f),
                                                    monster("monster", 1, 7.0f), monster("monster", 3, 7.0f)};
    play(1.0);
    const auto p = placed();
    if (middle == "monster3") {
      EXPECT_EQ(p.size(), before);
      continue;
    }
    ASSERT_EQ(p.size(), before + 1);
    EXPECT_EQ(p.back().first, "Wizard");
    play(2.5);
    for (const auto& m : summons) EXPECT_FALSE(m) << "the burst took every summons";
    ASSERT_TRUE(centre);
    EXPECT_EQ(centre->getComponent<Health>()->health, 5);
  }
}

// Two lanes with a frog each: in one a monster still walks up to it, in the other two have reached
// it. The one stone (the next is 20 s away) goes in front of the frog that is being bitten, and
// none goes up for the monster still on its way: most die in the shooters' fire before they
// arrive.
TEST_F(BotField, OnLandTheStoneGoesWhereMonstersHaveReachedTheFrontAndWaitsForTheOthers) {
  open(16, {"Stone"}, 400);
  put("Frog", cellOf(1, 2));
  put("Frog", cellOf(3, 2));
  monster("monster", 1, 4.5f);
  monster("monster2", 3, 2.75f);
  monster("monster", 3, 2.9f);
  play(1.0);
  const auto p = placed();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0], std::make_pair(std::string("Stone"), cellOf(3, 3)));
}

// A gold maker does not go in front of a monster that would eat it before it paid for itself: the
// middle lane (the first the bot fills) has one three cells up, so the mouse goes in the next lane.
TEST_F(BotField, AGoldMakerGoesInALaneWhoseMonstersAreFarOff) {
  open(16, {"Mouse"}, 100);
  put("Frog", cellOf(2, 1));
  monster("monster", 2, 3.0f);
  play(1.0);
  const auto p = placed();
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p[0], std::make_pair(std::string("Mouse"), cellOf(1, 0)));
}

// The two cells behind a puddle wait for the shooters that will face its monster, unless the deck
// has a bucket to empty the puddle with: then a gold maker may have them.
TEST_F(BotField, TheCellsBehindAPuddleAreKeptForShootersOnlyWithoutABucket) {
  for (const bool bucket : {false, true}) {
    SCOPED_TRACE(bucket ? "with a bucket" : "without");
    const std::size_t before = placed().size();
    open(12, bucket ? std::vector<std::string>{"Mouse", "Bucket"} : std::vector<std::string>{"Mouse"}, 100);
    puddle(cellOf(2, 2));
    play(1.0);
    const auto p = placed();
    ASSERT_GT(p.size(), before);
    EXPECT_EQ(p[before], std::make_pair(std::string("Mouse"), cellOf(bucket ? 2 : 1, 0)));
  }
}

// On a rainy night the bucket empties the puddles whose monster would come out among the units, and
// leaves the one at the front of the field, whose monster comes out where the waves come in.
TEST_F(BotField, TheBucketEmptiesThePuddlesBehindTheLineAndLeavesTheOneAtTheFront) {
  open(12, {"Bucket"}, 400);
  const engine::ObjectRef back = puddle(cellOf(1, 3));
  const engine::ObjectRef middle = puddle(cellOf(3, 5));
  const engine::ObjectRef front = puddle(cellOf(4, 7));
  play(1.0);
  EXPECT_FALSE(back);
  EXPECT_TRUE(middle) << "one bucket, then its cool-down";
  play(21);
  EXPECT_FALSE(middle);
  EXPECT_TRUE(front);
  EXPECT_EQ(placed().size(), 2u);
}

// A field full of free frogs and gold to spare: the removal tool takes a frog at the back and the
// double goes in its cell.
TEST_F(BotField, OnAFullFieldWithGoldToSpareAFrogMakesRoomForABetterShooter) {
  open(12, {"Frog", "Double"}, 1000);
  std::vector<engine::ObjectRef> frogs;
  for (int lane = 0; lane < field::kLanes; ++lane)
    for (int col = 0; col < field::kColumns - 2; ++col) frogs.push_back(put("Frog", cellOf(lane, col)));
  play(2);
  int gone = -1;
  for (std::size_t k = 0; k < frogs.size(); ++k)
    if (!frogs[k]) {
      EXPECT_EQ(gone, -1) << "one frog at a time";
      gone = static_cast<int>(k);
    }
  ASSERT_GE(gone, 0);
  const int cell = cellOf(gone / (field::kColumns - 2), gone % (field::kColumns - 2));
  EXPECT_EQ(field::columnOfCell(cell), 0) << "from the back";
  const auto p = placed();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0], std::make_pair(std::string("Double"), cell));
}

// Without the gold for it the frogs stay.
TEST_F(BotField, WithoutGoldToSpareTheFrogsStay) {
  open(12, {"Frog", "Double"}, 300);
  std::vector<engine::ObjectRef> frogs;
  for (int lane = 0; lane < field::kLanes; ++lane)
    for (int col = 0; col < field::kColumns - 2; ++col) frogs.push_back(put("Frog", cellOf(lane, col)));
  play(1);
  for (const auto& f : frogs) EXPECT_TRUE(f);
  EXPECT_TRUE(placed().empty());
}

// A monster that has come up behind the front of a water level's lane (a catfish surfacing at the
// back) has only the units behind it to shoot it, here one frog: the burst goes on it, in the free
// cell nearest to it.
TEST_F(BotField, ABombGoesOnAMonsterThatCameUpBehindTheFront) {
  open(30, {"Wizard"}, 200);
  put("Frog", cellOf(1, 0));
  for (int col = 2; col <= 4; ++col) put("Frog", cellOf(1, col));
  const engine::ObjectRef m = monster("monster", 1, 1.8f);
  play(1.0);
  const auto p = placed();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0], std::make_pair(std::string("Wizard"), cellOf(1, 1)));
  play(2.5);
  EXPECT_FALSE(m) << "the burst took the monster";
}

// Once flyers come every lane wants a unit that aims up. A lobber aims at whatever is nearest, so a
// lane that has only one is not guarded: the giraffe goes in at the back of the flyer's lane (on
// the river's water, on a raft laid first).
TEST_F(BotField, AFlyerOverALaneWithOnlyALobberGetsAGiraffeAtTheBack) {
  open(27, {"Giraffe", "Raft"}, 200);
  put("Golden", cellOf(2, 3));
  monster("fly", 2, 9.0f);
  play(1.0);
  const auto p = placed();
  ASSERT_GE(p.size(), 1u);
  EXPECT_EQ(p[0], std::make_pair(std::string("Giraffe"), cellOf(2, 0))) << "the flyer's lane first";
  // A flyer over the water: the giraffe stands there on a raft (laid first where none floats).
  setGold(400);
  monster("fly", 4, 9.0f);
  play(8);
  int cell = -1;
  for (const auto& [card, at] : placed())
    if (card == "Giraffe" && field::laneOfCell(at) == 4) cell = at;
  ASSERT_GE(cell, 0) << "no giraffe over the water";
  EXPECT_LE(field::columnOfCell(cell), 3) << "at the back";
  bool raft = false;
  for (const auto& kid : cellAt(cell).children())
    if (const engine::GameObject* o = kid.get()) raft |= o->layer() == engine::layers::index("Raft");
  EXPECT_TRUE(raft);
}

// A catfish swims under every unit and comes up behind the shooters, at the player's end: the snake
// waits for it in the lane's first cell past the gold makers, and swallows it as it surfaces. Once
// catfish come, the other land lanes get their guard too (the owl, while the snake cools down).
TEST_F(BotField, ASnakeWaitsWhereASwimmingCatfishWillSurface) {
  open(30, {"Snake", "Owl"}, 300);
  for (int col = 0; col < 2; ++col) put("Mouse", cellOf(1, col));
  for (int col = 3; col < 6; ++col) put("Frog", cellOf(1, col));
  const engine::ObjectRef fish = monster("catfish", 1, 8.0f);
  play(15);
  EXPECT_FALSE(fish) << "swallowed as it came up";
  const auto p = placed();
  ASSERT_GE(p.size(), 2u);
  EXPECT_EQ(p[0], std::make_pair(std::string("Snake"), cellOf(1, 2))) << "the catfish's lane first";
  for (const auto& [card, cell] : p) {
    EXPECT_EQ(field::columnOfCell(cell), 2) << card << " where catfish surface";
    EXPECT_LT(field::laneOfCell(cell), 3) << card << " on land";
  }
}

// A runner whose armour has dropped, or a horse in its gallop, is through a lane of frogs in
// seconds: the owl goes in its way, ahead of it, and turns it.
TEST_F(BotField, TheOwlGoesInTheWayOfARushingMonster) {
  struct Case {
    const char* monster;
    int health;  // 15: the runner's armour has just dropped
  };
  for (const Case c : {Case{"runner", 15}, Case{"horse", 14}}) {
    SCOPED_TRACE(c.monster);
    events_.clear();
    open(32, {"Owl", "Snake"}, 300);
    put("Frog", cellOf(0, 2));
    const engine::ObjectRef m = monster(c.monster, 0, 8.0f);
    m.get()->getComponent<Health>()->health = c.health;
    play(1.0);
    const auto p = placed();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].first, "Owl");
    EXPECT_EQ(field::laneOfCell(p[0].second), 0);
    EXPECT_GT(field::columnOfCell(p[0].second), 2) << "in front of the frog it would break";
    play(6);
    ASSERT_TRUE(m);
    EXPECT_TRUE(m.get()->compareTag("Player")) << "turned to our side";
  }
}

// A monster at the player's end has walked past the lane's last free cell ahead of it: the snake
// goes on the free cell it stands on and swallows it there. One still further up the lane, with a
// frog behind it shooting, is left to the frog.
TEST_F(BotField, AtThePlayersEndTheSnakeGoesOnTheCellTheMonsterStandsOn) {
  struct Case {
    float x;
    bool snake;
  };
  for (const Case c : {Case{1.3f, true}, Case{2.4f, false}}) {
    SCOPED_TRACE(c.x);
    events_.clear();
    open(32, {"Snake"}, 300);
    put("Frog", cellOf(0, 0));
    const engine::ObjectRef m = monster("monster", 0, c.x);
    play(1.0);
    const auto p = placed();
    if (!c.snake) {
      EXPECT_TRUE(p.empty());
      continue;
    }
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], std::make_pair(std::string("Snake"), cellOf(0, 1)));
    play(1.0);
    EXPECT_FALSE(m) << "swallowed";
  }
}

// A witch on the field keeps four summons round herself, and a galloping horse is through a lane of
// frogs in seconds: with no snake or owl to put in the way, the ice block goes at the back of the
// lane, behind the frog, where nothing bites it, and its ring of shots freezes the monster. A witch
// still coming in past the field's last column is not yet worth it.
TEST_F(BotField, TheIceBlockGoesAtTheBackOfAWitchsOrARushersLaneAndFreezesIt) {
  struct Case {
    const char* monster;
    float x;
    bool ice;
  };
  for (const Case c : {Case{"witch", 6.0f, true}, Case{"horse", 7.0f, true}, Case{"witch", 8.5f, false}}) {
    SCOPED_TRACE(std::string(c.monster) + " at " + std::to_string(c.x));
    events_.clear();
    open(32, {"Freeze"}, 300);
    put("Frog", cellOf(1, 0));
    const engine::ObjectRef m = monster(c.monster, 1, c.x);
    play(1.0);
    const auto p = placed();
    if (!c.ice) {
      EXPECT_TRUE(p.empty());
      continue;
    }
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], std::make_pair(std::string("Freeze"), cellOf(1, 1)));
    play(2.0);
    ASSERT_TRUE(m);
    EXPECT_TRUE(m.get()->getComponent<Speed>()->freeze) << "frozen where it stands";
  }
}

// Every kind of pickup on the field is tapped, one press each at the bot's pace, one that falls later
// too, and one that is hidden is left alone.
TEST_F(BotField, EveryKindOfPickupIsTappedAtTheNextLookAndAHiddenOneIsNot) {
  open(12, {"Frog"}, 0);
  auto drop = [&](const engine::TemplateRef& t, float x) -> engine::GameObject& {
    return world_->instantiate(t, {x, field::laneY(2)});
  };
  auto tapped = [](const engine::GameObject& o) {
    if (const auto* g = o.getComponent<DropGold>()) return g->isClick;
    if (const auto* m = o.getComponent<DropMiniGold>()) return m->isClick;
    if (const auto* c = o.getComponent<DropCoin>()) return c->isClick;
    return false;
  };
  const engine::ObjectRef gold = drop(goldTemplate(), 1).ref();
  const engine::ObjectRef mini = drop(miniGoldTemplate(), 3).ref();
  const engine::ObjectRef coin = drop(coinTemplate(), 5).ref();
  engine::GameObject& hiddenGold = drop(goldTemplate(), 7);
  hiddenGold.setActive(false);
  const engine::ObjectRef hidden = hiddenGold.ref();
  world_->advance(kFrame);
  play(1.5);
  // Tapped, and on its way to its counter or there already.
  for (const auto& [name, pickup] : {std::pair{"gold", gold}, {"small gold", mini}, {"coin", coin}})
    EXPECT_TRUE(!pickup || tapped(*pickup.get())) << name;
  EXPECT_EQ(events_.named("pickup").size() + (gold ? 1 : 0) + (mini ? 1 : 0) + (coin ? 1 : 0), 3u);
  ASSERT_TRUE(hidden);
  EXPECT_FALSE(tapped(*hidden.get()));
  const engine::ObjectRef later = drop(goldTemplate(), 6).ref();
  world_->advance(kFrame);
  play(1.0);
  EXPECT_TRUE(!later || tapped(*later.get()));
}

// A field full of frogs has no cell for another. Once one goes, or lies dead, the next look sees the
// cell free and a frog goes there: what the bot knows of the field is looked at again every time.
TEST_F(BotField, ACellFreedBetweenTwoLooksIsSeenFreeAtTheNext) {
  const struct {
    const char* how;
    void (*free)(engine::World&, engine::GameObject&);
  } kCases[] = {
      {"destroyed", [](engine::World& w, engine::GameObject& frog) { w.destroy(frog); }},
      {"lying dead",
       [](engine::World& w, engine::GameObject& frog) {
         engine::GameObject* cell = frog.parent();
         w.destroy(frog);
         w.instantiate(unitDeadTemplate(), cell->position(), 0, cell);
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.how);
    events_.clear();
    open(12, {"Frog"}, 100);
    std::vector<engine::ObjectRef> frogs;
    for (int lane = 0; lane < field::kLanes; ++lane)
      for (int col = 0; col < field::kColumns - 2; ++col) frogs.push_back(put("Frog", cellOf(lane, col)));
    play(1.0);
    EXPECT_TRUE(placed().empty());
    const engine::ObjectRef& freed = frogs[static_cast<std::size_t>(3 * (field::kColumns - 2))];
    ASSERT_TRUE(freed);
    c.free(*world_, *freed.get());
    play(1.0);
    const auto p = placed();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], std::make_pair(std::string("Frog"), cellOf(3, 0)));
  }
}

// In the last round of a long night the gold the mice made has nowhere to go: in a lane with no
// free cell behind its monsters, a mouse at the back gives way to the strongest shooter. In the
// rounds just before the last it does so only once the gold has piled up; earlier the mice stay.
TEST_F(BotField, InTheLastRoundAMouseGivesWayToAShooter) {
  struct Case {
    int before;  // rounds before the last
    int gold;
    bool swap;
  };
  for (const Case c : {Case{0, 600, true}, Case{0, 300, true}, Case{1, 600, true}, Case{1, 300, false},
                       Case{4, 900, false}}) {
    SCOPED_TRACE(testing::Message() << c.before << " rounds before the last, " << c.gold << " gold");
    events_.clear();
    open(32, {"Giraffe"}, c.gold);
    engine::GameObject* rounder = world_->find("Rounder");
    ASSERT_TRUE(rounder);
    auto* bar = rounder->getComponent<engine::Slider>();
    bar->setValue(bar->maxValue - static_cast<float>(c.before));
    const engine::ObjectRef mouse = put("Mouse", cellOf(1, 0));
    put("Mouse", cellOf(1, 1));
    for (int col = 2; col < 7; ++col) put("Frog", cellOf(1, col));
    monster("monster2", 1, 7.5f);
    play(2.0);
    const auto p = placed();
    const bool inLane =
        std::any_of(p.begin(), p.end(), [](const auto& e) { return field::laneOfCell(e.second) == 1; });
    if (!c.swap) {
      EXPECT_TRUE(mouse);
      EXPECT_FALSE(inLane);
      continue;
    }
    EXPECT_FALSE(mouse) << "the removal tool took the mouse at the back";
    ASSERT_TRUE(inLane);
    EXPECT_NE(std::find(p.begin(), p.end(), std::make_pair(std::string("Giraffe"), cellOf(1, 0))), p.end());
  }
}

// A snake already in a galloping horse's way takes it, unless another monster walking towards the
// player's end gets to the snake first: then the owl goes in front of the horse. One that walks the
// other way (a catfish eating its way back up the lane) never meets the snake, and changes nothing.
TEST_F(BotField, TheSnakeGuardsARushingHorseOnlyWithNoMonsterComingBetween) {
  struct Case {
    const char* between;  // what walks between the snake and the horse
    float walk;           // how fast it walks up the lane (negative: towards the player's end)
    bool owl;             // whether the owl goes in for the horse
  };
  for (const Case c : {Case{"nothing", 0, false}, Case{"towards the end", -0.3f, true},
                       Case{"back up the lane", 0.3f, false}}) {
    SCOPED_TRACE(c.between);
    events_.clear();
    open(32, {"Owl"}, 300);
    put("Frog", cellOf(0, 0));
    put("Snake", cellOf(0, 2));
    engine::ObjectRef walker;
    if (c.walk != 0) walker = monster("monster", 0, 4.0f);
    monster("horse", 0, 8.0f);
    // The monster between is held to its pace along the lane.
    for (double t = 0; t < 1.0; t += kFrame) {
      if (engine::GameObject* w = walker.get())
        w->setPosition({4.0f + c.walk * static_cast<float>(t), field::laneY(0)});
      bot_->act();
      world_->advance(kFrame);
    }
    const auto p = placed();
    if (!c.owl) {
      EXPECT_TRUE(p.empty()) << "the snake takes the horse";
      continue;
    }
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].first, "Owl");
    EXPECT_EQ(field::laneOfCell(p[0].second), 0);
    EXPECT_GT(field::columnOfCell(p[0].second), 4) << "in front of the horse, past the monster";
  }
}

// A witch keeps a summons walking ahead of her: the owl that waits for her goes only where that one
// has already passed, or it turns the summons instead. Turned, she turns what she summons too.
TEST_F(BotField, TheOwlWaitsForAWitchBehindHerSummons) {
  struct Case {
    float ahead;  // where the monster ahead of her walks
    bool owl;     // whether an owl goes in for her now
  };
  for (const Case c : {Case{5.2f, false}, Case{3.5f, true}}) {
    SCOPED_TRACE(c.ahead);
    events_.clear();
    open(32, {"Owl"}, 300);
    monster("monster", 0, c.ahead);
    const engine::ObjectRef witch = monster("witch", 0, 6.5f);
    play(1.0);
    const auto p = placed();
    if (!c.owl) {
      EXPECT_TRUE(p.empty()) << "it would meet the monster ahead of her first";
      continue;
    }
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], std::make_pair(std::string("Owl"), cellOf(0, 5)));
    play(6);
    ASSERT_TRUE(witch);
    EXPECT_TRUE(witch.get()->compareTag("Player")) << "turned to our side";
  }
}

}  // namespace

// The bot answers what it sees no sooner than its reaction time, and picking the card and pressing
// its cell are two presses at its pace: a monster that comes up behind the front on a calm field
// gets its bomb that long after it showed, and not much later.
TEST_F(BotField, TheAnswerToWhatShowsComesAfterTheReactionTimeAndACardPress) {
  for (const app::BotPace pace : {app::BotPace::quick(), app::BotPace::casual()}) {
    SCOPED_TRACE(pace.reaction);
    events_.clear();
    open(30, {"Wizard"}, 200, false, pace);
    put("Frog", cellOf(1, 0));
    for (int col = 2; col <= 4; ++col) put("Frog", cellOf(1, col));
    play(2);
    ASSERT_TRUE(placed().empty()) << "nothing to answer yet";
    const double shown = world_->timeExact();
    monster("monster", 1, 1.8f);
    play(3);
    const auto e = events_.named("place");
    ASSERT_EQ(e.size(), 1u);
    const double answer = e[0].t - shown;
    const double least = pace.reaction + 1.0 / pace.pressesPerSecond;
    EXPECT_GE(answer, least - 1e-9);
    // It looks every 0.1 s and its hand may still be finishing a press.
    EXPECT_LE(answer, least + 0.1 + 1.0 / pace.pressesPerSecond + 1e-9);
  }
}

// The view names what stands on a cell afresh at every look: a unit whose picture changes where it
// stands is seen with its new picture at the next look, one that goes is not seen at all, and the
// same picture has the same number on every cell.
TEST_F(BotField, TheViewSeesACellsUnitsAsTheyAreAtEachLook) {
  open(16, {"Frog"}, 0);
  const engine::ObjectRef frog = put("Frog", cellOf(2, 3));
  put("Frog", cellOf(4, 6));
  world_->advance(kFrame);
  app::BotView view(*world_);
  app::Sight sight;
  auto unitsOn = [&](int cell) {
    const app::SeenCell& c = sight.cells[static_cast<std::size_t>(cell)];
    return std::vector<app::SeenUnit>(sight.units.begin() + c.first, sight.units.begin() + c.first + c.count);
  };
  view.look(sight);
  ASSERT_EQ(unitsOn(cellOf(2, 3)).size(), 1u);
  ASSERT_EQ(unitsOn(cellOf(4, 6)).size(), 1u);
  const app::Picture seen = unitsOn(cellOf(2, 3))[0].picture;
  EXPECT_EQ(seen.name, "Frog");
  EXPECT_EQ(seen, unitsOn(cellOf(4, 6))[0].picture);
  EXPECT_EQ(seen, view.intern("Frog"));
  EXPECT_FALSE(seen == view.intern("Frog2"));
  frog->getComponent<engine::Sprite>()->picture = "Golden";
  view.look(sight);
  ASSERT_EQ(unitsOn(cellOf(2, 3)).size(), 1u);
  EXPECT_EQ(unitsOn(cellOf(2, 3))[0].picture.name, "Golden");
  EXPECT_EQ(unitsOn(cellOf(4, 6))[0].picture.name, "Frog");
  world_->destroy(frog);
  world_->advance(kFrame);
  view.look(sight);
  EXPECT_TRUE(unitsOn(cellOf(2, 3)).empty());
  EXPECT_EQ(unitsOn(cellOf(4, 6)).size(), 1u);
}

// What a cloud covers is not seen: a monster under it, or a unit put on a cell under it after it
// covered. A firefly under the cloud clears it, and then both show.
TEST_F(BotField, TheViewSeesNothingUnderACloudUntilAFireflyClearsIt) {
  open(30, {"Frog"}, 0, true);
  world_->advance(kFrame);
  app::BotView view(*world_);
  app::Sight sight;
  view.look(sight);
  ASSERT_FALSE(sight.clouds.empty());
  // The middle cloud covers lanes 1 and 2 from column 2 to 4.
  const engine::Vec2 underCloud = field::cellCenter(cellOf(1, 3));
  bool covered = false;
  for (const app::SeenCloud& c : sight.clouds) covered |= c.opaque && c.covers(underCloud);
  ASSERT_TRUE(covered);
  monster("monster", 1, 3.0f);
  monster("monster2", 0, 3.0f);  // lane 0 is open sky at column 3
  put("Frog", cellOf(2, 3));
  world_->advance(kFrame);
  view.look(sight);
  ASSERT_EQ(sight.monsters.size(), 1u);
  EXPECT_EQ(sight.monsters[0].kind, "monster2");
  EXPECT_EQ(sight.monsters[0].lane, 0);
  const app::SeenCell& hidden = sight.cells[static_cast<std::size_t>(cellOf(2, 3))];
  EXPECT_TRUE(hidden.hidden);
  EXPECT_EQ(hidden.count, 0u) << "the frog came after the cloud covered the cell";
  put("Firefly", cellOf(1, 2));
  for (int k = 0; k < 60; ++k) world_->advance(kFrame);  // the cloud fades in 51 steps
  view.look(sight);
  EXPECT_EQ(sight.monsters.size(), 2u);
  const app::SeenCell& cleared = sight.cells[static_cast<std::size_t>(cellOf(2, 3))];
  EXPECT_FALSE(cleared.hidden);
  ASSERT_EQ(cleared.count, 1u);
  EXPECT_EQ(sight.units[cleared.first].picture.name, "Frog");
}

// A firefly eaten by the monsters at its cell: the next goes to another free cell under the cloud,
// not back in front of them (the bot used to put it where the last one stood, the cell furthest up
// the lane, and the same monsters ate it within seconds).
TEST_F(BotField, TheNextFireflyGoesElsewhereWhenTheLastOneWasEaten) {
  open(30, {"Firefly"}, 400, true);
  // The middle cloud covers lanes 1 and 2 from column 2 to 4: all taken but lane 1's front, where
  // the firefly stands, and lane 2's back.
  for (int lane = 1; lane <= 2; ++lane)
    for (int col = 2; col <= 4; ++col)
      if (cellOf(lane, col) != cellOf(1, 4) && cellOf(lane, col) != cellOf(2, 2))
        put("Stone", cellOf(lane, col));
  const engine::ObjectRef firefly = put("Firefly", cellOf(1, 4));
  play(1.5);  // the cloud fades, and the bot sees its firefly
  ASSERT_TRUE(placed().empty());
  for (float x : {4.7f, 4.9f, 5.1f}) monster("monster", 1, x);
  for (int k = 0; k < 1500 && placed().empty(); ++k) play(kFrame);
  EXPECT_FALSE(firefly.get()) << "the monsters ate the firefly";
  const auto p = placed();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0], std::make_pair(std::string("Firefly"), cellOf(2, 2)));
}

// A cloud further up the lanes hides the monsters that walk under it. Once the near cloud is lit, a
// firefly goes behind such a monster: in the cell it has walked past, not in one it walks towards
// (where it would be eaten), and not while another comes after it. A flyer is no reason for one.
TEST_F(BotField, AFireflyGoesBehindTheMonstersUnderACloudFurtherUp) {
  struct Case {
    const char* what;
    const char* kind;
    bool follower;  // a second monster walks in behind the first
    bool placed;
  };
  for (const Case& c : {Case{"behind the hidden monster", "monster", false, true},
                        Case{"another comes after it", "monster", true, false},
                        Case{"a flyer under the cloud", "fly", false, false}}) {
    SCOPED_TRACE(c.what);
    open(30, {"Firefly"}, 400, true);
    const std::size_t before = placed().size();
    // The far cloud covers lanes 0 and 1 from column 5 to 8.
    app::BotView view(*world_);
    app::Sight sight;
    view.look(sight);
    bool far = false;
    for (const app::SeenCloud& cloud : sight.clouds)
      far |= cloud.opaque && cloud.left > 4 && cloud.covers(field::cellCenter(cellOf(0, 8))) &&
             cloud.covers(field::cellCenter(cellOf(0, 5)));
    ASSERT_TRUE(far);
    put("Firefly", cellOf(1, 4));  // the near cloud's: it fades, and the bot sees its firefly
    play(1.5);
    monster(c.kind, 0, 9.0f);
    if (c.follower) monster("monster", 0, 10.4f);
    // It walks under the cloud (from x 8.6) and past column 8 at 0.3 a second (a flyer at 0.4); the
    // one after it would be past it only after nine seconds.
    play(8.0);
    const auto p = placed();
    const std::vector<std::pair<std::string, int>> mine(p.begin() + static_cast<std::ptrdiff_t>(before),
                                                        p.end());
    if (!c.placed) {
      EXPECT_TRUE(mine.empty()) << mine.front().first << " on " << mine.front().second;
    } else {
      ASSERT_EQ(mine.size(), 1u);
      EXPECT_EQ(mine[0], std::make_pair(std::string("Firefly"), cellOf(0, 8)));
    }
  }
}

// The flame put on a cell a cloud hides is gone once it has gone off: the next one goes on the same
// cell. (The bot used to remember it standing there, under a cloud that no firefly clears, for the
// rest of the battle.)
TEST_F(BotField, AFlameUnderACloudIsNotRememberedOnceItHasGoneOff) {
  open(30, {"Flame"}, 1000, true);
  // The far cloud covers lane 0 from column 5 on; the columns before it are taken. A frog shoots
  // the level's first monsters (in lanes 1 and 2), so that no lane gives way.
  for (int col = 0; col < 5; ++col) put("Stone", cellOf(0, col));
  for (int lane = 1; lane <= 2; ++lane) put("Frog", cellOf(lane, 0));
  std::vector<int> cells;
  for (int crowd = 0; crowd < 2; ++crowd) {
    for (float x : {9.2f, 9.6f}) monster("monster2", 0, x);
    const std::size_t before = placed().size();
    for (int k = 0; k < 4000 && placed().size() == before; ++k) play(kFrame);
    const auto p = placed();
    ASSERT_EQ(p.size(), before + 1);
    EXPECT_EQ(p.back().first, "Flame");
    cells.push_back(p.back().second);
    play(40.0);  // it goes off, and the card comes round again
  }
  EXPECT_EQ(cells, (std::vector<int>{cellOf(0, 5), cellOf(0, 5)}));
}
