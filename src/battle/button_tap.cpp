#include "battle/button_tap.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <string_view>

#include "battle/battle_events.h"
#include "battle/field.h"
#include "data/card_catalogue.h"
#include "data/counters.h"
#include "data/game_localize.h"
#include "data/physics_layers.h"
#include "data/sqlite.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/sprite.h"

namespace {
// Tags compared in per-step code, interned once.
const engine::Tag kDeadTag("Dead");
const engine::Tag kGroundTag("Ground");
const engine::Tag kMugTag("Mug");
const engine::Tag kPlayerTag("Player");
const engine::Tag kPuddleTag("Puddle");
}  // namespace

namespace {

constexpr int kWallLayer = physicsLayer("Wall");
constexpr int kRaftLayer = physicsLayer("Raft");
// The layers of the units a bell wakes: a sleeping card's unit is on the layer of its name.
const std::vector<int> kSleeperLayers = [] {
  std::vector<int> layers;
  for (const CardRow& r : cardtable::kRows)
    if (r.traits.sleeps) layers.push_back(physicsLayer(r.name));
  return layers;
}();

bool sleeper(const engine::GameObject& o) {
  return std::find(kSleeperLayers.begin(), kSleeperLayers.end(), o.layer()) != kSleeperLayers.end();
}

// What stands on a cell, oldest first.
std::vector<engine::GameObject*> standing(const engine::GameObject& cell) {
  std::vector<engine::GameObject*> out;
  // A reference that yields no object is skipped, so the counts and indexes used by decide() and
  // useTrumpet() cover live objects alone.
  for (const engine::ObjectRef& child : cell.children())
    if (engine::GameObject* o = child.get()) out.push_back(o);
  return out;
}

void show(const engine::ObjectRef& o, bool on) {
  if (engine::GameObject* p = o.get()) p->setActive(on);
}

template <class T>
T* at(const std::vector<engine::Ref<T>>& list, int index) {
  // An index outside the list and an empty reference both come back as null, so callers need a
  // single test, and a list shorter than buttons does no harm.
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(index)].get();
}

}  // namespace

void Button_tap::listen(engine::Button& button, const engine::Ref<Button_tap>& tap,
                        void (Button_tap::*handler)()) {
  // The reference is captured by value and resolved at each press, so a press that arrives after
  // the bar is gone does nothing.
  button.addListener([tap, handler] {
    if (Button_tap* t = tap.get()) (t->*handler)();
  });
}

void Button_tap::wire() {
  const engine::Ref<Button_tap> self(this);
  // The captured index is also the index into blacks and fillers, so the three lists must keep the
  // same order.
  for (std::size_t k = 0; k < buttons.size(); ++k)
    if (engine::Button* b = buttons[k].get())
      b->addListener([self, k] {
        if (Button_tap* t = self.get()) t->OnButtonClick(static_cast<int>(k));
      });
  // A cell takes presses through a button of its own; a unit standing on it lets them through.
  for (std::size_t p = 0; p < blocks.size(); ++p) {
    engine::GameObject* cell = blocks[p].get();
    if (!cell) continue;
    engine::Button* b = cell->getComponent<engine::Button>();
    if (!b) b = &cell->addComponent<engine::Button>();
    // The index becomes the cell position that spawn() turns into a lane, so the order of blocks
    // matters.
    b->addListener([self, p] {
      if (Button_tap* t = self.get()) t->OnBlockClick(static_cast<int>(p));
    });
  }
  if (engine::Button* b = trumpetButton.get()) listen(*b, self, &Button_tap::onTrumpetClick);
}

