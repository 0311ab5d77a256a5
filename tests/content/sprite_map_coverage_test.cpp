// Every picture the content draws has its own entry in the packaged sprite map, so nothing in a
// battle shows up as a fallback shape.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/monsters.h"
#include "data/card_catalogue.h"
#include "platform/app.h"
#include "platform/files.h"

namespace {

nlohmann::json pictures() {
  const std::string path = engine::app::packagePath() + "/sprites/sprite_map.json";
  return nlohmann::json::parse(engine::files::readText(path)).at("pictures");
}

void expectAll(const nlohmann::json& map, const std::vector<std::string>& ids, const char* what) {
  for (const auto& id : ids) EXPECT_TRUE(map.contains(id)) << what << " \"" << id << "\" has no picture";
}

TEST(SpriteMapCoverage, EveryCardAndMonsterHasAPicture) {
  const nlohmann::json map = pictures();
  std::vector<std::string> cards;
  for (const Card& c : CardCatalogue::getListCards()) cards.push_back(c.name);
  EXPECT_EQ(cards.size(), 43u);
  expectAll(map, cards, "card");
  std::vector<std::string> monsters;
  for (std::string_view name : monsterNames()) monsters.emplace_back(name);
  expectAll(map, monsters, "monster");
}

TEST(SpriteMapCoverage, EveryShotEffectPickupAndCellHasAPicture) {
  expectAll(pictures(),
            {"Monkey_ball",   "Frog_ball",     "Mushroom_ball", "Ice_ball",  "Giraffe_ball", "Twins_ball",
             "Hedgehog_ball", "Elephant_ball", "Fire_ball",     "Rock_ball", "Flame_ball",   "Freeze_ball",
             "Banana_ball",   "Golden_ball",   "Silver_ball",   "Foot_ball", "coin",         "gold",
             "mini_gold",     "dead",          "stun",          "impact",    "FootExp",      "bom_exp",
             "ground",        "water"},
            "picture");
}

}  // namespace
