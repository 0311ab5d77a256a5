#pragma once
// The reference player of the headless runner. It plays only through what a person touches: card
// buttons (OnButtonClick through their Button), cells (a press at the cell, which reaches the
// cell's button and so OnBlockClick) and pickups (a press on the pickup). It knows only what a
// person sees (app/bot_view.h): where the monsters are and how fast they move, what stands in each
// cell, the bar, the gold and the wave bar; nothing under a cloud. And it plays at a person's pace
// (BotPace): every press answers a look taken at least the reaction time before, and presses come
// no closer together than the pace allows (picking a card and then its cell are two presses).
//
// Each look old enough, with its hand free, it takes one decision (a monster a cloud has swallowed
// counts where its pace would have brought it), the first of: a bomb or a one-shot unit where a lane is about
// to give way (the bomb in whichever cell its blast reaches the monster from); a bomb where monsters crowd;
// the flock when flyers come; a bell on a sleeper; a raft where the water needs one; gold makers early on;
// guards behind the puddles as the final wave nears; a blocker in front of a lane's shooters when a monster
// comes near; the bucket on a puddle; a shooter where a lane's monsters outweigh its shooters; on a full
// field with gold to spare, a free frog swapped for a better shooter. Under the clouds a firefly goes under
// the middle cloud, so that the lanes' fronts are seen, and one behind the monsters that walk unseen
// under a cloud further up; an ice block, where the deck has one, freezes a witch before she fills the
// lanes round her with summons.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <deque>
#include <memory>
#include <optional>
#include <string_view>

#include "app/bot_view.h"
#include "battle/button_tap.h"
#include "battle/field.h"
#include "platform/world.h"

namespace app {

// How fast the bot's person is: the time from seeing something to the press that answers it, and
// how many presses a second their hand makes at most.
struct BotPace {
  double reaction = 0.25;
  int pressesPerSecond = 4;
  static BotPace quick() { return {0.25, 4}; }
  static BotPace casual() { return {0.6, 2}; }
  // "quick" or "casual"; nothing for another name.
  static std::optional<BotPace> named(std::string_view name);
};

class Bot {
 public:
  // `level` is the level the player chose (the battle shows its name and look).
  Bot(engine::World& world, int level, BotPace pace = BotPace::quick());
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;
  // Looks at the field and maybe presses something. Call once before every frame.
  void act();

  // What the bot uses a card for.
  enum class Role {
    Producer,  // makes gold: kept at the back
    Raft,      // floats on the water so that others may stand there
    Shooter,   // kept in a lane while its monsters outweigh its shooters
    Blocker,   // stands in front of the shooters when a monster comes near
    Bomb,      // goes off where monsters crowd (wizard, blaze)
    Flame,     // burns a whole lane
    Freeze,    // freezes what is around it
    Contact,   // one-shot or biting unit put right in front of a monster
    Mine,      // buried ahead of the line (shrew, mole)
    Flock,     // the dove, when flyers come
    Bell,      // wakes a sleeper
    Bucket,    // empties a puddle
    Firefly,   // clears the cloud it stands under
    Skip,
  };
  static Role roleOf(const std::string& card);

  // std::stable_sort's order for the few things a decision sorts (lanes, clouds, cells, monsters),
  // without the buffer it takes from the heap at every call.
  template <class It, class Less>
  static void stableSort(It first, It last, Less less) {
    for (It i = first; i != last; ++i)
      for (It j = i; j != first && less(*j, *(j - 1)); --j) std::iter_swap(j, j - 1);
  }

 private:
  struct Card {
    std::string name;
    Picture picture;  // the name as the view numbers it
    int cost = 0;
    int button = 0;  // deck position
    int slot = 0;    // place in deck_
    Role role = Role::Skip;
    bool sleeps = false;  // a night animal: useless by day without a bell
    // What the bar's rules make of the name, worked out once.
    bool floats = false;      // goes on open water by itself (raft, otter, duck)
    bool notOnRafts = false;  // never on a raft
    bool wall = false;
    bool pedestal = false;
  };
  struct Foe {
    engine::ObjectRef self;
    float x = 0;
    int lane = 0;
    int health = 0;
    bool flies = false;
    bool witch = false;     // she calls monsters around herself for as long as she lives
    std::string_view kind;  // its picture
    float vx = 0;           // how fast it moved since the last look (negative: towards the player)
    bool swims = false;     // a catfish under the water: it passes every unit and cannot be shot yet
    double seenAt = 0;      // game time of the look that last saw it: earlier for one a cloud hides
    float hitAt = -1;       // its last flash under a hit
    bool dropped = false;
    int hits = 0;  // the flashes seen since it came (or since its armour dropped)
    // A horse or a runner: it gallops through a lane's shooters once nothing holds it (the second
    // runner once its armour is shot off).
    bool rusher() const { return kind == "horse" || kind == "runner" || kind == "fast"; }
  };
  void keepHidden(const Sight& sight);
  int justEaten(const SeenCloud& cloud, int lit);

