#pragma once
// The texts around the game itself, in the player's language: the battle boards' buttons and their
// reward lines, the bar's wave label, the question before leaving, the settings screen. They live in
// their own table, "Screen", beside "Game" and "Player". A text "{0}" in an entry stands for the value
// filled in.
#include <string>
#include <string_view>

class ScreenText {
 public:
  static constexpr std::string_view KeyResume = "resume";
  static constexpr std::string_view KeyNext = "next";
  static constexpr std::string_view KeyRetry = "retry";
  static constexpr std::string_view KeyReplay = "replay";
  static constexpr std::string_view KeyHome = "home";
  static constexpr std::string_view KeyMenu = "menu";
  static constexpr std::string_view KeyCoinsEarned = "coins_earned";  // "Coins earned: {0}"
  static constexpr std::string_view KeyNewCard = "new_card";          // "New card: {0}"
  static constexpr std::string_view KeyWave = "wave";                 // "Wave {0}"
  static constexpr std::string_view KeyFinalWave = "final_wave";
  static constexpr std::string_view KeyQuitQuestion = "quit_question";
  static constexpr std::string_view KeyQuit = "quit";
  static constexpr std::string_view KeyStay = "stay";
  static constexpr std::string_view KeySettings = "settings";
  static constexpr std::string_view KeyMusic = "music";
  static constexpr std::string_view KeyEffects = "effects";
  static constexpr std::string_view KeyFullscreen = "fullscreen";
  static constexpr std::string_view KeyLanguage = "language";
  static constexpr std::string_view KeyAutoCollect = "auto_collect";
  static constexpr std::string_view KeyReducedMotion = "reduced_motion";
  static constexpr std::string_view KeyHitBars = "hit_bars";
  static constexpr std::string_view KeyFrameRate = "frame_rate";
  static constexpr std::string_view KeyFrameRateDisplay = "frame_rate_display";  // as fast as the display
  static constexpr std::string_view KeyWatchFilm = "watch_film";
  static constexpr std::string_view KeyOn = "on";
  static constexpr std::string_view KeyOff = "off";
  static constexpr std::string_view KeyAddGold = "add_gold";  // the offer of a rewarded advert
  // The language's own name ("English"), and what a change of language leaves for the next start.
  static constexpr std::string_view KeyLanguageName = "language_name";
  static constexpr std::string_view KeyLanguageLater = "language_later";

  // The pause board's ways out, the preview's last deck, Home's question before quitting.
  static constexpr std::string_view KeyRestart = "restart";
  static constexpr std::string_view KeyLevels = "levels";
  static constexpr std::string_view KeyAlmanac = "almanac";
  static constexpr std::string_view KeyLastDeck = "last_deck";
  static constexpr std::string_view KeyQuitGameQuestion = "quit_game_question";
  // The facts of a card or a monster, on the hover panel and in the almanac.
  static constexpr std::string_view KeyCost = "cost";               // "Cost: {0} gold"
  static constexpr std::string_view KeyRecharge = "recharge";       // "Recharge: {0} s"
  static constexpr std::string_view KeyHitPoints = "hit_points";    // "Hit points: {0}"
  static constexpr std::string_view KeyDamage = "damage";           // "Damage: {0}"
  static constexpr std::string_view KeySpeed = "speed";             // "Speed: {0} cells/s"
  static constexpr std::string_view KeyOpensAt = "opens_at";        // "opens at level {0}"
  static constexpr std::string_view KeyPrice = "price";             // "Price: {0} coins"
  static constexpr std::string_view KeyFirstLevel = "first_level";  // "First comes in level {0}"
  static constexpr std::string_view KeyCards = "cards";
  static constexpr std::string_view KeyMonsters = "monsters";
  static constexpr std::string_view KeyMissingCards = "missing_cards";       // "Choose {0} more cards"
  static constexpr std::string_view KeyCoinsTotal = "coins_total";           // "Coins: {0}"
  static constexpr std::string_view KeyFurthestLevel = "furthest_level";     // "Furthest level: {0}"
  static constexpr std::string_view KeyNotEnoughCoins = "not_enough_coins";  // "{0} of {1}"
  static constexpr std::string_view KeyDeckSlot = "deck_slot";               // what the slot offers sell

  static constexpr std::string_view Keys[] = {KeyResume,
                                              KeyNext,
                                              KeyRetry,
                                              KeyCoinsEarned,
                                              KeyNewCard,
                                              KeyWave,
                                              KeyFinalWave,
                                              KeyQuitQuestion,
                                              KeyQuit,
                                              KeyStay,
                                              KeySettings,
                                              KeyMusic,
                                              KeyEffects,
                                              KeyFullscreen,
                                              KeyLanguage,
                                              KeyAutoCollect,
                                              KeyReducedMotion,
                                              KeyOn,
                                              KeyOff,
                                              KeyReplay,
                                              KeyHome,
                                              KeyMenu,
                                              KeyAddGold,
                                              KeyLanguageName,
                                              KeyLanguageLater,
                                              KeyRestart,
                                              KeyLevels,
                                              KeyAlmanac,
                                              KeyLastDeck,
                                              KeyQuitGameQuestion,
                                              KeyCost,
                                              KeyRecharge,
                                              KeyHitPoints,
                                              KeyDamage,
                                              KeySpeed,
                                              KeyOpensAt,
                                              KeyPrice,
                                              KeyFirstLevel,
                                              KeyCards,
                                              KeyMonsters,
                                              KeyMissingCards,
                                              KeyCoinsTotal,
                                              KeyFurthestLevel,
                                              KeyNotEnoughCoins,
                                              KeyDeckSlot,
                                              KeyWatchFilm,
                                              KeyHitBars,
                                              KeyFrameRate,
                                              KeyFrameRateDisplay};
  // Besides these, each monster's own name ("monster_" + its template name) and what it does (+
  // "_does"), one pair per row of the monster table (content/monsters.cpp, read by content/almanac.h).
  static constexpr std::string_view MonsterPrefix = "monster_";

  static constexpr const char* Table = "Screen";

  // The text of `key` in the language selected now. Raises engine::localization::LocalizationError
  // for a missing table or key.
  static std::string get(std::string_view key);
  // The same, but a missing table or key is logged and `fallback` is shown instead: a caption that
  // cannot be found must not stop a screen from being built.
  static std::string getOr(std::string_view key, std::string_view fallback);
  // `text` with "{0}" replaced by `value` (every occurrence).
  static std::string fill(std::string text, std::string_view value);
};
