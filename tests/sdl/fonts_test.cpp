// Fonts through fontconfig, with the packaged files behind it. The machine has Debian's DejaVu and
// Noto Color Emoji (scripts/lib.sh installs them) and no font for Japanese.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/sdl/fonts.h"

namespace {

using engine::sdl::findFont;

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(Fonts, AFamilyFontconfigHasIsItsFile) {
  const std::string text = findFont("DejaVu Sans", "sans-serif", "fr", "/no/fallback.ttf");
  EXPECT_TRUE(endsWith(text, "/DejaVuSans.ttf")) << text;
  EXPECT_TRUE(std::filesystem::exists(text));
  const std::string bold = findFont("DejaVu Sans:bold", "sans-serif:bold", "en", "/no/fallback.ttf");
  EXPECT_TRUE(endsWith(bold, "/DejaVuSans-Bold.ttf")) << bold;
  EXPECT_TRUE(endsWith(findFont("Noto Color Emoji", "emoji", "", "/no/fallback.ttf"), "/NotoColorEmoji.ttf"));
}

TEST(Fonts, AFamilyFontconfigLacksIsNotAnsweredWithAnyOtherFont) {
  // Without a generic name to ask for instead, the packaged path stands.
  EXPECT_EQ(findFont("No Such Family Anywhere", "", "en", "/packaged/font.ttf"), "/packaged/font.ttf");
  // With one, fontconfig's best font for the language.
  const std::string generic = findFont("No Such Family Anywhere", "sans-serif", "en", "/packaged/font.ttf");
  EXPECT_TRUE(std::filesystem::exists(generic)) << generic;
}

TEST(Fonts, AFamilyWithoutTheLanguagesLettersGivesWay) {
  // DejaVu has no Japanese, and neither has anything else here: the packaged path, not a font that
  // would draw empty boxes.
  EXPECT_EQ(findFont("DejaVu Sans", "sans-serif", "ja", "/packaged/font.ttf"), "/packaged/font.ttf");
}

}  // namespace