  // What the decisions make of a unit's name.
  struct NameFacts {
    Role role = Role::Skip;
    float firepower = 0;
    bool flyers = false;  // aims at flyers (hitsFlyers)
    bool giraffe = false;
    bool frog = false;
    bool duck = false;
    bool stopper = false;  // a snake or an owl: takes a monster that has got past the shooters
    bool firefly = false;
    // What a thing of this picture is on its cell (the Kid's fields of the same names).
    bool unit = false;
    bool puddle = false;
    bool dead = false;
    bool raftLayer = false;
    bool wallLayer = false;
  };
  // Worked out once per picture and kept by its number.
  const NameFacts& factsOf(const Picture& picture) const;

  // One thing standing on a cell, as a look sees it.
  struct Kid {
    bool present = false;    // always, in what a look sees
    bool destroyed = false;  // never: what is gone is not drawn
    bool unit = false;       // stands in the lane's fight (isUnit)
    bool asleep = false;     // a sleeper not woken yet
    bool full = false;       // a snake digesting what it swallowed: it takes nothing more
    bool puddle = false;
    bool dead = false;    // a unit's remains
    bool player = false;  // one of the player's units
    bool raftLayer = false;
    bool wallLayer = false;
    NameFacts name;
  };
  struct CellView {
    bool exists = false;  // the bar has the cell
    bool water = false;
    std::uint32_t first = 0;  // its children in Snapshot::kids, in the cell's order (gone ones too)
    std::uint32_t count = 0;
  };
  // What one look knows of the field: every cell's children with what the decisions ask of them,
  // each lane's summaries, each card's buttons, worked out once from the look decided on (and what
  // the bot has done since) and read by every decision. Nothing in it points into the world.
  struct Snapshot {
    bool built = false;
    std::array<CellView, field::kCells> cells{};
    std::vector<Kid> kids;
    std::array<int, field::kLanes> front{};          // frontColumn
    std::array<int, field::kLanes> awakeShooters{};  // shootersIn
    std::array<int, field::kLanes> producers{};      // producersIn
    std::array<int, field::kLanes> puddle{};
    // Per lane, what the awake units of its first n columns take a second (lanePower).
    std::array<std::array<float, field::kColumns + 1>, field::kLanes> powerBefore{};  // puddleColumn
    std::array<bool, field::kLanes> blockerAhead{};                                   // blockerAhead
    std::array<float, field::kLanes> nearest{};                                       // nearest
    std::array<float, field::kLanes> farthest{};                                      // farthest
    std::array<int, field::kLanes> health{};                       // laneHealth without flyers
    std::array<int, field::kLanes> healthAll{};                    // laneHealth with them
    std::array<bool, field::kLanes> giraffeIn{};                   // aimsUp, when the deck has a giraffe
    std::array<bool, field::kLanes> antiAirIn{};                   // aimsUp, when it has none
    std::array<std::vector<std::uint32_t>, field::kLanes> foesIn;  // foes_ by lane
    int standingProducers = 0;
    std::vector<std::int8_t> ready;  // per card slot: -1 not asked yet
    std::vector<std::int8_t> shown;
  };
  // Built on the first question after a look (or a press).
  const Snapshot& snapshot() const {
    if (!snapshot_.built) build(snapshot_);
    return snapshot_;
  }
  void build(Snapshot& s) const;
  bool sameCells() const;
  void buildCells(Snapshot& s) const;
  void addKid(Snapshot& s, const Picture& picture, bool asleep, bool full = false) const;
  std::span<const Kid> kidsOf(int cell) const;
  static std::span<const Kid> kidsOf(const Snapshot& s, int cell);
  // The bot's presses: a card or tool button, a point of the field.
  bool press(engine::Button& button);
  bool tap(engine::Vec2 at);

