#pragma once
// Our own advert network for the desktop: full-screen pages about the game's cards (picture, name and
// description in the player's language), on the placements the advert controller asks for.
#include <memory>

#include "platform/facilities/adverts.h"

namespace content {

std::shared_ptr<engine::HouseAdverts> makeHouseAdverts();

}  // namespace content
