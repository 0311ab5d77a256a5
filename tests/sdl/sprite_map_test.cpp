/*
 * Checks how JSON text becomes a lookup from picture ids to the way each is drawn. Text goes
 * straight to parse, which throws SpriteMapError on bad input, or through load, which logs the
 * trouble and still returns a usable map. The result is then read with look, which answers unknown
 * ids with a coloured shape. Pictures handed over with givePicture are shared state that load
 * merges in, so they must be given before load, inside a ScopedContext. A LogCapture has to exist
 * before the load whose lines it counts.
 */
#include <gtest/gtest.h>

#include <map>

#include <string>

#include "content/pictures.h"
#include "platform/context.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/pictures.h"
#include "platform/sdl/sprite_map.h"

namespace {

using engine::sdl::Look;
using engine::sdl::SpriteMap;
using engine::sdl::SpriteMapError;

TEST(SpriteMap, ReadsEmojiAndShapeEntries) {
  const SpriteMap map = SpriteMap::parse(R"({"pictures": {
      "Monkey": {"emoji": "🐒", "mirror": true},
      "Golden": {"emoji": "🐒", "color": "#ffcc00"},
      "ground": {"shape": "box", "color": "#7cb648"},
      "coin":   {"shape": "circle", "color": "#ff000080", "letter": "C"},
      "dark":   {"shape": "box", "color": "#ffffff", "outline": false}}})");
  EXPECT_EQ(map.size(), 5u);

  // The second argument says whether emoji can be drawn; passing true returns the entry as
  // written.
  const Look monkey = map.look("Monkey", true);
  EXPECT_EQ(monkey.kind, Look::Kind::Emoji);
  EXPECT_EQ(monkey.emoji, "🐒");
  EXPECT_TRUE(monkey.mirror);
  EXPECT_EQ(monkey.color, engine::Color{});  // an emoji without a colour is drawn as it is
  EXPECT_FALSE(monkey.fallback);

  // The blue pair of #ffcc00 is 00. An entry may hold both an emoji and a colour, and the colour
  // must reach the look.
  EXPECT_NEAR(map.look("Golden", true).color.b, 0, 1e-6);

  const Look ground = map.look("ground", true);
  EXPECT_EQ(ground.kind, Look::Kind::Box);
  // Each pair of hex digits is divided by 255: 0x7c is 124, giving about 0.486. The tolerance
  // absorbs float rounding.
  EXPECT_NEAR(ground.color.r, 0x7c / 255.0f, 1e-6);
  EXPECT_NEAR(ground.color.g, 0xb6 / 255.0f, 1e-6);
  EXPECT_NEAR(ground.color.b, 0x48 / 255.0f, 1e-6);
  // Six digits carry no alpha pair, so the colour is fully opaque.
  EXPECT_EQ(ground.color.a, 1);
  EXPECT_TRUE(ground.outline);
  EXPECT_FALSE(map.look("dark", true).outline);

  const Look coin = map.look("coin", true);
  EXPECT_EQ(coin.kind, Look::Kind::Circle);
  EXPECT_EQ(coin.letter, "C");
  // The fourth pair is alpha: hex 80 is 128, so about 0.502.
  EXPECT_NEAR(coin.color.a, 128 / 255.0f, 1e-6);
}

TEST(SpriteMap, UnknownIdsFallBackToAShapeWithTheFirstLetter) {
  const SpriteMap map = SpriteMap::parse(R"({"pictures": {}})");
  const Look look = map.look("witch", true);
  EXPECT_TRUE(look.fallback);
  EXPECT_EQ(look.kind, Look::Kind::Circle);
  // The letter is upper-cased, so "witch" shows a W.
  EXPECT_EQ(look.letter, "W");
  EXPECT_EQ(look.color, engine::sdl::hashedColor("witch"));
  EXPECT_EQ(look, SpriteMap::fallback("witch"));
  // No letter rather than half of a multi-byte one; an empty id still draws something.
  EXPECT_EQ(SpriteMap::fallback("éclair").letter, "");
  EXPECT_EQ(SpriteMap::fallback("").letter, "");
}

