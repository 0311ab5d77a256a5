/*
 * Ties the achievement and leaderboard constants to the values the build supplies, and lets code
 * reach one by the text of its member name. PlayServices uses the constants directly, and goes
 * through byName when a level group's row names its achievement. A new identifier needs its build
 * macro, its definition here and, to be found by name, a row in the table.
 */
#include "services/gpgs_ids.h"

// Only this file sees the account's identifiers, so changing one rebuilds nothing else.
#if !defined(CRITTER_GPGS_ACHIEVEMENT_COMPLETE_THE_TUTORIAL) || \
    !defined(CRITTER_GPGS_LEADERBOARD_WHO_SPEND_THE_MOST_COINS)
#error "the game-services identifiers come from the build (CRITTER_GPGS_* in src/CMakeLists.txt)"
#endif

const char* const GPGSIds::achievement_complete_the_tutorial = CRITTER_GPGS_ACHIEVEMENT_COMPLETE_THE_TUTORIAL;
const char* const GPGSIds::achievement_sun_levels_are_completed =
    CRITTER_GPGS_ACHIEVEMENT_SUN_LEVELS_ARE_COMPLETED;
const char* const GPGSIds::achievement_rain_levels_are_completed =
    CRITTER_GPGS_ACHIEVEMENT_RAIN_LEVELS_ARE_COMPLETED;
const char* const GPGSIds::achievement_river_levels_are_completed =
    CRITTER_GPGS_ACHIEVEMENT_RIVER_LEVELS_ARE_COMPLETED;
const char* const GPGSIds::achievement_cloud_levels_are_completed =
    CRITTER_GPGS_ACHIEVEMENT_CLOUD_LEVELS_ARE_COMPLETED;
const char* const GPGSIds::achievement_sea_levels_are_completed =
    CRITTER_GPGS_ACHIEVEMENT_SEA_LEVELS_ARE_COMPLETED;
const char* const GPGSIds::achievement_welcome_to_brindlemoor =
    CRITTER_GPGS_ACHIEVEMENT_WELCOME_TO_BRINDLEMOOR;

// PlayServices::requestScore pairs each board with its own counter, so a swapped value here would
// add one total to another board.
const char* const GPGSIds::leaderboard_who_earn_the_most_gold =
    CRITTER_GPGS_LEADERBOARD_WHO_EARN_THE_MOST_GOLD;
const char* const GPGSIds::leaderboard_who_spend_the_most_gold =
    CRITTER_GPGS_LEADERBOARD_WHO_SPEND_THE_MOST_GOLD;
const char* const GPGSIds::leaderboard_who_earn_the_most_coins =
    CRITTER_GPGS_LEADERBOARD_WHO_EARN_THE_MOST_COINS;
const char* const GPGSIds::leaderboard_who_spend_the_most_coins =
    CRITTER_GPGS_LEADERBOARD_WHO_SPEND_THE_MOST_COINS;

// Compares whole names, case included, in table order: "achievement_sea_levels_are_completed"
// passes five rows and returns the sixth one's identifier.
const char* GPGSIds::byName(std::string_view name) {
  struct Named {
    std::string_view name;
    // Points at the member rather than copying its value, so the definitions above stay the one
    // place that holds it.
    const char* const* id;
  };
  // Static, so calls share one table; its names view string literals, which last as long as the
  // program.
  static const Named kAll[] = {
      {"achievement_complete_the_tutorial", &achievement_complete_the_tutorial},
      {"achievement_sun_levels_are_completed", &achievement_sun_levels_are_completed},
      {"achievement_rain_levels_are_completed", &achievement_rain_levels_are_completed},
      {"achievement_river_levels_are_completed", &achievement_river_levels_are_completed},
      {"achievement_cloud_levels_are_completed", &achievement_cloud_levels_are_completed},
      {"achievement_sea_levels_are_completed", &achievement_sea_levels_are_completed},
      {"achievement_welcome_to_brindlemoor", &achievement_welcome_to_brindlemoor},
      {"leaderboard_who_earn_the_most_gold", &leaderboard_who_earn_the_most_gold},
      {"leaderboard_who_spend_the_most_gold", &leaderboard_who_spend_the_most_gold},
      {"leaderboard_who_earn_the_most_coins", &leaderboard_who_earn_the_most_coins},
      {"leaderboard_who_spend_the_most_coins", &leaderboard_who_spend_the_most_coins},
  };
  for (const Named& n : kAll)
    if (n.name == name) return *n.id;
  // For a null, PlayServices::checkAchievements reports nothing and still runs its action.
  return nullptr;
}
