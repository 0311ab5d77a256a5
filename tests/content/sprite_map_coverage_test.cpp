// Every picture the content draws has an entry, in its table row (cards and monsters) or in the
// packaged sprite map (everything else), so nothing in a battle shows up as a fallback shape.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "content/monsters.h"
#include "content/pictures.h"
#include "data/card_catalogue.h"
#include "platform/app.h"
#include "platform/files.h"

namespace {

// Reads the packaged map from disk. A missing "pictures" key makes at() throw, so the test fails
// instead of comparing with an empty map.
nlohmann::json pictures() {
  const std::string path = engine::app::packagePath() + "/sprites/sprite_map.json";
  return nlohmann::json::parse(engine::files::readText(path)).at("pictures");
}

// Uses EXPECT, so one run names each missing picture and not just the first.
void expectAll(const nlohmann::json& map, const std::vector<std::string>& ids, const char* what) {
  for (const auto& id : ids) EXPECT_TRUE(map.contains(id)) << what << " \"" << id << "\" has no picture";
}

// Collects the ids of the table rows and compares them in both directions: each card and monster
// needs a row, and none of those rows may also have an entry in the sprite map.
TEST(SpriteMapCoverage, EveryCardAndMonsterRowHasAPictureAndTheFileNone) {
  std::set<std::string> ids;
  for (const TablePicture& p : tablePictures()) {
    ids.emplace(p.id);
    // With exceptions turned off, broken JSON gives a discarded value, which the next check
    // reports together with the row's id.
    const nlohmann::json entry = nlohmann::json::parse(p.entry, nullptr, false);
    ASSERT_TRUE(entry.is_object()) << "\"" << p.id << "\": the picture is not a JSON object";
    // The two answers must differ: an entry with both an emoji and a shape fails, and so does one
    // with neither.
    EXPECT_NE(entry.contains("emoji"), entry.contains("shape")) << "\"" << p.id << "\": an emoji or a shape";
  }
  std::vector<std::string> cards;
  for (const Card& c : CardCatalogue::getListCards()) cards.push_back(c.name);
  EXPECT_EQ(cards.size(), static_cast<std::size_t>(CardCatalogue::TotalCards));
  for (const std::string& c : cards) EXPECT_TRUE(ids.count(c)) << "card \"" << c << "\" has no picture";
  for (std::string_view m : monsterNames())
    EXPECT_TRUE(ids.count(std::string(m))) << "monster \"" << m << "\" has no picture";
  // A set keeps a shared name once, so a card and a monster of the same name make it one short; a
  // row belonging to neither makes it one too long.
  EXPECT_EQ(ids.size(), cards.size() + monsterNames().size()) << "a card and a monster share a name";
  const nlohmann::json map = pictures();
  for (const std::string& id : ids)
    EXPECT_FALSE(map.contains(id)) << "\"" << id
                                   << "\" is drawn from its row; the sprite map's entry is dead";
}

// These ids are listed by hand, so a new shot or effect is covered only once its id is added here.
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
