/*
 * Keeps the network in use and the observer in the current Context, and turns each show into
 * callbacks queued on that network. In the house network, show checks the request and stores a
 * single current Show; onFrame then opens its page and counts the time. Either onFrame or the
 * page's close callback leads to finish, which clears the show and queues the result. The fake
 * makes none of those checks and answers from its public fields.
 */
#include "platform/facilities/adverts.h"

#include <cmath>
#include <utility>

#include "platform/context.h"
#include "platform/facilities/facilities.h"
#include "platform/presenter.h"
#include "platform/settings.h"
#include "platform/world.h"

namespace engine {

const char* toString(AdvertShowState state) {
  switch (state) {
    case AdvertShowState::Skipped: return "skipped";
    case AdvertShowState::Completed: return "completed";
    case AdvertShowState::Unknown: return "unknown";
  }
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
struct AdvertState {
  AdvertNetwork::Observer observer;
  std::shared_ptr<AdvertNetwork> network;
  bool registered = false;  // with the frame services (facilities.h)
};

AdvertNetwork::Observer& observer() { return context().get<AdvertState>().observer; }

// Fills an empty slot with a house network, so callers can dereference the result. Registration
// happens once per context and is not repeated when another network is installed.
std::shared_ptr<AdvertNetwork>& current() {
  AdvertState& state = context().get<AdvertState>();
  if (!state.network) state.network = std::make_shared<HouseAdverts>();
  if (!state.registered) {
    state.registered = true;
    registerFacilities();
  }
  return state.network;
}
}  // namespace

AdvertNetwork::Observer AdvertNetwork::setObserver(Observer o) {
  Observer old = std::move(observer());
  observer() = std::move(o);
  return old;
}

int AdvertNetwork::pump(World& world) {
  int ran = 0;
  if (!completions_.empty()) {
    std::deque<std::function<void()>> ready;
    // Completions queued by these callbacks go into the emptied member queue and wait for the next
    // pump, so the loop never walks a deque that is growing.
    ready.swap(completions_);
    for (auto& completion : ready) completion();
    ran = static_cast<int>(ready.size());
  }
  // Comes after the callbacks, so a show started by one of them can open its page in this same
  // pump.
  onFrame(world);
  return ran;
}

void AdvertNetwork::deliverFailure(const std::string& placement, AdvertShowListener listener,
                                   AdvertShowError error, const std::string& message) {
  // Captures copies, since the caller's strings may be gone by then. The observer is looked up
  // when this runs, not when it is queued, and hears before the listener.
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

AdvertNetwork& adverts() { return *current(); }

std::shared_ptr<AdvertNetwork> setAdverts(std::shared_ptr<AdvertNetwork> network) {
  // Never null: current() makes a house network if there was none. Completions still queued in the
  // old network stay with it and do not run from pumpAdverts unless it is installed again.
  auto previous = std::move(current());
  current() = network ? std::move(network) : std::make_shared<HouseAdverts>();
  return previous;
}

bool advertCoversGame() { return current()->coversGame(); }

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
  const bool ok = initSucceeds;
  deliver([ok, listener = std::move(listener)] {
    if (ok && listener.complete) listener.complete();
    if (!ok && listener.failed) listener.failed(AdvertInitError::InternalError, "told to fail");
  });
}

void FakeAdvertNetwork::load(const std::string& placementId) { calls_.push_back({Op::Load, placementId}); }

void FakeAdvertNetwork::show(const std::string& placementId, AdvertShowListener listener) {
  calls_.push_back({Op::Show, placementId});
  if (failShows) {
    deliverFailure(placementId, std::move(listener), AdvertShowError::NotReady, "told to fail");
    return;
  }
  // start is copied out before the listener is moved into the second completion; both run in one
  // pump, start first.
  deliver([placementId, start = listener.start] {
    if (start) start(placementId);
  });
  deliverComplete(placementId, std::move(listener), showState);
}

// --- the house adverts

namespace {
// Real seconds add up frame by frame; a hair of slack so that 50 frames of 0.1 s make 5 s.
constexpr double kSlack = 1e-9;
}  // namespace

HouseAdverts::HouseAdverts(std::map<std::string, Kind> placements) : placements_(std::move(placements)) {}

void HouseAdverts::initialize(const std::string& gameId, bool /*testMode*/, AdvertInitListener listener) {
  const bool ok = !gameId.empty();
  // A later failure does not undo an earlier success. Set here rather than in the completion, so
  // load already works straight after this call.
  initialized_ = initialized_ || ok;
  deliver([ok, listener = std::move(listener)] {
    if (ok && listener.complete) listener.complete();
    if (!ok && listener.failed) listener.failed(AdvertInitError::InvalidArgument, "no game identifier");
  });
}

// A load before a successful initialize, or for an unknown placement, is dropped silently and not
// remembered.
void HouseAdverts::load(const std::string& placementId) {
  if (initialized_ && placements_.contains(placementId)) loaded_[placementId] = true;
}

// The order of the tests decides which error is reported: an interstitial that is turned off says
// so even on a network never initialized.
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
    loaded_[placementId] = false;
    // Set before the page opens, so a second show in the same frame fails as already showing.
    current_ = std::make_unique<Show>();
    current_->placement = placementId;
    current_->kind = kind->second;
    current_->listener = std::move(listener);
    current_->page =
        pages_.empty() ? HouseAdvertPage{"button", "Critter Lanes", ""} : pages_[nextPage_++ % pages_.size()];
    return;  // the page opens at the next frame
  }
  deliverFailure(placementId, std::move(listener), error, why);
}

