/*
 * Prepares the level buttons and captions from the stored player record and turns clicks into
 * scene changes. The record read at creation stays in `player` and later decides whether a level
 * click passes through the deck screen. The chosen level itself travels through the database, so
 * it is written before the next scene loads.
 */
#include "menus/levels.h"

#include <exception>
#include <iterator>
#include <string>

#include "data/game_localize.h"
#include "data/sqlite.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "services/loading.h"

namespace {
void caption(const engine::Ref<engine::Text>& text, std::string_view key) {
  if (engine::Text* t = text.get()) t->text = GameLocalize::getGame(key);
}
}  // namespace

void Levels::onCreate() {
  try {
    const auto players = SQLite::getPlayer();
    if (players.empty()) throw SQLiteError("the Player table is empty");
    player = players.front();
    // Bounded by the buttons too, so a record with a higher level than the scene has buttons stays
    // in range.
    for (int n = 1; n <= player.level && n <= static_cast<int>(buttons.size()); ++n) {
      engine::Button* b = buttons[static_cast<std::size_t>(n - 1)].get();
      if (!b) continue;
      if (auto* text = b->gameObject().getComponentInChildren<engine::Text>(true))
        text->text = std::to_string(n);
      b->interactable = true;
    }
    caption(back, GameLocalize::KeyBack);
    const engine::Ref<engine::Text> named[] = {sun, rain, river, cloud, sea};
    for (int g = 0; g < levels::kGroupCount; ++g) {
      const auto k = static_cast<std::size_t>(g);
      const std::string_view key = levels::kGroups[g].caption;
      // Only the first five groups have a named text; later ones are captioned through `captions`
      // alone.
      if (k < std::size(named)) caption(named[k], key);
      if (k < captions.size()) caption(captions[k], key);
    }
  } catch (const std::exception& e) {
    engine::log(std::string("Levels: ") + e.what());
  }
}

void Levels::onLevelClick(int level) {
  // A failed write is logged by chooseLevel; the next screens then read the previous level.
  SQLite::chooseLevel(level);
  // With no bought slots, 6 cards go straight to the battle and 7 open the deck screen.
  Loading::goToLoading(world(), needsDeckScreen(player) ? Loading::SCENE_PREVIEW : Loading::SCENE_GROUND);
}

void Levels::onHomeClick() { Loading::goToLoading(world(), Loading::SCENE_HOME); }