void Button_tap::onCreate() {
  // Wiring and the catalogue come before the database read, because a failed or empty read leaves
  // this method early. The listeners then exist, but no card button is switched on below.
  wire();
  catalogue_ = TotalPlayer::getListCards();
  if (!total)
    if (const engine::GameObject* events = world().find("EventSystem"))
      total = events->getComponent<TotalPlayer>();
  if (const TotalPlayer* t = total.get()) players = t->players;
  if (!gold) gold = Gold::onBoard(world());
  try {
    const std::vector<Player> rows = SQLite::getPlayer();
    if (rows.empty()) return;
    player = rows.front();
  } catch (const std::exception& e) {
    engine::log(e.what());
    return;
  }

  // Below level 7 the level is itself the number of buttons: level 4 switches on buttons 0 to 3.
  // From level 7 on the number comes from the player's slot value. Buttons beyond it are left as
  // they are, not switched off.
  const int shown = player.level < 7 ? player.level : counters::add(player.slot, 6);
  for (int k = 0; k < shown && static_cast<std::size_t>(k) < buttons.size(); ++k)
    if (engine::Button* b = at(buttons, k)) b->gameObject().setActive(true);

  // Matches the initial pause and speed flags, which are both false.
  world().setTimeScale(1);

  if (engine::GameObject* board = pauseBoard.get())
    if (auto* caption = board->getComponentInChildren<engine::Text>(true)) {
      try {
        caption->text = GameLocalize::getGame(GameLocalize::KeyPause);
      } catch (const std::exception& e) {
        engine::log(e.what());
      }
    }
}

bool Button_tap::selectNext(int step) {
  const int n = static_cast<int>(buttons.size());
  if (n == 0 || (step != 1 && step != -1)) return false;
  const int from = currentBlack ? currentPosition : (step > 0 ? -1 : n);
  for (int i = 1; i <= n; ++i) {
    const int k = ((from + step * i) % n + n) % n;
    if (k == from && currentBlack) break;
    const engine::Button* button = at(buttons, k);
    if (!button || !button->gameObject().activeInHierarchy()) continue;
    if (const engine::Image* fill = at(fillers, k); fill && fill->enabled()) continue;
    OnButtonClick(k);
    return true;
  }
  return static_cast<bool>(currentBlack);
}

void Button_tap::OnButtonClick(int position) {
  if (position < 0 || static_cast<std::size_t>(position) >= buttons.size()) return;
  if (const engine::Image* fill = at(fillers, position); fill && fill->enabled()) {
    // Still cooling down: the card says so (a buzz and a shake).
    ++refusals;
    if (engine::Button* b = at(buttons, position)) ++b->refused;
    world().queueOneShot(std::string(engine::kRefusedClip));
    return;
  }

  currentPosition = position;
  engine::Button* button = at(buttons, position);
  if (TotalPlayer* t = total.get(); t && button)
    if (const auto* picture = button->getComponent<engine::Image>()) t->currentSprite = picture->picture;

  const engine::ObjectRef previous = currentBlack;
  show(previous, false);
  currentButton = button;
  const engine::ObjectRef black = static_cast<std::size_t>(position) < blacks.size()
                                      ? blacks[static_cast<std::size_t>(position)]
                                      : engine::ObjectRef();
  if (previous == black) {
    currentBlack.reset();  // the selected card pressed again
  } else {
    currentBlack = black;
    show(black, true);
  }

  trumpet = false;
  show(trumpetBlack, false);
}

void Button_tap::OnBlockClick(int position) {
  if (position < 0 || static_cast<std::size_t>(position) >= blocks.size()) return;
  // Stored before the branch because place(), spawn() and useTrumpet() read the cell from here.
  // With neither mode active, the press has no other effect.
  currentBlock = blocks[static_cast<std::size_t>(position)];
  if (currentBlack) {
    place(position);
  } else if (trumpet) {
    useTrumpet();
  }
}

void Button_tap::deselect() {
  show(currentBlack, false);
  currentBlack.reset();
}