void HouseAdverts::open(Show& show) {
  show.open = true;
  deliver([placement = show.placement, start = show.listener.start] {
    if (start) start(placement);
  });
  // Without a screen the show still counts as open and its time still runs.
  if (!screen_) return;
  AdvertPage page;
  page.picture = show.page.picture;
  page.name = show.page.title;
  page.description = show.page.text;
  // A rewarded page may be left at any time (and then rewards nothing); an interstitial waits.
  page.closable = show.kind == Kind::Rewarded;
  // Weak, so a page that outlives the network does not keep it alive, and closing it then does
  // nothing.
  page.onClose = [weak = weak_from_this()] {
    if (auto self = weak.lock()) self->close();
  };
  screen_->showAdvert(std::move(page));
}

void HouseAdverts::onFrame(World& world) {
  if (!current_) return;
  Show& show = *current_;
  // The frame that opens the page adds no time; counting starts with the next one.
  if (!show.open) {
    open(show);
    return;
  }
  show.elapsed += world.frameSeconds();
  const bool rewarded = show.kind == Kind::Rewarded;
  const double left = (rewarded ? kRewardedSeconds : kCloseAfter) - show.elapsed - kSlack;
  // Otherwise an interstitial stays up at zero and becomes closable below. finish destroys the
  // Show, so the reference must not be used after it.
  if (left <= 0 && (rewarded || watchToEnd_ || !screen_)) {
    finish(AdvertShowState::Completed);
    return;
  }
  if (AdvertPage* page = screen_ ? screen_->advert() : nullptr) {
    // Rounded up: 3.2 s into a rewarded page, 6.8 s are left and the page shows 7.
    page->countdown = left > 0 ? std::to_string(static_cast<int>(std::ceil(left))) : "";
    if (left <= 0) page->closable = true;
  }
}

// A rewarded page closed at 4 s ends as skipped; an interstitial asked to close at 3 s ignores the
// request, as its 5 s are not over.
void HouseAdverts::close() {
  if (!current_ || !current_->open) return;
  const Show& show = *current_;
  if (show.kind == Kind::Rewarded) {
    finish(show.elapsed + kSlack < kRewardedSeconds ? AdvertShowState::Skipped : AdvertShowState::Completed);
  } else if (show.elapsed + kSlack >= kCloseAfter) {
    finish(AdvertShowState::Completed);
  }
}

void HouseAdverts::finish(AdvertShowState state) {
  if (!current_) return;
  // Taken out first, so a close() reached while the screen closes the page finds no show and
  // cannot finish it twice.
  std::unique_ptr<Show> done = std::move(current_);
  if (screen_) screen_->closeAdvert();
  // A show that ran, to its end or closed early, starts loading the next advert of its placement,
  // as a network's client does: the next press finds one ready.
  load(done->placement);
  deliverComplete(done->placement, std::move(done->listener), state);
}

}  // namespace engine
