// The reference player's hand: it looks every few frames, decides on a look at least its reaction
// time old, and makes the presses a decision plans one at a time, no closer together than its pace.
#include <algorithm>
#include <memory>
#include <utility>

#include "app/bot.h"
#include "app/bot_tuning.h"
#include "battle/button_tap.h"

namespace app {

using namespace botrules;

namespace {
Button_tap* findBar(engine::World& w) {
  Button_tap* bar = nullptr;
  w.forEachObject([&](engine::GameObject& o) {
    if (!bar)
      if (auto* b = o.getComponent<Button_tap>()) bar = b;
  });
  return bar;
}
// How long the pickups pressed are remembered, in seconds: long enough for one on its way to the
// counter to be out of sight.
constexpr double kTappedMemory = 3.0;
// What the bot has done is remembered this long: longer than any look it decides on is old.
constexpr double kDoneMemory = 5.0;
// A cell that refused a card is not tried again for this long, in seconds.
constexpr double kRefusedMemory = 10.0;
// A press time and the pace's gap are compared with this much room for the sums of fixed steps.
constexpr double kSlack = 1e-9;
}  // namespace

void Bot::act() {
  if (world_.timeScale() == 0) return;
  // Looked up once per scene: a new scene (a retry) has a new bar.
  if (!bar_) bar_ = findBar(world_);
  if (++calls_ % kThinkEvery == 0) see();
  if (!mayPress()) return;
  if (!plan_.empty()) {
    runStep();
    return;
  }
  const Sight* s = decisionSight();
  if (!s || s->t <= decidedOn_) return;
  decidedOn_ = s->t;
  sight_ = s;
  if (!deckRead_) readDeck(*s);
  look();
  if (!collectPickups()) decide();
  if (!plan_.empty()) runStep();
  // The look may be let go at the next one: nothing keeps it past this call.
  sight_ = nullptr;
}

void Bot::see() {
  const double now = world_.timeExact();
  if (spareSights_.empty()) {
    sights_.push_back(std::make_unique<Sight>());
  } else {
    sights_.push_back(std::move(spareSights_.back()));
    spareSights_.pop_back();
  }
  view_.look(*sights_.back());
  // Only the newest look that is old enough to act on, and those still too young, are kept.
  while (sights_.size() > 1 && now - sights_[1]->t >= pace_.reaction - kSlack) {
    spareSights_.push_back(std::move(sights_.front()));
    sights_.pop_front();
  }
  std::erase_if(done_, [&](const Done& d) { return now - d.t > kDoneMemory; });
  std::erase_if(refused_, [&](const Done& d) { return now - d.t > kRefusedMemory; });
  std::erase_if(tapped_, [&](const auto& p) { return now - p.first > kTappedMemory; });
}

const Sight* Bot::decisionSight() const {
  const double now = world_.timeExact();
  if (sights_.empty() || now - sights_.front()->t < pace_.reaction - kSlack) return nullptr;
  return sights_.front().get();
}

bool Bot::mayPress() const {
  return world_.timeExact() - lastPress_ >= 1.0 / pace_.pressesPerSecond - kSlack;
}

bool Bot::press(engine::Button& button) {
  lastPress_ = world_.timeExact();
  return button.press();
}

bool Bot::tap(engine::Vec2 at) {
  lastPress_ = world_.timeExact();
  return world_.pointerDown(at);
}

// The next press of the plan. The checks that follow a cell's press cost no press when there is
// nothing to take back.
void Bot::runStep() {
  Button_tap* bar = bar_.get();
  const Step step = plan_.front();
  plan_.pop_front();
  if (!bar) {
    plan_.clear();
    return;
  }
  auto picked = [&](int button) {
    const auto k = static_cast<std::size_t>(button);
    const engine::GameObject* black = k < bar->blacks.size() ? bar->blacks[k].get() : nullptr;
    return black && black->activeSelf();
  };
  auto armed = [&] {
    const engine::GameObject* black = bar->trumpetBlack.get();
    return black && black->activeSelf();
  };
  const Card* card = planSlot_ >= 0 && planSlot_ < static_cast<int>(deck_.size())
                         ? &deck_[static_cast<std::size_t>(planSlot_)]
                         : nullptr;
  switch (step.kind) {
    case Step::Kind::Card:
      if (auto* b = bar->buttons.at(static_cast<std::size_t>(step.index)).get()) press(*b);
      break;
    case Step::Kind::Tool:
      if (engine::Button* b = bar->trumpetButton.get()) press(*b);
      break;
    case Step::Kind::Cell: {
      tap(field::cellCenter(step.index));
      // A press nothing took leaves the card picked (the tool armed): taken back next.
      if (card && picked(card->button)) {
        plan_.push_front({Step::Kind::Unpick, card->button, {}});
        refused_.push_back({world_.timeExact(), step.index, planSlot_, 0});
      } else if (card && probing_ && !view_.cooling(card->button)) {
        // A probe under a cloud that the cell refused: the card stays bright, not cooling down.
        refused_.push_back({world_.timeExact(), step.index, planSlot_, 0});
      } else if (!card && armed()) {
        plan_.push_front({Step::Kind::Disarm, 0, {}});
      } else {
        addDone({world_.timeExact(), step.index, planSlot_, card ? card->cost : 0},
                card ? card->name : std::string());
      }
      break;
    }
    case Step::Kind::Unpick:
      if (picked(step.index))
        if (auto* b = bar->buttons.at(static_cast<std::size_t>(step.index)).get()) press(*b);
      break;
    case Step::Kind::Disarm:
      if (armed())
        if (engine::Button* b = bar->trumpetButton.get()) press(*b);
      break;
    case Step::Kind::Pickup: {
      engine::Vec2 at;
      if (BotView::stillThere({step.pickup, {}}, at)) tap(at);
      break;
    }
  }
}

void Bot::addDone(const Done& d, const std::string& picture) {
  done_.push_back(d);
  snapshot_.built = false;
  const Card* card = d.slot >= 0 ? &deck_[static_cast<std::size_t>(d.slot)] : nullptr;
  // Under a cloud the cell shows nothing new: the player remembers what they did there.
  if (!card || card->role == Role::Bucket) {
    view_.emptied(d.cell);
  } else if (card->role == Role::Bomb || card->role == Role::Flame || card->role == Role::Freeze ||
             card->role == Role::Flock) {
    // A bomb, the flame, the ice block and the dove are gone within seconds of going off: what the
    // hand did is remembered (done_) while the fuse burns, not as a unit standing under the cloud.
  } else {
    view_.placed(d.cell, picture);
    if (card->role == Role::Producer) ++producers_;
  }
}

// The pickups of the look, one press each, the first not pressed yet.
bool Bot::collectPickups() {
  if (!sight_) return false;
  for (const SeenPickup& p : sight_->pickups) {
    if (pickupTapped(p.self)) continue;
    tapped_.emplace_back(world_.timeExact(), p.self);
    plan_.push_back({Step::Kind::Pickup, 0, p.self});
    return true;
  }
  return false;
}

bool Bot::pickupTapped(const engine::ObjectRef& p) const {
  return std::any_of(tapped_.begin(), tapped_.end(), [&](const auto& t) { return t.second == p; });
}

// The removal tool on `cell`: armed, then pressed on the cell (and put away again if the press found
// nothing to take). False when the tool is not there to arm.
bool Bot::removeAt(int cell) {
  if (!bar_ || !sight_ || !sight_->toolUsable) return false;
  plan_.push_back({Step::Kind::Tool, 0, {}});
  plan_.push_back({Step::Kind::Cell, cell, {}});
  planSlot_ = -1;
  probing_ = false;
  return true;
}

}  // namespace app
