/*
 * Adds one pump per facility to the frame services; the adverts alone also pass a function that
 * tells whether they cover the game.
 */
#include "platform/facilities/facilities.h"

#include "platform/facilities/adverts.h"
#include "platform/facilities/game_services.h"
#include "platform/facilities/saved_games.h"
#include "platform/facilities/web_request.h"
#include "platform/frame_services.h"

namespace engine {

void registerFacilities() {
  FrameServices& services = frameServices();
  // A second call stops here: the first entry stands for all four.
  if (services.has("web request")) return;
  services.add({"web request", [](World&) { WebRequest::pumpCompletions(); }, {}});
  services.add({"game services", [](World&) { pumpGameServices(); }, {}});
  services.add({"saved games", [](World&) { pumpSavedGames(); }, {}});
  services.add({"adverts", [](World& world) { pumpAdverts(world); }, [] { return advertCoversGame(); }});
}

}  // namespace engine
