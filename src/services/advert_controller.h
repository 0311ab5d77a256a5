#pragma once
// The adverts of a battle scene. An interstitial runs when the player leaves a finished battle from
// its board (next level, replay, home); when it is over, or when it fails to show, the game goes on
// to the chosen screen through the loading scene. A rewarded advert can be asked for from the offer
// button during the battle; watched to its end it adds 150 gold to the battle's counter and the offer
// goes away. A rewarded advert that fails to show says "Error, try again later".
//
// Whether a show has ended is decided on the placement this controller is showing (currentId), not
// on the placement the network names; whether it failed, on the placement the network names.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "data/player.h"
#include "platform/component.h"
#include "platform/facilities/adverts.h"
#include "platform/ref.h"

class AdvertController : public engine::Component {
 public:
  // The network's identifiers of the game and of the two placements: deployment configuration
  // (CRITTER_ADVERT_* in src/CMakeLists.txt); the defaults are the house adverts' own.
  static const char* const GameId;
  static const char* const InterstitialId;
  static const char* const RewardedId;
  static constexpr std::int32_t RewardGold = 150;
  static constexpr const char* FailedRewardText = "Error, try again later";

  engine::ObjectRef addGold;  // the offer button's object; hidden once the reward has been granted
  // The battle's gold counter: adds to it as Gold::setGold does (wired by the scene).
  std::function<void(std::int32_t)> gold;
  Player player;          // read at creation, read again in one case of CheckType
  std::string type;       // the board event that started the current interstitial
  std::string currentId;  // the placement being shown; empty between shows

  // Reads the player record and initialises the network (test mode off).
  void onCreate() override;

  // The board buttons: "Next", "Replay" or "Home".
  void ShowInterstitialAD(std::string_view eventType);
  // The offer button.
  void ShowRewardedAd();

  // What the network tells.
  void OnInitializationComplete();
  void OnInitializationFailed(engine::AdvertInitError error, const std::string& message);
  void OnShowFailure(const std::string& placementId, engine::AdvertShowError error,
                     const std::string& message);
  void OnShowStart(const std::string& placementId);
  void OnShowClick(const std::string& placementId);
  void OnShowComplete(const std::string& placementId, engine::AdvertShowState state);

  // The way on from the finished battle after its interstitial.
  void CheckType(std::string_view eventType);
  static void ShowToast(const std::string& message);

 private:
  void loadBoth();
  engine::AdvertShowListener showListener();
};