void Button_tap::place(int position) {
  // The selected card is the one whose picture was on the pressed button.
  int card = -1;
  if (const TotalPlayer* t = total.get())
    for (std::size_t j = 0; j < catalogue_.size() && j < t->cardSprite.size(); ++j)
      if (t->cardSprite[j] == t->currentSprite) card = static_cast<int>(j);

  // Spent even when the cell refuses the card.
  deselect();

  const engine::GameObject* cell = currentBlock.get();
  if (card < 0 || !cell) return;
  const Card& entry = catalogue_[static_cast<std::size_t>(card)];
  const engine::TemplateRef unit =
      static_cast<std::size_t>(card) < players.size() ? players[static_cast<std::size_t>(card)] : nullptr;

  switch (decide(*cell, entry.name)) {
    case Outcome::Refuse:
      ++refusals;
      world().queueOneShot(std::string(engine::kRefusedClip));
      return;
    case Outcome::Place:
      // A card whose unit is not in the game yet cannot be placed (the bucket never places one).
      if (unit) spawn(unit, entry.gold, position);
      return;
    case Outcome::Bucket: {
      // The bucket empties the puddle and is paid for like a unit.
      world().destroy(*standing(*cell).front());
      startCoolDown();
      if (Gold* g = gold.get()) g->setGold(-entry.gold);
      BattleEvents::emit(world().time(), "place", {{"card", entry.name}, {"cell", position}});
      return;
    }
  }
}

bool Button_tap::wouldPlace(int position) const {
  if (trumpet) return true;
  if (!currentBlack || position < 0 || static_cast<std::size_t>(position) >= blocks.size()) return false;
  const TotalPlayer* t = total.get();
  const engine::GameObject* cell = blocks[static_cast<std::size_t>(position)].get();
  if (!t || !cell) return false;
  for (std::size_t j = 0; j < catalogue_.size() && j < t->cardSprite.size(); ++j)
    if (t->cardSprite[j] == t->currentSprite) {
      const Outcome o = decide(*cell, catalogue_[j].name);
      return o == Outcome::Bucket || (o == Outcome::Place && j < players.size() && players[j]);
    }
  return false;
}

// The placement rules: the first rule that applies decides. They look only at how many things stand
// on the cell and at their tags and layers.
Button_tap::Outcome Button_tap::decide(const engine::GameObject& cell, const std::string& card) const {
  const std::vector<engine::GameObject*> on = standing(cell);
  const std::size_t n = on.size();
  const CardTraits& traits = CardCatalogue::traitsOf(card);
  const Placement kind = traits.placement;

  // A bell is only any use next to a unit it can wake.
  if (kind == Placement::Bell)
    return std::any_of(on.begin(), on.end(), [](const engine::GameObject* o) { return sleeper(*o); })
               ? Outcome::Place
               : Outcome::Refuse;

  if (cell.compareTag(kGroundTag)) {
    if (n == 0 && kind != Placement::Floater) return Outcome::Place;
    if (kind == Placement::Pedestal) return Outcome::Place;
    if (n == 1 && on[0]->compareTag(kDeadTag)) return Outcome::Place;
    if (n == 1 && kind == Placement::Wall) return Outcome::Place;
    if (n == 1 && on[0]->onLayer(kWallLayer)) return Outcome::Place;
    if (n == 1 && on[0]->compareTag(kPuddleTag) && kind == Placement::Bucket) return Outcome::Bucket;
    return Outcome::Refuse;
  }

  // Water: only what floats goes on open water; a raft carries most units.
  if (n == 0 && traits.floats()) return Outcome::Place;
  if (n == 1 && on[0]->onLayer(kRaftLayer)) return traits.ridesRafts ? Outcome::Place : Outcome::Refuse;
  if (n == 1 && on[0]->compareTag(kDeadTag)) return Outcome::Place;
  if (n == 2 && on[1]->compareTag(kDeadTag)) return Outcome::Place;
  if (n == 2 && kind == Placement::Wall) return Outcome::Place;
  if (n == 2 && on[1]->onLayer(kWallLayer)) return Outcome::Place;
  return Outcome::Refuse;
}

