/*
 * Runs adverts behind one replaceable network and reports their outcome through listeners.
 * Requests only deliver completions; pump, called through pumpAdverts, runs them and then gives
 * the network its frame. The fake records calls and answers as told, while the house adverts draw
 * their own page in the world. A house show goes from show, which reserves current_, through
 * onFrame, which builds the page, to finish, which removes it and reports the result.
 */
#include "platform/adverts.h"

#include <cmath>
#include <utility>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace engine {

const char* toString(AdvertShowState state) {
  switch (state) {
    case AdvertShowState::Skipped: return "skipped";
    case AdvertShowState::Completed: return "completed";
    case AdvertShowState::Unknown: return "unknown";
  }
  // Reached only by a value outside the enumerators.
  return "unknown";
}

const char* toString(AdvertShowError error) {
  switch (error) {
    case AdvertShowError::NotInitialized: return "not initialized";
    case AdvertShowError::NotReady: return "not ready";
    case AdvertShowError::AlreadyShowing: return "already showing";
    case AdvertShowError::InvalidArgument: return "invalid argument";
    case AdvertShowError::TurnedOff: return "turned off";
    case AdvertShowError::Unknown: return "unknown";
  }
  return "unknown";
}

// --- the network and its completions

namespace {
AdvertNetwork::Observer& observer() {
  static AdvertNetwork::Observer o;
  return o;
}

// Builds the house adverts on first use, so callers never get a null network.
std::shared_ptr<AdvertNetwork>& current() {
  static std::shared_ptr<AdvertNetwork> network;
  if (!network) network = std::make_shared<HouseAdverts>();
  return network;
}
}  // namespace

// Hands back the old observer so that a caller can put it back later.
AdvertNetwork::Observer AdvertNetwork::setObserver(Observer o) {
  Observer old = std::move(observer());
  observer() = std::move(o);
  return old;
}

int AdvertNetwork::pump(World& world) {
  std::deque<std::function<void()>> ready;
  // The queue is emptied into a local one first. A completion that adds another, for example by
  // asking for the next advert, then neither disturbs this loop nor runs before the next pump.
  ready.swap(completions_);
  for (auto& completion : ready) completion();
  // Runs after the completions, so what a frame queues waits for the next pump. The returned count
  // covers only the completions run above.
  onFrame(world);
  return static_cast<int>(ready.size());
}

void AdvertNetwork::deliverFailure(const std::string& placement, AdvertShowListener listener,
                                   AdvertShowError error, const std::string& message) {
  // The lambda keeps its own copies because the caller's strings may be gone when it runs. The
  // observer is looked up at that moment and hears the result before the listener; empty callbacks
  // are skipped, since calling an empty std::function throws.
  deliver([placement, listener = std::move(listener), error, message] {
    if (observer()) observer()(placement, "failed");
    if (listener.failure) listener.failure(placement, error, message);
  });
}

void AdvertNetwork::deliverComplete(const std::string& placement, AdvertShowListener listener,
                                    AdvertShowState state) {
  deliver([placement, listener = std::move(listener), state] {
    if (observer()) observer()(placement, toString(state));
    if (listener.complete) listener.complete(placement, state);
  });
}

// The reference does not keep the network alive; setAdverts may release it.
AdvertNetwork& adverts() { return *current(); }

// A null network brings back fresh house adverts. The previous network is returned, so the caller
// can keep it alive and reinstall it.
std::shared_ptr<AdvertNetwork> setAdverts(std::shared_ptr<AdvertNetwork> network) {
  auto previous = std::move(current());
  current() = network ? std::move(network) : std::make_shared<HouseAdverts>();
  return previous;
}

int pumpAdverts(World& world) {
  // A completion may install another network; this one stays alive until its pump is over.
  std::shared_ptr<AdvertNetwork> pumping = current();
  return pumping->pump(world);
}

// --- the fake

std::vector<std::string> FakeAdvertNetwork::idsOf(Op op) const {
  std::vector<std::string> ids;
  for (const Call& c : calls_)
    if (c.op == op) ids.push_back(c.id);
  return ids;
}

void FakeAdvertNetwork::initialize(const std::string& gameId, bool testMode, AdvertInitListener listener) {
  calls_.push_back({Op::Initialize, gameId, testMode});
  // Copied now, so changing initSucceeds after the call does not alter this answer.
  const bool ok = initSucceeds;
  deliver([ok, listener = std::move(listener)] {
    if (ok && listener.complete) listener.complete();
    if (!ok && listener.failed) listener.failed(AdvertInitError::InternalError, "told to fail");
  });
}

