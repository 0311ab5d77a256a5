/*
 * Works out a battle's coins from two reads of the player record. onCreate keeps the record as it
 * was at the start; update waits until the board is active, reads again and writes the text once.
 * Without a first record the text is left alone.
 */
#include "battle/win_summary.h"

#include <exception>
#include <string>

#include "battle/spawn.h"
#include "data/card_catalogue.h"
#include "data/content.h"
#include "data/screen_text.h"
#include "data/sqlite.h"
#include "platform/log.h"

void WinSummary::onCreate() {
  try {
    const auto rows = SQLite::getPlayer();
    if (rows.empty()) return;
    played_ = rows.front();
    read_ = true;
  } catch (const std::exception& e) {
    engine::log(std::string("WinSummary: ") + e.what());
  }
}

std::string WinSummary::lines(int earned, const Player& played) {
  std::string out = ScreenText::fill(ScreenText::getOr(ScreenText::KeyCoinsEarned, "Coins earned: {0}"),
                                     std::to_string(earned));
  // card indexes DescriptionKeys below, hence the range check.
  const bool unlocks = played.level < Spawn::MaxLevel && played.currentLevel == played.level &&
                       played.card >= 0 && played.card < CardCatalogue::TotalCards;
  if (unlocks) {
    // A failed title lookup costs only the card line.
    try {
      const Content card(Content::DescriptionKeys[static_cast<std::size_t>(played.card)]);
      out += "\n" + ScreenText::fill(ScreenText::getOr(ScreenText::KeyNewCard, "New card: {0}"), card.title);
    } catch (const std::exception& e) {
      engine::log(std::string("WinSummary: ") + e.what());
    }
  }
  return out;
}

void WinSummary::update() {
  const engine::GameObject* b = board.get();
  if (shown_ || !read_ || !b || !b->activeInHierarchy()) return;
  // Set before the read, so a failure is not retried; coins then equals the old count and the text
  // reports 0.
  shown_ = true;
  int coins = played_.coin;
  try {
    const auto rows = SQLite::getPlayer();
    if (!rows.empty()) coins = rows.front().coin;
  } catch (const std::exception& e) {
    engine::log(std::string("WinSummary: ") + e.what());
  }
  if (engine::Text* t = text.get()) t->text = lines(coins - played_.coin, played_);
}
