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

  // The description key of every catalogue position. Not derived from the card names: "Ice" is the
  // snow monkey, "Freeze" is the ice block.
  static constexpr std::array<std::string_view, CardCatalogue::TotalCards> DescriptionKeys{
      "monkey", "hamster",     "wizard",   "terracotta_statue",
      "shrew",  "snow_monkey", "python",   "gorilla",
      "frog",   "mouse",       "mushroom", "bucket",
      "owl",    "bunny",       "ice",      "exploding",
      "raft",   "bear",        "snake3",   "otter",
      "flame",  "trap",        "fire",     "stone_statue",
      "duck",   "firefly",     "giraffe",  "dove",
      "twin",   "hedgehog",    "wall",     "elephant",
      "golden", "pedestal",    "silver",   "bell",
      "peel",   "little",      "foot",     "yeti",
      "banana", "mole",        "fourhands"};

  // A new list of every card's texts, in catalogue order.
  static std::vector<Content> getContents();
};
