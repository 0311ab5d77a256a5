#pragma once
// Identifiers of the game's achievements and leaderboards on the publisher's game-services account.
// The values come from the build (CRITTER_GPGS_* cache variables); the defaults are placeholders.
#include <string_view>

class GPGSIds {
 public:
  static const char* const achievement_complete_the_tutorial;
  static const char* const achievement_sun_levels_are_completed;
  static const char* const achievement_rain_levels_are_completed;
  static const char* const achievement_river_levels_are_completed;
  static const char* const achievement_cloud_levels_are_completed;
  static const char* const achievement_sea_levels_are_completed;
  static const char* const achievement_welcome_to_brindlemoor;

  static const char* const leaderboard_who_earn_the_most_gold;
  static const char* const leaderboard_who_spend_the_most_gold;
  static const char* const leaderboard_who_earn_the_most_coins;
  static const char* const leaderboard_who_spend_the_most_coins;

  // The identifier of the achievement or leaderboard called `name` (the member's name, as a level
  // group's row names its achievement), or null for a name that is none of them.
  static const char* byName(std::string_view name);
};
