#pragma once
// One card's title and description in the current language.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/card_catalogue.h"

class Content {
 public:
  std::string title;
  std::string content;

  Content(std::string title, std::string content) : title(std::move(title)), content(std::move(content)) {}
  // The "Player" table's texts of key + "_title" and key + "_content".
  explicit Content(std::string_view key);

  // The description key of every catalogue position, from the card table.
  static constexpr std::array<std::string_view, CardCatalogue::TotalCards> DescriptionKeys = [] {
    std::array<std::string_view, CardCatalogue::TotalCards> keys{};
    for (int p = 0; p < CardCatalogue::TotalCards; ++p)
      keys[static_cast<std::size_t>(p)] = CardCatalogue::row(p).descriptionKey;
    return keys;
  }();

  // A new list of every card's texts, in catalogue order.
  static std::vector<Content> getContents();
};
