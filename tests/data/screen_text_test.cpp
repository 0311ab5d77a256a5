// The "Screen" table: every language holds every key, "{0}" is filled, a missing key falls back.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/data_support.h"
#include "data/screen_text.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/settings.h"

namespace {

namespace loc = engine::localization;

// Leaves the locale variables alone, so a test here that depends on the language sets it
// explicitly.
class ScreenTexts : public datatest::AppFolders {};

TEST_F(ScreenTexts, EveryLanguageHoldsEveryKeyAndNoOthers) {
  const std::set<std::string> keys(std::begin(ScreenText::Keys), std::end(ScreenText::Keys));
  ASSERT_EQ(keys.size(), std::size(ScreenText::Keys)) << "a key is listed twice";
  for (const std::string& language : loc::availableLanguages()) {
    SCOPED_TRACE(language);
    // The language is passed in, so each translation is checked regardless of the one selected.
    const loc::StringTable table = loc::loadTable(ScreenText::Table, language);
    std::set<std::string> has;  // the monsters' texts follow the monster table (content's tests)
    for (const std::string& k : table.keys())
      if (!k.starts_with(ScreenText::MonsterPrefix)) has.insert(k);
    // Fails in both directions: for a key the language lacks and for one that ScreenText::Keys
    // does not list.
    EXPECT_EQ(has, keys);
    for (const std::string& k : keys) EXPECT_FALSE(table.getEntry(k).empty()) << k;
    // Entries with a value to fill keep their hole in every language.
    for (std::string_view k : {ScreenText::KeyCoinsEarned, ScreenText::KeyNewCard, ScreenText::KeyWave})
      EXPECT_NE(table.getEntry(k).find("{0}"), std::string::npos) << k;
  }
}

TEST_F(ScreenTexts, FollowTheSelectedLanguage) {
  engine::settings::setString(loc::LanguageKey, "fr");
  EXPECT_EQ(ScreenText::get(ScreenText::KeyResume), "Reprendre");
  // Switching back within the same test shows that the text follows each change of the setting,
  // where GameLocalize would stay with its first language.
  engine::settings::setString(loc::LanguageKey, "en");
  EXPECT_EQ(ScreenText::get(ScreenText::KeyResume), "Resume");
}

TEST_F(ScreenTexts, AMissingKeyRaisesOrFallsBackWithALogLine) {
  engine::settings::setString(loc::LanguageKey, "en");
  EXPECT_THROW(ScreenText::get("no_such_key"), loc::LocalizationError);
  // Capture starts after the throwing call, so the single line counted below can only come from
  // getOr.
  engine::LogCapture log;
  EXPECT_EQ(ScreenText::getOr("no_such_key", "Plan B"), "Plan B");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("no_such_key"), std::string::npos) << log.lines()[0];
}

TEST(ScreenTextFill, ReplacesEveryHole) {
  EXPECT_EQ(ScreenText::fill("Coins earned: {0}", "30"), "Coins earned: 30");
  // The value contains a hole itself. Filled text must not be searched again, or each replacement
  // would produce a new hole and the work would not end.
  EXPECT_EQ(ScreenText::fill("{0} and {0}", "{0}"), "{0} and {0}");
  // Without a hole the text comes back unchanged and the value is dropped.
  EXPECT_EQ(ScreenText::fill("no hole", "1"), "no hole");
}

}  // namespace
