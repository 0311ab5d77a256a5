/*
 * Turns the card catalogue into advert pages and hands them to a house advert network that knows
 * the controller's interstitial and rewarded placements.
 */
#include "content/house_adverts.h"

#include <exception>
#include <string>
#include <vector>

#include "data/card_catalogue.h"
#include "data/content.h"
#include "platform/log.h"
#include "services/advert_controller.h"

namespace content {

std::shared_ptr<engine::HouseAdverts> makeHouseAdverts() {
  auto house = std::make_shared<engine::HouseAdverts>(std::map<std::string, engine::HouseAdverts::Kind>{
      {AdvertController::InterstitialId, engine::HouseAdverts::Kind::Interstitial},
      {AdvertController::RewardedId, engine::HouseAdverts::Kind::Rewarded}});
  std::vector<engine::HouseAdvertPage> pages;
  const auto cards = CardCatalogue::getListCards();
  try {
    // The texts are fetched before the first page is added, so if this throws, the fallback starts
    // from an empty list and adds each card once.
    const auto texts = Content::getContents();
    // Cards and texts pair up by index, ending at the shorter list.
    for (std::size_t k = 0; k < cards.size() && k < texts.size(); ++k)
      pages.push_back({cards[k].name, texts[k].title, texts[k].content});
  } catch (const std::exception& e) {
    // Without the texts the pages still show the cards.
    engine::log(std::string("House adverts without card texts: ") + e.what());
    for (const Card& c : cards) pages.push_back({c.name, c.name, ""});
  }
  house->setPages(std::move(pages));
  return house;
}

}  // namespace content