  bool collectPickups();
  void look();
  bool decide();
  bool ready(const Card& card) const;
  bool shown(const Card& card) const;
  bool placeCard(const Card& card, int cell);
  bool placeFirst(Role role, int cell);
  bool probeCard(const Card& card, int cell);
  bool refusedLately(int cell) const;
  const Card* readyCard(Role role) const;
  bool usable(const Card& card) const;

  static bool isUnit(const std::string& picture);
  bool isWater(int cell) const;
  bool emptyCell(int cell) const;  // a cell with nothing at all on it
  // Whether `card` may go on the cell now (the bar's rules, as a player knows them).
  bool fits(const Card& card, int cell) const;
  bool laneOpen(int lane) const;
  int shootersIn(int lane) const;
  int producersIn(int lane) const;
  int frontColumn(int lane) const;  // the column of the lane's frontmost unit, -1 for none
  bool blockerAhead(int lane) const;
  int laneHealth(int lane, bool flyers = false) const;
  bool covered(int lane) const;
  bool antiAir(int lane, float x) const;
  int backCell(const Card& card, int lane) const;
  const Card* richShooter(int reserve) const;
  float richGold() const;
  static bool hitsFlyers(const std::string& card);
  // The smallest x of a lane's walking monsters (1e9 for none); a swimming catfish passes under
  // every unit and is none of them.
  float nearest(int lane) const;
  float farthest(int lane) const;  // the largest x of them (1e9 for none)
  // Where a monster will be when a bomb placed now goes off.
  static float fuseX(const Foe& f);
  // Whether a blast centred on `cell` reaches a monster standing at x in `lane`.
  static bool inBlast(int cell, int lane, float x);
  // The free cell where `card`'s blast would take the most hit points and would reach `target`
  // (any monster when none); -1 for none. `worth` is the hit points taken there.
  int bombCell(const Card& card, const Foe* target, int* worth) const;
  bool bombOn(const Foe& target);

  // The puddles of the rain levels on land: a monster comes out of each once the final wave has
  // begun, behind whatever stands in front of it.
  int puddleColumn(int lane) const;  // the nearest puddle's column, kColumns for none
  bool guardCell(int cell) const;    // kept for the shooters that will face a puddle's monster
  bool nearTheEnd() const;           // the round bar is nearly full
  bool guardPuddles();
  bool hasBucket() const;  // the deck holds a bucket: the puddles behind the line get emptied

  bool emergency();
  bool crowdBomb();
  bool landCrowdBomb();
  bool witchBomb();
  bool flock();
  bool ringBells();
  bool raft();
  bool producer();
  bool shooter();
  bool blocker();
  bool mine();
  bool upgrade();
  bool bucket();

  // The water levels (17 to 40): the river, the clouds and the sea (bot_water.cpp).
  bool decideWater();
  bool behindTheLine();
  bool spareBomb();
  bool waterShooter();
  int shortfall(int lane) const;
  float lanePower(int lane) const;
  static float firepower(const std::string& card);
  bool waterFlock();
  bool waterProducer();
  int standingProducers() const;
  int airReserve() const;
  int antiAirCost() const;
  static int waterRank(const std::string& card);
  bool airDefence();
  bool removeAt(int cell);
  bool makeRoom(int lane, int from, int to);
  bool aimsUp(int lane, const std::string& card) const;

  // The flyers, which pass every unit but those that aim up (bot_air.cpp).
  float airDamage(const Foe& f) const;
  bool flyerStopped(const Foe& f) const;
  float newAirDamage(const Card& card, const Foe& f, int column, double delay) const;
  const Card* airCard() const;
  bool stopFlyers();
  bool freeUnitOn(int cell, bool mice) const;

  // The monsters that get past a lane's shooters: the catfish, the rushing runner and horse
  // (bot_cloud.cpp).
  bool longNight() const;  // the hard night levels of the clouds, where those come
  bool catfishGuarded(int lane) const;
  static bool comesFirst(const Foe& o, const Foe& f);
  bool stopperAhead(const Foe& f) const;
  bool catfishGuard();
  int stopperReserve() const;  // gold kept for a catfish guard
  bool stopRush();
  bool iceBlock();
  bool makeWay(const Foe& f);
  bool lastRound() const;
  bool lastStand();
  // The clouds (levels 25 to 32): a firefly under each, so that what walks there is seen.
  bool fireflies();
  bool behindTheMonsters(const SeenCloud& cloud, const Card* firefly);

