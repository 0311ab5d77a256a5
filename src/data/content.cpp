/*
 * Turns the description keys into display texts: one Content per key, two table lookups each, and
 * a failed lookup abandons the whole list.
 */
#include "data/content.h"

#include "data/game_localize.h"

Content::Content(std::string_view key)
    : title(GameLocalize::getPlayer(std::string(key) + "_title")),
      content(GameLocalize::getPlayer(std::string(key) + "_content")) {}

std::vector<Content> Content::getContents() {
  std::vector<Content> contents;
  contents.reserve(DescriptionKeys.size());
  for (std::string_view key : DescriptionKeys) contents.emplace_back(key);
  return contents;
}
