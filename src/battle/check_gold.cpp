#include "battle/check_gold.h"

#include <cstddef>

void CheckGold::onCreate() {
  if (!cardButton) cardButton = getComponent<engine::Button>();
  // The scene normally sets both; otherwise they are where every battle keeps them.
  if (!gold) gold = Gold::onBoard(world());
  if (!total)
    if (const engine::GameObject* events = world().find("EventSystem"))
      total = events->getComponent<TotalPlayer>();
  rememberPicture();
}

// The picture and the catalogue do not change during a battle, so the cost is looked up here once
// rather than by comparing pictures on every step.
void CheckGold::rememberPicture() {
  if (const engine::Image* picture = getComponent<engine::Image>()) currentSprite = picture->picture;
  const TotalPlayer* t = total.get();
  if (!t) return;
  const auto cards = TotalPlayer::getListCards();
  for (std::size_t j = 0; j < cards.size() && j < t->cardSprite.size(); ++j)
    if (t->cardSprite[j] == currentSprite) cardGold = cards[j].gold;
}

void CheckGold::fixedUpdate() {
  engine::Button* button = cardButton.get();
  const Gold* counter = gold.get();
  if (!button || !counter) return;
  button->interactable = counter->currentGold >= cardGold;
}
