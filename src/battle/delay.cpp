/*
 * Runs a card button's cool-down: creation picks the drain rate from the deck, and fixed steps
 * drain the fill image while it is enabled.
 */
#include "battle/delay.h"

#include <cstddef>
#include <exception>
#include <vector>

#include "data/sqlite.h"
#include "platform/log.h"

// From a full 1.0, class 1 takes about 333 steps and class 4 about 3333.
float Delay::rateOf(int delayClass) {
  switch (delayClass) {
    case 1: return 0.003f;
    case 2: return 0.001f;
    case 3: return 0.0005f;
    case 4: return 0.0003f;
    default: return 0;
  }
}

void Delay::onCreate() {
  filler = getComponent<engine::Image>();
  try {
    const std::vector<Card> deck = SQLite::getCard();
    if (id < 0 || static_cast<std::size_t>(id) >= deck.size()) return;
    // An unknown class gives 0, which would never drain, so the template's rate stays.
    if (const float rate = rateOf(deck[static_cast<std::size_t>(id)].delay); rate > 0) delayRate = rate;
  } catch (const std::exception& e) {
    // An unreadable deck leaves the template's rate.
    engine::log(e.what());
  }
}

void Delay::fixedUpdate() {
  engine::Image* fill = filler.get();
  if (!fill || !fill->enabled()) return;
  if (engine::Image* overlay = black.get()) overlay->setEnabled(true);
  fill->setFillAmount(fill->fillAmount() - delayRate);
  if (fill->fillAmount() == 0) {
    if (engine::Image* overlay = black.get()) overlay->setEnabled(false);
    fill->setEnabled(false);
    // Refilled once disabled, so the next cool-down starts from full.
    fill->setFillAmount(1);
  }
}
