#include "battle/card_image.h"

#include <cstddef>
#include <exception>
#include <string>

#include "battle/check_gold.h"
#include "data/sqlite.h"
#include "platform/log.h"
#include "platform/ui.h"

void CardImage::onCreate() {
  cardImage = this;
  if (!totalPlayer)
    if (const engine::GameObject* events = world().find("EventSystem"))
      totalPlayer = events->getComponent<TotalPlayer>();
  if (const TotalPlayer* t = totalPlayer.get()) images = t->cardSprite;
  try {
    cards = SQLite::getCard();
    if (auto players = SQLite::getPlayer(); !players.empty()) player = players.front();
  } catch (const std::exception& e) {
    engine::log(e.what());
    return;
  }
  for (std::size_t k = 0; k < cards.size() && k < cardSelect.size(); ++k) {
    engine::GameObject* button = cardSelect[k].get();
    if (!button) continue;
    // A person's recorded press names the card it chose; the bar's button carries the card's name.
    if (!cards[k].name.empty()) button->setName(cards[k].name);
    if (auto* cost = button->getComponentInChildren<engine::Text>(true))
      cost->text = std::to_string(cards[k].gold);
    const int picture = cards[k].number - 1;
    if (auto* image = button->getComponent<engine::Image>();
        image && picture >= 0 && static_cast<std::size_t>(picture) < images.size())
      image->picture = images[static_cast<std::size_t>(picture)];
    // A button created before this one remembered its old picture; let it look again.
    if (auto* check = button->getComponent<CheckGold>(); check && check->created()) check->rememberPicture();
  }
}