const CardTraits& Button_tap::traitsOf(const engine::TemplateRef& unit) const {
  for (std::size_t j = 0; j < players.size() && j < catalogue_.size(); ++j)
    if (unit && players[j] == unit) return CardCatalogue::traitsOf(catalogue_[j].name);
  return CardCatalogue::traitsOf("");
}

void Button_tap::startCoolDown() {
  // Relies on currentPosition, which deselect() leaves alone, so the right button cools down
  // although the selection is already spent.
  if (engine::Image* fill = at(fillers, currentPosition)) fill->setEnabled(true);
}

void Button_tap::spawn(const engine::TemplateRef& spawnPlayer, int spawnGold, int position) {
  if (!spawnPlayer || traitsOf(spawnPlayer).placement == Placement::Bucket) return;
  engine::GameObject* cell = currentBlock.get();
  if (!cell) return;

  engine::GameObject& unit = world().instantiate(spawnPlayer, cell->position(), 0, cell);
  // The unit's lane is carried by its sprite's order; rafts and pedestals lie under what stands on
  // them, a wall in front of it and a bell above everything.
  int order = field::unitOrder(field::laneOfCell(position)) + traitsOf(spawnPlayer).drawOrder;
  engine::Sprite* sprite = unit.getComponent<engine::Sprite>();
  if (!sprite) sprite = unit.getComponentInChildren<engine::Sprite>(true);
  if (sprite) sprite->sortingOrder = order;

  startCoolDown();
  if (Gold* g = gold.get()) g->setGold(-spawnGold);

  std::string card;
  for (std::size_t j = 0; j < players.size() && j < catalogue_.size(); ++j)
    if (players[j] == spawnPlayer) card = catalogue_[j].name;
  BattleEvents::emit(world().time(), "place", {{"card", card}, {"cell", position}});
}

void Button_tap::useTrumpet() {
  trumpet = false;
  show(trumpetBlack, false);

  const engine::GameObject* cell = currentBlock.get();
  if (!cell) return;
  const std::vector<engine::GameObject*> on = standing(*cell);
  // The unit sent home, with the removal's sound (a presentation cue, nothing the battle reads).
  const auto remove = [this](engine::GameObject& unit) {
    world().destroy(unit);
    world().queueOneShot("remove");
  };
  // Under a wall or on a raft: the unit goes, what carries or shields it stays.
  if (on.size() >= 2)
    for (engine::GameObject* o : on)
      if (o->compareTag(kPlayerTag) && !o->onLayer(kWallLayer)) {
        remove(*o);
        return;
      }
  if (on.empty() || on[0]->compareTag(kPuddleTag) || on[0]->compareTag(kMugTag)) return;
  if (on.size() == 2) {
    remove(*on[1]);
  } else if (on.size() == 1) {
    remove(*on[0]);
  }
}

void Button_tap::onTrumpetClick() {
  trumpet = !trumpet;
  show(trumpetBlack, trumpet);
  // Runs whether the tool was just armed or disarmed, so a cell press cannot find both modes
  // active.
  if (currentBlack) deselect();
}

bool Button_tap::cancel() {
  // Read before the clearing below, which would make the answer false every time.
  const bool any = currentBlack || trumpet;
  deselect();
  trumpet = false;
  show(trumpetBlack, false);
  return any;
}

void Button_tap::onPauseClick() {
  // Pausing and resuming both end fast mode: from 1.5 the scale goes to 0 and then to 1, so flag
  // and icon must return to normal as well.
  speed = false;
  if (engine::Image* image = speedImage.get()) image->picture = speedSprite[0];
  pause = !pause;
  world().setTimeScale(pause ? 0.0f : 1.0f);
  show(pauseBoard, pause);
}

void Button_tap::onSpeedClick() {
  // Time also stands still once the battle is won or lost; the speed button must not restart it.
  if (pause || world().timeScale() == 0) return;
  speed = !speed;
  world().setTimeScale(speed ? FastScale : 1.0f);
  if (engine::Image* image = speedImage.get()) image->picture = speedSprite[speed ? 1 : 0];
}
