#pragma once
// The texts shown in the player's language: the "Game" table (captions of buttons, boards and
// screens) and the "Player" table (card titles and descriptions). Both are fetched on first use, for
// the language selected at that moment, and kept for the rest of the run. A missing key or table
// raises engine::localization::LocalizationError to the caller.
#include <string>
#include <string_view>

class GameLocalize {
 public:
  static constexpr std::string_view KeyLoading = "loading";
  static constexpr std::string_view KeyPlay = "play";
  static constexpr std::string_view KeyLevel = "level";
  static constexpr std::string_view KeyBack = "back";
  static constexpr std::string_view KeyCancel = "cancel";
  static constexpr std::string_view KeyOkay = "okay";
  static constexpr std::string_view KeyBuySlot = "buy_slot";
  static constexpr std::string_view KeyBuyFor = "buy_for";
  static constexpr std::string_view KeyNotEnough = "not_enough";
  static constexpr std::string_view SUN = "sun";
  static constexpr std::string_view RAIN = "rain";
  static constexpr std::string_view RIVER = "river";
  static constexpr std::string_view CLOUD = "cloud";
  static constexpr std::string_view SEA = "sea";
  static constexpr std::string_view KeyPause = "pause";
  static constexpr std::string_view KeyWin = "win";
  static constexpr std::string_view KeyLose = "lose";
  // Shown once when the game could not store the player's progress.
  static constexpr std::string_view KeySaveFailed = "save_failed";
  // The intro: its skip button, the film's title and the lines of story under it.
  static constexpr std::string_view KeySkip = "skip";
  static constexpr std::string_view KeyIntroTitle = "intro_title";
  static constexpr std::string_view KeyIntroStory1 = "intro_story_1";
  static constexpr std::string_view KeyIntroStory2 = "intro_story_2";
  static constexpr std::string_view KeyIntroStory3 = "intro_story_3";
  static constexpr std::string_view KeyIntroStory4 = "intro_story_4";

  // Every caption key above, in that order.
  static constexpr std::string_view GameKeys[] = {
      KeyLoading,     KeyPlay,        KeyLevel,      KeyBack,       KeyCancel, KeyOkay,       KeyBuySlot,
      KeyBuyFor,      KeyNotEnough,   SUN,           RAIN,          RIVER,     CLOUD,         SEA,
      KeyPause,       KeyWin,         KeyLose,       KeySaveFailed, KeySkip,   KeyIntroTitle, KeyIntroStory1,
      KeyIntroStory2, KeyIntroStory3, KeyIntroStory4};

  static std::string getGame(std::string_view key);
  static std::string getPlayer(std::string_view key);
  // The language both tables are in (fetching them, if this is the first use).
  static std::string language();

 private:
  static constexpr const char* PlayerTable = "Player";
  static constexpr const char* GameTable = "Game";

  // TablePlayer and TableGame, set on the first use in each services context.
  struct Tables;
  static const Tables& tables();
};
