// The win board's lines: the coins of the battle and the card a win of the highest level unlocks.
#include <gtest/gtest.h>

#include <string>

#include "battle/win_summary.h"
#include "data/data_support.h"
#include "data/level_facts.h"
#include "data/player.h"
#include "platform/settings.h"

namespace {

struct SummaryCase {
  const char* name;
  int earned;
  int currentLevel, level, card;
  const char* expected;
};

class WinLines : public datatest::AppFolders, public ::testing::WithParamInterface<SummaryCase> {};

TEST_P(WinLines, TellTheCoinsAndTheNewCard) {
  engine::settings::setString("language", "en");
  Player p;
  p.currentLevel = GetParam().currentLevel;
  p.level = GetParam().level;
  p.card = GetParam().card;
  EXPECT_EQ(WinSummary::lines(GetParam().earned, p), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WinLines,
    ::testing::Values(
        // Winning level 3 as the highest unlocks catalogue card 3, the terracotta statue.
        SummaryCase{"HighestLevel", 20, 3, 3, 3, "Coins earned: 20\nNew card: Terracotta Statue"},
        SummaryCase{"ReplayedLevel", 0, 2, 3, 3, "Coins earned: 0"},
        SummaryCase{"LastLevel", 40, levels::kCount, levels::kCount, 40, "Coins earned: 40"}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