TEST(SpriteMap, EmojiEntriesFallBackWhenTheEmojiFontIsMissing) {
  const SpriteMap map = SpriteMap::parse(R"({"pictures": {
      "Monkey": {"emoji": "🐒"}, "ground": {"shape": "box", "color": "#7cb648"}}})");
  // Without the font the whole look is replaced, although the id is in the map; comparing complete
  // looks covers the kind, letter, colour and fallback flag together.
  EXPECT_EQ(map.look("Monkey", false), SpriteMap::fallback("Monkey"));
  // Shapes need no font.
  EXPECT_FALSE(map.look("ground", false).fallback);
  EXPECT_EQ(map.look("ground", false).kind, Look::Kind::Box);
}

TEST(SpriteMap, HashedColoursAreStableBrightAndDifferBetweenIds) {
  const engine::Color a = engine::sdl::hashedColor("monster");
  EXPECT_EQ(a, engine::sdl::hashedColor("monster"));
  // One extra character at the end must change the hash, as numbered ids often share a prefix.
  EXPECT_NE(a, engine::sdl::hashedColor("monster2"));
  for (const char* id : {"a", "monster", "Monkey_ball", "FootExp", "zzz"}) {
    const engine::Color c = engine::sdl::hashedColor(id);
    // A grey has three equal channels, so hi - lo would be 0, while pure red gives 1.
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    EXPECT_GT(hi, 0.8f) << id;       // bright enough for a dark letter
    EXPECT_GT(hi - lo, 0.3f) << id;  // a colour, not a grey
    EXPECT_EQ(c.a, 1) << id;
  }
}

// One row of the table: the text to parse, and a fragment that the error message must contain.
struct BadMap {
  const char* json;
  const char* mentions;
};

class BadSpriteMap : public ::testing::TestWithParam<BadMap> {};

TEST_P(BadSpriteMap, IsRejectedWithAMessageNamingTheProblem) {
  try {
    SpriteMap::parse(GetParam().json);
    // FAIL records the failure and returns instead of throwing, so the handler below never sees
    // it. An exception of another type is not caught here and fails the test too.
    FAIL() << "accepted " << GetParam().json;
  } catch (const SpriteMapError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().mentions), std::string::npos) << e.what();
  }
}

