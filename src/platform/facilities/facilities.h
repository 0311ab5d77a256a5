#pragma once
// The phone's facilities as frame services (frame_services.h): web requests, game services, saved
// games and adverts, pumped in that order once a frame; the adverts hold game time while their page
// covers the game. Each facility calls registerFacilities() when it is first used in a context, so a
// world pumps them exactly when something could be waiting; the call registers all four at once, in
// that fixed order, whichever facility comes first.
namespace engine {

void registerFacilities();

}  // namespace engine