void FakeAdvertNetwork::load(const std::string& placementId) { calls_.push_back({Op::Load, placementId}); }

// Does not ask for an earlier load; only failShows decides between failure and showState.
void FakeAdvertNetwork::show(const std::string& placementId, AdvertShowListener listener) {
  calls_.push_back({Op::Show, placementId});
  if (failShows) {
    deliverFailure(placementId, std::move(listener), AdvertShowError::NotReady, "told to fail");
    return;
  }
  // Copies start out of the listener before the listener is moved away below, and delivers it
  // ahead of the completion.
  deliver([placementId, start = listener.start] {
    if (start) start(placementId);
  });
  deliverComplete(placementId, std::move(listener), showState);
}

// --- the house adverts

namespace {
constexpr int kScreenOrder = 1000;  // above every board and banner
constexpr Color kShade{0.08f, 0.1f, 0.14f, 0.97f};
constexpr Color kInk{0.97f, 0.95f, 0.88f, 1};
constexpr Color kCloseColor{0.85f, 0.3f, 0.25f, 1};

GameObject& uiObject(World& w, std::string name, GameObject* parent, Vec2 at, Vec2 size, int order) {
  GameObject& o = w.createObject(std::move(name), parent, at, false);
  o.addComponent<UiRect>(size, order);
  return o;
}

Text& uiText(World& w, std::string name, GameObject* parent, Vec2 at, Vec2 size, std::string text, int points,
             int order) {
  GameObject& o = uiObject(w, std::move(name), parent, at, size, order);
  return o.addComponent<Text>(std::move(text), points, kInk);
}
}  // namespace

HouseAdverts::HouseAdverts(std::map<std::string, Kind> placements) : placements_(std::move(placements)) {}

void HouseAdverts::initialize(const std::string& gameId, bool /*testMode*/, AdvertInitListener listener) {
  const bool ok = !gameId.empty();
  // Once initialized, the network stays so: a later call with an empty identifier reports failure
  // but does not undo it.
  initialized_ = initialized_ || ok;
  deliver([ok, listener = std::move(listener)] {
    if (ok && listener.complete) listener.complete();
    if (!ok && listener.failed) listener.failed(AdvertInitError::InvalidArgument, "no game identifier");
  });
}

void HouseAdverts::load(const std::string& placementId) {
  // A load that comes too early or names an unknown placement is dropped silently; the caller
  // learns of it from show.
  if (initialized_ && placements_.contains(placementId)) loaded_[placementId] = true;
}

// The first check that fails names the reason. The placement comes first because the later checks
// read its kind, and a turned-off interstitial is reported as such even before initialization. The
// listener is moved on just one path: into current_ on success, or into the failure report.
void HouseAdverts::show(const std::string& placementId, AdvertShowListener listener) {
  const auto kind = placements_.find(placementId);
  AdvertShowError error = AdvertShowError::Unknown;
  std::string why;
  if (kind == placements_.end()) {
    error = AdvertShowError::InvalidArgument;
    why = "no placement " + placementId;
  } else if (kind->second == Kind::Interstitial && settings::getString(kInterstitialSetting, "on") == "off") {
    error = AdvertShowError::TurnedOff;
    why = "interstitials are turned off";
  } else if (!initialized_) {
    error = AdvertShowError::NotInitialized;
    why = "the network is not initialized";
  } else if (current_) {
    error = AdvertShowError::AlreadyShowing;
    why = "another advert is showing";
  } else if (!loaded_[placementId]) {
    error = AdvertShowError::NotReady;
    why = placementId + " is not loaded";
  } else {
    // One load pays for one show; the placement has to be loaded again before the next.
    loaded_[placementId] = false;
    current_ = std::make_unique<Show>();
    current_->placement = placementId;
    current_->kind = kind->second;
    current_->listener = std::move(listener);
    // Also keeps the remainder below from dividing by zero. With three pages the shows use 0, 1, 2
    // and then 0 again.
    if (pages_.empty()) {
      current_->page = {"button", "Critter Lanes", ""};
    } else {
      current_->page = pages_[nextPage_++ % pages_.size()];
    }
    return;  // the page opens at the next frame
  }
  deliverFailure(placementId, std::move(listener), error, why);
}

void HouseAdverts::onFrame(World& world) {
  if (!current_) return;
  // The first frame after show builds the page and announces the start; the check for a vanished
  // screen has to wait until there is one.
  if (!current_->built) {
    build(world, *current_);
    deliver([placement = current_->placement, start = current_->listener.start] {
      if (start) start(placement);
    });
    return;
  }
  // A page taken away with its scene ends the show.
  if (!current_->screen) finish(AdvertShowState::Unknown);
}

