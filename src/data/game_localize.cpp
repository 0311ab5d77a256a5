#include "data/game_localize.h"

#include <optional>

#include "platform/context.h"
#include "platform/localization.h"

struct GameLocalize::Tables {
  engine::localization::StringTable TablePlayer;
  engine::localization::StringTable TableGame;
};

const GameLocalize::Tables& GameLocalize::tables() {
  // Both tables in the language selected at the first lookup of the run (of the context); a failed
  // fetch raises and is tried again on the next use.
  struct LocalizeState {
    std::optional<Tables> tables;
  };
  std::optional<Tables>& t = engine::context().get<LocalizeState>().tables;
  if (!t) {
    const std::string language = engine::localization::selectedLanguage();
    t = Tables{engine::localization::loadTable(PlayerTable, language),
               engine::localization::loadTable(GameTable, language)};
  }
  return *t;
}

std::string GameLocalize::getGame(std::string_view key) { return tables().TableGame.getEntry(key); }

std::string GameLocalize::getPlayer(std::string_view key) { return tables().TablePlayer.getEntry(key); }

std::string GameLocalize::language() { return tables().TableGame.language(); }
