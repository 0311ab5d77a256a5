/*
 * Checks how a language is chosen, how string tables are loaded from JSON, and that the game's own
 * texts are complete. The Loader tests write a small package into a folder of their own, so their
 * expected values do not depend on the shipped texts. The GameTables tests read the game's real
 * tables and compare them with keys spelled out here. Both the language setting and the locale
 * variables steer the choice, so the fixtures clear the variables and the tests set what they
 * need. GameLocalize keeps the tables it fetched first, which is why each GameTables test starts
 * in English.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "data/card_catalogue.h"
#include "data/content.h"
#include "data/game_localize.h"
#include "data/level_facts.h"
#include "data_support.h"
#include "platform/localization.h"

namespace {
namespace loc = engine::localization;

// Clears the locale variables for one test and restores them afterwards.
class LocaleEnvironment {
 public:
  LocaleEnvironment() {
    for (const char* name : kNames) {
      // The value is copied into a string before unsetenv, which may invalidate the pointer getenv
      // returned. A variable that was not set gets no entry, and the destructor reads that absence
      // as "unset it again".
      if (const char* v = getenv(name)) saved_[name] = v;
      unsetenv(name);
    }
  }
  ~LocaleEnvironment() {
    for (const char* name : kNames) {
      auto it = saved_.find(name);
      if (it == saved_.end()) {
        // The test may have set a variable that did not exist before, so it is removed rather than
        // left for the next test.
        unsetenv(name);
      } else {
        // The last argument lets setenv replace a present value; with 0, whatever the test had set
        // would stay.
        setenv(name, it->second.c_str(), 1);
      }
    }
  }
  // A null value leaves the variable as it is, which is unset once a LocaleEnvironment has been
  // built. The change is to the whole process, so one must be alive to undo it.
  static void set(const char* name, const char* value) {
    if (value) setenv(name, value, 1);
  }

 private:
  // Saving and restoring both walk this list, so a variable that a test sets but that is not named
  // here would leak into later tests.
  static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::map<std::string, std::string> saved_;
};

// A small package of our own, offering English and French.
class Loader : public datatest::AppFolders {
 protected:
  void SetUp() override {
    AppFolders::SetUp();
    // Points the engine at the test's own folder, so that the languages on offer are the two
    // written below and not those of the game.
    engine::app::setPackagePath(dir("package"));
    write("en", "Game", R"({"hello": "Hello", "bye": "Bye"})");
    write("fr", "Game", R"({"hello": "Bonjour", "bye": "Au revoir"})");
  }
  // The text is written without being parsed, so a test can also store malformed JSON. The place
  // follows the package layout: "fr" and "Game" give localization/fr/Game.json.
  void write(const std::string& language, const std::string& table, const std::string& json) {
    engine::files::writeText(dir("package") + "/localization/" + language + "/" + table + ".json", json);
  }
  // As a member it is built before SetUp and destroyed after TearDown, so the whole test runs with
  // the machine's own locale out of the way.
  LocaleEnvironment locale_;
};

// One row of inputs and the language they must give. A null input means that the setting or
// variable is not set at all.
struct LanguageCase {
  const char* setting;
  const char* lcAll;
  const char* lcMessages;
  const char* lang;
  const char* expected;
};

class LanguageChoice : public Loader, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageChoice, ComesFromSettingsThenLocaleThenEnglish) {
  const LanguageCase& c = GetParam();
  // Skipped for null, so that no choice is stored and the locale variables get to decide.
  if (c.setting) engine::settings::setString(loc::LanguageKey, c.setting);
  LocaleEnvironment::set("LC_ALL", c.lcAll);
  LocaleEnvironment::set("LC_MESSAGES", c.lcMessages);
  LocaleEnvironment::set("LANG", c.lang);
  EXPECT_EQ(loc::selectedLanguage(), c.expected);
}

// In the row with LC_ALL "fr_CA" and LANG "en_GB", LC_ALL comes first and its region is dropped,
// which gives "fr". "fr_FR.UTF-8", "fr_BE@euro" and "FR" come down to "fr" in the same way:
// encoding, modifier and letter case do not count.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageChoice,
    ::testing::Values(LanguageCase{nullptr, nullptr, nullptr, nullptr, "en"},
                      LanguageCase{"fr", nullptr, nullptr, "en_US.UTF-8", "fr"},
                      LanguageCase{"en", "fr_FR.UTF-8", nullptr, nullptr, "en"},
                      LanguageCase{nullptr, nullptr, nullptr, "fr_FR.UTF-8", "fr"},
                      LanguageCase{nullptr, nullptr, nullptr, "FR", "fr"},
                      LanguageCase{nullptr, "fr_CA", nullptr, "en_GB", "fr"},
                      LanguageCase{nullptr, nullptr, "fr_BE@euro", "en_GB", "fr"},
                      // The first variable that is set decides, even when it names no language.
                      LanguageCase{nullptr, nullptr, "C", "fr_FR", "en"},
                      LanguageCase{nullptr, nullptr, nullptr, "de_DE.UTF-8", "en"},
                      // A language the package does not offer, or a name that is not a language.
                      LanguageCase{"de", nullptr, nullptr, "fr_FR", "fr"},
                      LanguageCase{"../fr", nullptr, nullptr, nullptr, "en"},
                      LanguageCase{"", nullptr, nullptr, "fr", "fr"}),
    [](const ::testing::TestParamInfo<LanguageCase>& param) { return "case" + std::to_string(param.index); });

TEST_F(Loader, TablesAreReadForTheSelectedLanguage) {
  // With no setting and no locale variable, the choice falls to English.
  EXPECT_EQ(loc::getTable("Game").getEntry("hello"), "Hello");
  engine::settings::setString(loc::LanguageKey, "fr");
  // getTable has to follow the new setting at once, unlike GameLocalize, which stays with the
  // tables it fetched first.
  const loc::StringTable table = loc::getTable("Game");
  EXPECT_EQ(table.language(), "fr");
  EXPECT_EQ(table.getEntry("hello"), "Bonjour");
  EXPECT_EQ(table.getEntry("bye"), "Au revoir");
  // Compared as vectors, so the order counts as well: "en" before "fr".
  EXPECT_EQ(loc::availableLanguages(), (std::vector<std::string>{"en", "fr"}));
}

TEST_F(Loader, AMissingKeyRaises) {
  const loc::StringTable table = loc::getTable("Game");
  // The table holds "hello", so this also shows that keys are matched by letter case.
  EXPECT_FALSE(table.contains("Hello"));
  // Caught by hand because EXPECT_THROW would not let the message be examined; it must quote the
  // key that was asked for.
  try {
    table.getEntry("Hello");
    FAIL() << "no error";
  } catch (const loc::LocalizationError& e) {
    EXPECT_NE(std::string(e.what()).find("\"Hello\""), std::string::npos) << e.what();
  }
}

TEST_F(Loader, AnUnavailableTableRaises) {
  // Three ways for a file to exist and still be no table: JSON that breaks off, an array instead
  // of an object, and a value that is not a string.
  write("en", "Broken", "{\"a\": ");
  write("en", "List", "[\"a\"]");
  write("en", "Numbers", R"({"a": 1})");
  // The last name would lead back to the real English table if it were simply pasted into the
  // path, so it has to be refused as a name.
  for (const char* name : {"Missing", "Broken", "List", "Numbers", "../en/Game"}) {
    EXPECT_THROW(loc::loadTable(name, "en"), loc::LocalizationError) << name;
  }
  // "Game" exists in two other languages, but loadTable must not fall back to either of them.
  EXPECT_THROW(loc::loadTable("Game", "de"), loc::LocalizationError);
}

// --- The game's own tables -----------------------------------------------------------------------

// The description key of each catalogue position, written out here rather than taken from the game's
// own list, so that a key moved to another position is caught.
const std::vector<std::string> kDescriptionKeys = {"monkey", "hamster",     "wizard",   "terracotta_statue",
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

// Each caption constant with the key it must name.
struct CaptionKey {
  std::string_view constant;
  const char* key;
};
// The order matters: the constants test compares this list with GameLocalize::GameKeys position by
// position.
const CaptionKey kCaptionKeys[] = {
    {GameLocalize::KeyLoading, "loading"},
    {GameLocalize::KeyPlay, "play"},
    {GameLocalize::KeyLevel, "level"},
    {GameLocalize::KeyBack, "back"},
    {GameLocalize::KeyCancel, "cancel"},
    {GameLocalize::KeyOkay, "okay"},
    {GameLocalize::KeyBuySlot, "buy_slot"},
    {GameLocalize::KeyBuyFor, "buy_for"},
    {GameLocalize::KeyNotEnough, "not_enough"},
    {GameLocalize::SUN, "sun"},
    {GameLocalize::RAIN, "rain"},
    {GameLocalize::RIVER, "river"},
    {GameLocalize::CLOUD, "cloud"},
    {GameLocalize::SEA, "sea"},
    {GameLocalize::KeyPause, "pause"},
    {GameLocalize::KeyWin, "win"},
    {GameLocalize::KeyLose, "lose"},
    {GameLocalize::KeySaveFailed, "save_failed"},
    {GameLocalize::KeySkip, "skip"},
    {GameLocalize::KeyIntroTitle, "intro_title"},
    {GameLocalize::KeyIntroStory1, "intro_story_1"},
    {GameLocalize::KeyIntroStory2, "intro_story_2"},
    {GameLocalize::KeyIntroStory3, "intro_story_3"},
    {GameLocalize::KeyIntroStory4, "intro_story_4"},
};

TEST(CaptionKeys, EachConstantNamesItsKey) {
  std::vector<std::string_view> listed;
  for (const CaptionKey& c : kCaptionKeys) {
    // A string_view against a C string compares the characters, not the addresses.
    EXPECT_EQ(c.constant, c.key);
    listed.push_back(c.key);
  }
  // Comparing whole lists catches a key added to GameKeys but not here, as well as one removed or
  // moved.
  EXPECT_EQ(
      std::vector<std::string_view>(std::begin(GameLocalize::GameKeys), std::end(GameLocalize::GameKeys)),
      listed);
}

// Each card has two texts, so "monkey" yields "monkey_title" and "monkey_content", and the 43
// description keys yield 86.
std::vector<std::string> playerKeys() {
  std::vector<std::string> keys;
  for (const std::string& k : kDescriptionKeys) {
    keys.push_back(std::string(k) + "_title");
    keys.push_back(std::string(k) + "_content");
  }
  return keys;
}

class GameTables : public datatest::AppFolders {
 protected:
  void SetUp() override {
    AppFolders::SetUp();
    // Whichever test looks up first fixes the tables for the run: always English.
    engine::settings::setString(loc::LanguageKey, "en");
  }
  LocaleEnvironment locale_;
};

TEST_F(GameTables, EveryLanguageHoldsEveryKeyAndNoOthers) {
  const std::vector<std::string> languages = loc::availableLanguages();
  // With a single language there would be no translation to hold against the same keys.
  ASSERT_GE(languages.size(), 2u);
  EXPECT_NE(std::find(languages.begin(), languages.end(), "en"), languages.end());

  std::set<std::string> gameKeys;  // the texts the code names, and every level group's caption
  for (const CaptionKey& c : kCaptionKeys) gameKeys.insert(c.key);
  // A set drops repeats, so equal sizes mean that no caption key is listed twice. This has to come
  // before the level captions are added, since they would change the count.
  ASSERT_EQ(gameKeys.size(), std::size(GameLocalize::GameKeys));
  for (const LevelGroupRow& row : levels::kGroups) gameKeys.emplace(row.caption);
  const std::vector<std::string> player = playerKeys();
  const std::set<std::string> playerSet(player.begin(), player.end());
  ASSERT_EQ(playerSet.size(), 2 * kDescriptionKeys.size()) << "two texts per card, no key twice";

  for (const std::string& language : languages) {
    SCOPED_TRACE(language);
    const loc::StringTable game = loc::loadTable("Game", language);
    const loc::StringTable cards = loc::loadTable("Player", language);
    // Kept in a variable so that begin and end below belong to the same container.
    const auto gameHas = game.keys();
    const auto cardsHas = cards.keys();
    // Equality of sets fails both for a key that a translation lacks and for one that the game
    // does not know.
    EXPECT_EQ(std::set<std::string>(gameHas.begin(), gameHas.end()), gameKeys);
    EXPECT_EQ(std::set<std::string>(cardsHas.begin(), cardsHas.end()), playerSet);
    for (const std::string& k : gameKeys) EXPECT_FALSE(game.getEntry(k).empty()) << k;
    for (const std::string& k : playerSet) EXPECT_FALSE(cards.getEntry(k).empty()) << k;
  }
}

TEST_F(GameTables, TheCardTextsFollowTheCatalogueOrder) {
  const std::vector<Content> contents = Content::getContents();
  ASSERT_EQ(contents.size(), static_cast<std::size_t>(CardCatalogue::TotalCards));
  // The loop indexes kDescriptionKeys by catalogue position, so the lengths must agree before it
  // starts.
  ASSERT_EQ(kDescriptionKeys.size(), contents.size());
  const loc::StringTable english = loc::loadTable("Player", "en");
  for (std::size_t p = 0; p < contents.size(); ++p) {
    const std::string& key = kDescriptionKeys[p];
    EXPECT_EQ(contents[p].title, english.getEntry(key + "_title")) << p;
    EXPECT_EQ(contents[p].content, english.getEntry(key + "_content")) << p;
  }
  // The two keys that do not follow the card names.
  EXPECT_EQ(contents[5].title, english.getEntry("snow_monkey_title"));
  EXPECT_EQ(contents[14].content, english.getEntry("ice_content"));
  // Each call builds new records.
  EXPECT_EQ(Content::getContents()[0].title, contents[0].title);
}

TEST_F(GameTables, TablesStayAsFirstFetchedWhenTheLanguageChanges) {
  // loadTable is told its language, so both texts can be had whatever the setting says.
  const std::string english = loc::loadTable("Game", "en").getEntry("loading");
  const std::string french = loc::loadTable("Game", "fr").getEntry("loading");
  // If the two texts were equal, the checks below could not tell a kept table from a newly fetched
  // one.
  ASSERT_NE(english, french);

  EXPECT_EQ(GameLocalize::getGame(GameLocalize::KeyLoading), english);
  engine::settings::setString(loc::LanguageKey, "fr");
  EXPECT_EQ(GameLocalize::getGame(GameLocalize::KeyLoading), english);
  // When this test runs alone, this is its first Player lookup and the setting is already French.
  // English is still expected, so the first lookup in "Game" must have fixed both tables.
  EXPECT_EQ(GameLocalize::getPlayer("monkey_title"), loc::loadTable("Player", "en").getEntry("monkey_title"));
}

TEST_F(GameTables, AMissingKeyReachesTheCaller) {
  EXPECT_THROW(GameLocalize::getGame("no_such_caption"), loc::LocalizationError);
  // Caption keys live in "Game", card texts in "Player": neither table answers for the other.
  EXPECT_THROW(GameLocalize::getPlayer(GameLocalize::KeyPlay), loc::LocalizationError);
  EXPECT_THROW(GameLocalize::getGame("monkey_title"), loc::LocalizationError);
  EXPECT_THROW(Content("monkey_title"), loc::LocalizationError);
}

}  // namespace