// Ends the current show, whether the page ran out, was closed or vanished. Taking current_ out
// first makes a repeated call return at once and lets a new show be accepted.
void HouseAdverts::finish(AdvertShowState state) {
  if (!current_) return;
  std::unique_ptr<Show> done = std::move(current_);
  // The screen is already gone when the scene took it away, so only a living one is destroyed.
  if (GameObject* screen = done->screen.get()) screen->world().destroy(*screen);
  deliverComplete(done->placement, std::move(done->listener), state);
}

void HouseAdverts::build(World& w, Show& show) {
  show.built = true;
  const Vec2 mid{kCanvasWidth / 2, kCanvasHeight / 2};
  GameObject& root = uiObject(w, kScreenName, nullptr, mid, {kCanvasWidth, kCanvasHeight}, kScreenOrder);
  root.addComponent<Image>("", kShade);  // takes every press that misses the page's buttons
  auto& screen = root.addComponent<HouseAdvertScreen>();
  // A weak pointer, so an open page does not keep a replaced network alive. It is empty unless a
  // shared_ptr owns the network, and then the page could not report its end.
  screen.network = weak_from_this();
  screen.kind = show.kind;
  screen.watchToEnd = watchToEnd_;

  GameObject& page = uiObject(w, kPageName, &root, {560, 560}, {620, 620}, kScreenOrder + 1);
  page.addComponent<Image>(show.page.picture, Color{1, 1, 1, 1});
  // A press on the picture reports a click and leaves the show running. The placement and callback
  // are copied because the show may be over when the click is delivered.
  page.addComponent<Button>().addListener([weak = weak_from_this()] {
    auto self = weak.lock();
    if (!self || !self->current_) return;
    self->deliver([placement = self->current_->placement, click = self->current_->listener.click] {
      if (click) click(placement);
    });
  });
  uiText(w, "AdvertTitle", &root, {1330, 720}, {900, 140}, show.page.title, 84, kScreenOrder + 1).bold = true;
  uiText(w, "AdvertText", &root, {1330, 460}, {900, 360}, show.page.text, 40, kScreenOrder + 1);
  screen.countdown = &uiText(w, "AdvertCountdown", &root, {1700, 990}, {160, 100}, "", 56, kScreenOrder + 1);

  GameObject& close = uiObject(w, kCloseName, &root, {1850, 1010}, {100, 100}, kScreenOrder + 2);
  close.addComponent<Image>("button", kCloseColor);
  close.addComponent<Text>("X", 60, kInk).bold = true;
  // The button holds a checked reference, so a press after the screen is gone does nothing.
  const Ref<HouseAdvertScreen> ref(&screen);
  close.addComponent<Button>().addListener([ref] {
    if (HouseAdvertScreen* s = ref.get()) s->close();
  });
  // An interstitial's close button waits; a rewarded page may be left at any time.
  close.setActive(show.kind == Kind::Rewarded);
  screen.closeButton = close.ref();
  show.screen = root.ref();
}

// Counts the page's time. A rewarded page, or any page with watchToEnd, completes by itself at the
// end; otherwise an interstitial only reveals its close button and waits for the press.
void HouseAdvertScreen::update() {
  if (over_) return;
  elapsed_ += world().frameSeconds();
  const bool rewarded = kind == HouseAdverts::Kind::Rewarded;
  const double length = rewarded ? HouseAdverts::kRewardedSeconds : HouseAdverts::kCloseAfter;
  const double left = length - elapsed_;
  // Rounded up, so 4.2 seconds left reads 5 and the last fraction reads 1; the text goes blank at
  // zero.
  if (Text* t = countdown.get()) t->text = left > 0 ? std::to_string(static_cast<int>(std::ceil(left))) : "";
  if (left > 0) return;
  if (rewarded || watchToEnd) {
    // Set before finish, which acts on whichever show is current: a second call from this page
    // could otherwise end a later one.
    over_ = true;
    if (auto n = network.lock()) n->finish(AdvertShowState::Completed);
    return;
  }
  if (GameObject* c = closeButton.get()) c->setActive(true);
}

void HouseAdvertScreen::close() {
  if (over_) return;
  // Only a rewarded page left before its full length counts as skipped; closing an interstitial
  // counts as completed.
  const bool early = kind == HouseAdverts::Kind::Rewarded && elapsed_ < HouseAdverts::kRewardedSeconds;
  over_ = true;
  if (auto n = network.lock()) n->finish(early ? AdvertShowState::Skipped : AdvertShowState::Completed);
}

}  // namespace engine