// "exactly one" covers both an entry with neither emoji nor shape and one with both. Fragments
// with escaped quotes require the quoted name, so a stray letter elsewhere in the message cannot
// satisfy a row for "b" or "m".
INSTANTIATE_TEST_SUITE_P(
    Table, BadSpriteMap,
    ::testing::Values(
        BadMap{R"({"pictures": {)", "not valid JSON"}, BadMap{R"([1, 2])", "\"pictures\""},
        BadMap{R"({"pictures": []})", "\"pictures\""}, BadMap{R"({"pictures": {"a": 3}})", "\"a\""},
        BadMap{R"({"pictures": {"a": {}}})", "exactly one"},
        BadMap{R"({"pictures": {"a": {"emoji": "x", "shape": "box", "color": "#000000"}}})", "exactly one"},
        BadMap{R"({"pictures": {"a": {"emoji": ""}}})", "empty"},
        BadMap{R"({"pictures": {"tri": {"shape": "triangle", "color": "#000000"}}})", "triangle"},
        BadMap{R"({"pictures": {"b": {"shape": "box"}}})", "\"b\""},
        BadMap{R"({"pictures": {"c": {"shape": "box", "color": "red"}}})", "\"c\""},
        BadMap{R"({"pictures": {"c": {"shape": "box", "color": "#12345g"}}})", "#12345g"},
        BadMap{R"({"pictures": {"m": {"emoji": "x", "mirror": "yes"}}})", "\"m\""},
        BadMap{R"({"pictures": {"o": {"shape": "box", "color": "#000000", "outline": 0}}})", "\"o\""},
        BadMap{R"({"pictures": {}, "poses": []})", "\"poses\""},
        BadMap{R"({"pictures": {"t": {"shape": "box", "color": "#000000", "texture": "lava"}}})", "lava"},
        BadMap{R"({"pictures": {"m": {"emoji": "x", "motion": "spin"}}})", "spin"},
        BadMap{R"({"pictures": {"s": {"emoji": "x", "sounds": ["bite"]}}})", "\"sounds\""},
        BadMap{R"({"pictures": {}, "stillBelow": "low"})", "stillBelow"},
        BadMap{R"({"pictures": {}, "poses": {"hit": {"size": 2}}})", "\"size\""},
        BadMap{R"({"pictures": {}, "poses": {"hit": {"scale": "big"}}})", "\"hit\""}));

TEST(SpriteMap, ReadsTheDrawingAndMotionFields) {
  const SpriteMap map = SpriteMap::parse(R"({"stillBelow": 9, "pictures": {
      "grass": {"shape": "box", "color": "#00ff00", "texture": "grass"},
      "imp": {"emoji": "x", "enemy": true, "motion": "bob", "puff": true, "vanish": "death", "badge": "y",
              "sounds": {"hit": "bite", "up": "splash"}},
      "shot": {"shape": "circle", "color": "#000000", "appear": "shoot"}}})");
  EXPECT_EQ(map.stillBelow(), 9);
  // The result of find is dereferenced unchecked, which holds only because these ids are in the
  // JSON above.
  EXPECT_EQ(map.find("grass")->texture, "grass");
  const engine::sdl::Look& imp = *map.find("imp");
  EXPECT_TRUE(imp.enemy);
  EXPECT_TRUE(imp.puff);
  EXPECT_EQ(imp.motion, "bob");
  EXPECT_EQ(imp.vanish, "death");
  EXPECT_EQ(imp.badge, "y");
  EXPECT_EQ(imp.poseSounds,
            (std::map<std::string, std::string, std::less<>>{{"hit", "bite"}, {"up", "splash"}}));
  EXPECT_EQ(map.find("shot")->appear, "shoot");
  EXPECT_EQ(SpriteMap::parse(R"({"pictures": {}})").stillBelow(), 0) << "nothing is kept unless asked";
}

TEST(SpriteMap, PosesSayHowAnimatorParametersShow) {
  const SpriteMap map = SpriteMap::parse(
      R"({"pictures": {}, "poses": {"hit": {"scale": 1.5}, "sink": {"alpha": 0.5, "dx": 0.25, "dy": -0.5}}})");
  // A wrong count ends the test before at(), which throws for a missing key.
  ASSERT_EQ(map.poses().size(), 2u);
  // Fields left out stay neutral: "hit" sets only scale, so alpha is 1 and the offset is the
  // default. Exact comparison works because 1.5, 0.5 and 0.25 have exact binary forms.
  EXPECT_EQ(map.poses().at("hit"), (engine::sdl::PoseChange{1.5f, 1, {}}));
  EXPECT_EQ(map.poses().at("sink"), (engine::sdl::PoseChange{1, 0.5f, {0.25f, -0.5f}}));
  EXPECT_TRUE(SpriteMap::parse(R"({"pictures": {}})").poses().empty());
}

TEST(SpriteMap, ColoursAreSixOrEightHexDigits) {
  EXPECT_EQ(engine::sdl::parseColor("#ffffff"), (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(engine::sdl::parseColor("#00000000"), (engine::Color{0, 0, 0, 0}));
  EXPECT_NEAR(engine::sdl::parseColor("#FF8000").g, 128 / 255.0f, 1e-6);
  // Covers lengths of 0, 3, 7 and 10 digits, a missing #, and six characters that are not hex
  // digits.
  for (const char* bad : {"", "#", "#fff", "ffffff", "#fffffff", "#ffffffffff", "#gggggg"})
    EXPECT_THROW(engine::sdl::parseColor(bad), SpriteMapError) << bad;
}

TEST(SpriteMap, AMissingOrDamagedFileIsLoggedAndEverythingFallsBack) {
  engine::LogCapture log;
  const SpriteMap map = SpriteMap::load("/nonexistent/sprite_map.json");
  EXPECT_EQ(map.size(), 0u);
  EXPECT_TRUE(map.look("Monkey", true).fallback);
  // Stops here on a wrong count, since indexing an empty list below would be undefined.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("/nonexistent/sprite_map.json"), std::string::npos);
}

// The pictures the tables give join the file's: a new one is added, one the file has too is the
// given one (and logged), and a bad one is logged and falls back without spoiling the others.
TEST(SpriteMap, GivenPicturesJoinTheFilesAndABadOneFallsBackAlone) {
  // Keeps pictures given here out of other tests; the next one counts on a map of exactly one.
  engine::ScopedContext fresh;
  const std::string path = ::testing::TempDir() + "/given_sprite_map.json";
  engine::files::writeText(path, R"({"pictures": {"ground": {"shape": "box", "color": "#7cb648"},
                                                  "Frog": {"emoji": "🐢"}}})");
  engine::givePicture("Monkey", R"({"emoji": "🐒", "mirror": true})");
  engine::givePicture("Frog", R"({"emoji": "🐸"})");
  engine::givePicture("Owl", R"({"emoji": "🦉", "motion": "wobble"})");
  // Malformed text is accepted at this point and reported only by load, so the capture can start
  // after these calls.
  engine::givePicture("Bear", "{not json");
  engine::LogCapture log;
  const SpriteMap map = SpriteMap::load(path);
  EXPECT_EQ(map.look("Monkey", true).emoji, "🐒");
  EXPECT_TRUE(map.look("Monkey", true).mirror);
  // The file has a turtle for this id, so a frog shows that the given picture wins.
  EXPECT_EQ(map.look("Frog", true).emoji, "🐸");
  EXPECT_EQ(map.look("ground", true).kind, Look::Kind::Box);
  // The JSON is valid but the motion is unknown; the entire entry is dropped, not just that field.
  EXPECT_TRUE(map.look("Owl", true).fallback);
  EXPECT_TRUE(map.look("Bear", true).fallback);
  // One line each for Frog replacing the file's entry, Owl and Bear, in the order checked below.
  // Monkey is new and logs nothing.
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_NE(log.lines()[0].find("\"Frog\""), std::string::npos);
  EXPECT_NE(log.lines()[1].find("wobble"), std::string::npos);
  EXPECT_NE(log.lines()[2].find("\"Bear\""), std::string::npos);
}

TEST(SpriteMap, AMissingFileStillDrawsTheGivenPictures) {
  engine::ScopedContext fresh;
  engine::givePicture("Monkey", R"({"emoji": "🐒"})");
  engine::LogCapture log;
  const SpriteMap map = SpriteMap::load("/nonexistent/sprite_map.json");
  // Only the given picture counts; ids that fall back add nothing to the size.
  EXPECT_EQ(map.size(), 1u);
  EXPECT_EQ(map.look("Monkey", true).kind, Look::Kind::Emoji);
  EXPECT_TRUE(map.look("ground", true).fallback);
}

// The packaged map and the tables' pictures must be well formed (the content tests check that they
// cover the game).
TEST(SpriteMap, ThePackagedMapLoads) {
  engine::ScopedContext fresh;
  giveTablePictures();
  engine::LogCapture log;
  const SpriteMap map = SpriteMap::load(SpriteMap::defaultPath());
  // An id present in both the file and the tables would also be logged and fail here. The streamed
  // front() is evaluated only on failure, when there is a line to show.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  // A lower bound, so pictures can be added without changing the test.
  EXPECT_GT(map.size(), 50u);
  EXPECT_EQ(map.look("Monkey", true).kind, Look::Kind::Emoji);
  EXPECT_EQ(map.look("witch", true).kind, Look::Kind::Emoji);
  EXPECT_EQ(map.look("ground", true).kind, Look::Kind::Box);
}

}  // namespace
