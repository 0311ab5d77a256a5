/*
 * Runs the adverts around a battle and turns the network's reports into game actions. onCreate
 * reads the player and starts the network, whose success report loads both placements. A show
 * records what it is for in type and currentId, then hands over the callbacks from showListener;
 * completion or failure later uses that state to leave the battle, grant gold or show a message.
 * Leaving goes through BoardExit, which may replace the scene, so it comes last in each handler.
 */
#include "services/advert_controller.h"

#include <exception>
#include <utility>

#include "data/sqlite.h"
#include "platform/game_events.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/toast.h"
#include "platform/world.h"
#include "services/board_exit.h"

#if !defined(CRITTER_ADVERT_GAME_ID) || !defined(CRITTER_ADVERT_INTERSTITIAL) || \
    !defined(CRITTER_ADVERT_REWARDED)
#error "the advert identifiers come from the build (CRITTER_ADVERT_* in src/CMakeLists.txt)"
#endif

const char* const AdvertController::GameId = CRITTER_ADVERT_GAME_ID;
const char* const AdvertController::InterstitialId = CRITTER_ADVERT_INTERSTITIAL;
const char* const AdvertController::RewardedId = CRITTER_ADVERT_REWARDED;

namespace {
// How the trace names a placement.
const char* kindOf(const std::string& placementId) {
  // Compares the text: std::string against const char* goes by content, not by address.
  if (placementId == AdvertController::InterstitialId) return "interstitial";
  if (placementId == AdvertController::RewardedId) return "rewarded";
  return "other";
}
}  // namespace

void AdvertController::onCreate() {
  try {
    // With no record, or a failed read, player keeps the values it had and the adverts are still
    // initialised.
    const auto players = SQLite::getPlayer();
    if (!players.empty()) player = players.front();
  } catch (const std::exception& e) {
    engine::log(std::string("Adverts: ") + e.what());
  }
  // The callbacks hold a handle, not this: the network can answer after the scene has been
  // replaced, and get() then gives null and the report is dropped.
  const engine::Ref<AdvertController> self(this);
  engine::adverts().initialize(GameId, false,
                               {[self] {
                                  if (AdvertController* c = self.get()) c->OnInitializationComplete();
                                },
                                [self](engine::AdvertInitError error, const std::string& message) {
                                  if (AdvertController* c = self.get())
                                    c->OnInitializationFailed(error, message);
                                }});
}

engine::AdvertShowListener AdvertController::showListener() {
  const engine::Ref<AdvertController> self(this);
  return {[self](const std::string& p, engine::AdvertShowError e, const std::string& m) {
            if (AdvertController* c = self.get()) c->OnShowFailure(p, e, m);
          },
          [self](const std::string& p) {
            if (AdvertController* c = self.get()) c->OnShowStart(p);
          },
          [self](const std::string& p) {
            if (AdvertController* c = self.get()) c->OnShowClick(p);
          },
          [self](const std::string& p, engine::AdvertShowState s) {
            if (AdvertController* c = self.get()) c->OnShowComplete(p, s);
          }};
}

void AdvertController::loadBoth() {
  engine::adverts().load(InterstitialId);
  engine::adverts().load(RewardedId);
}

void AdvertController::OnInitializationComplete() { loadBoth(); }

void AdvertController::OnInitializationFailed(engine::AdvertInitError, const std::string& message) {
  engine::log("Adverts: initialization failed: " + message);
}

void AdvertController::ShowInterstitialAD(std::string_view eventType) {
  // Kept as an owned string, because the view passed in may be gone by the time the advert ends
  // and CheckType needs it.
  type = eventType;
  // Set before show(), so a report that arrives during the call already finds the placement it
  // belongs to.
  currentId = InterstitialId;
  engine::adverts().show(InterstitialId, showListener());
}

void AdvertController::ShowRewardedAd() {
  currentId = RewardedId;
  engine::adverts().show(RewardedId, showListener());
}

void AdvertController::OnShowComplete(const std::string&, engine::AdvertShowState state) {
  // Decided on what this controller is showing; between shows that is nothing. The way on may open
  // another scene (at once, outside a frame), so nothing of this controller is used after it.
  const std::string showing = std::exchange(currentId, {});
  // The exchange above has emptied currentId, so a second completion report for one show stops
  // here: a rewarded advert adds its 150 gold once, not twice.
  if (showing.empty()) return;
  engine::GameEvents::emit(world().timeExact(), "advert",
                           {{"placement", kindOf(showing)}, {"state", engine::toString(state)}});
  // An interstitial leads on in whatever state it ended; a reward needs Completed.
  if (showing == InterstitialId) {
    CheckType(type);
  } else if (showing == RewardedId && state == engine::AdvertShowState::Completed) {
    if (engine::GameObject* offer = addGold.get()) offer->setActive(false);
    if (gold) gold(RewardGold);
    engine::GameEvents::emit(world().timeExact(), "reward", {{"gold", RewardGold}});
  }
}

void AdvertController::OnShowFailure(const std::string& placementId, engine::AdvertShowError,
                                     const std::string& message) {
  engine::log("Adverts: " + placementId + " failed to show: " + message);
  engine::GameEvents::emit(world().timeExact(), "advert",
                           {{"placement", kindOf(placementId)}, {"state", "failed"}});
  // Both placements are loaded again whatever failed; before the way on, which may leave the scene.
  loadBoth();
  if (placementId == RewardedId) {
    ShowToast(FailedRewardText);
  } else if (placementId == InterstitialId) {
    CheckType(type);
  }
}

void AdvertController::OnShowStart(const std::string&) {}
void AdvertController::OnShowClick(const std::string&) {}

// player goes by reference, so a re-read inside leave() also updates the copy held here.
void AdvertController::CheckType(std::string_view eventType) { BoardExit::leave(world(), eventType, player); }

void AdvertController::ShowToast(const std::string& message) { engine::showToast(message); }