  // --- the pace (bot.cpp): a plan of presses, made on a look at least the reaction time old and
  // pressed one at a time.
  struct Step {
    enum class Kind { Card, Tool, Cell, Pickup, Unpick, Disarm };
    Kind kind = Kind::Card;
    int index = 0;  // the card's button, or the cell
    engine::ObjectRef pickup;
  };
  // What the bot has done since the look it decides on: a person knows what their own hand did.
  struct Done {
    double t = 0;
    int cell = -1;
    int slot = -1;  // the card placed, -1 for the removal tool
    int cost = 0;
  };
  // What the snapshot's cells were last built from (sameCells).
  struct CellsFrom {
    bool known = false;
    bool sight = false;
    std::array<SeenCell, field::kCells> cells{};
    std::vector<SeenUnit> units;
    std::vector<Done> done;  // what the hand did after the look
  };
  void see();
  const Sight* decisionSight() const;
  bool mayPress() const;
  void runStep();
  bool pickupTapped(const engine::ObjectRef& p) const;
  void readDeck(const Sight& s);
  void addDone(const Done& d, const std::string& picture);

  engine::World& world_;
  BotPace pace_;
  BotView view_;
  // The looks not yet old enough, and the newest that is; and those let go, kept to be written
  // over (their buffers stay). Each in a box of its own, so that none is copied on the way.
  std::deque<std::unique_ptr<Sight>> sights_;
  std::vector<std::unique_ptr<Sight>> spareSights_;
  const Sight* sight_ = nullptr;  // the look being decided on, during act() only
  std::deque<Step> plan_;
  std::vector<Done> done_;
  std::vector<Done> refused_;                                 // cells that refused a card lately
  std::vector<std::pair<double, engine::ObjectRef>> tapped_;  // pickups already pressed
  double lastPress_ = -1e9;
  double decidedOn_ = -1;
  bool probing_ = false;  // the plan tries a card on a cell a cloud hides
  int planSlot_ = -1;     // the card the plan picked (-1: the removal tool), for the cell press after it
  mutable Snapshot snapshot_;
  mutable CellsFrom cellsFrom_;
  mutable std::vector<const Card*> choice_;   // placeFirst's cards, kept to save allocations
  mutable std::vector<int> taken_;            // bombCell's blast, likewise
  std::vector<const SeenCloud*> cloudOrder_;  // fireflies' clouds and the cells under one, likewise
  std::vector<int> underCloud_;
  // The facts of each picture met so far (by its number; known_ says which are worked out), worked
  // out once rather than for every unit at every look.
  mutable std::vector<NameFacts> names_;
  mutable std::vector<bool> known_;
  std::array<std::vector<const Card*>, static_cast<std::size_t>(Role::Skip) + 1> byRole_;  // dearest first
  bool hasBell_ = false;
  bool deckGiraffe_ = false;
  engine::Ref<Button_tap> bar_;
  bool deckRead_ = false;
  std::vector<Card> deck_;
  std::vector<Foe> foes_;
  std::vector<Foe> seen_;  // the last look's monsters, to tell how they move
  int calls_ = 0;
  int producers_ = 0;
  int level_ = 1;
  bool night_ = false;
  bool water_ = false;        // the lower lanes are water
  bool seenFlyer_ = false;    // a flyer has come this battle: every lane wants something that aims up
  bool seenCatfish_ = false;  // a catfish has come: every land lane wants a guard where they surface
  float gold_ = 0;
  double lookedAt_ = 0;   // game time of the look decided on before
  int upgradeCell_ = -1;  // a cell the removal tool has just emptied for a better shooter
  int standCell_ = -1;    // the same in the last round of a long night, where a mouse stood
  // Each cloud near the player's end (by its left edge): when a firefly was last seen under it, and
  // in which cell.
  struct Lit {
    float left = 0;
    double t = 0;
    int cell = -1;
  };
  std::vector<Lit> litAt_;
};

}  // namespace app
