// Every board and panel a player reads: its caption and labels stand out from what they are drawn
// on, sit in the middle of their board, and come from the localization tables of the language
// chosen.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "data/data_support.h"
#include "data/sqlite.h"
#include "platform/app.h"
#include "platform/facilities/game_services.h"
#include "platform/files.h"
#include "platform/game_events.h"
#include "platform/input.h"
#include "platform/localization.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "support/objects.h"

namespace {

using engine::Color;
using engine::GameObject;

// How bright a colour looks (relative luminance of sRGB).
double luminance(Color c) {
  // Takes one channel in 0 to 1. Near black the curve is a straight line, above that a power: 0.5
  // gives (0.555 / 1.055)^2.4, about 0.21, so a middle grey counts as much darker than half of
  // white.
  auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  // The weights add up to 1, so white comes out as 1 and black as 0. Alpha plays no part.
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// The contrast of two colours, 1 (none) to 21 (black on white).
double contrast(Color a, Color b) {
  const double la = luminance(a), lb = luminance(b);
  // Taking the larger over the smaller makes the order of the arguments irrelevant. The 0.05 keeps
  // the divisor above zero for black: white on black is 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The fill of a picture in the packaged sprite map.
Color mapColor(const std::string& picture) {
  // The lookups use at(), which throws on a missing key, so a picture absent from the map fails
  // the test instead of yielding some default colour.
  const auto map =
      nlohmann::json::parse(engine::files::readText(engine::app::packagePath() + "/sprites/sprite_map.json"));
  const std::string hex = map.at("pictures").at(picture).at("color").get<std::string>();
  auto channel = [&](int k) {
    // Skips the leading character, then reads two hex digits per channel: k = 1 starts at index 3,
    // and "80" there is 128 / 255, about 0.5.
    return static_cast<float>(std::stoi(hex.substr(1 + 2 * k, 2), nullptr, 16)) / 255;
  };
  return {channel(0), channel(1), channel(2), 1};
}

// Tints channel by channel: white leaves a picture as it is, and 0.5 over 0.8 gives 0.4. The
// result is opaque whatever the alphas were, so a see-through tint has to be checked on its own.
Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, 1}; }

// Prepares a stored player at level 3 and registers the scenes but opens none, so a test can still
// change settings before it opens its scene.
class Boards : public datatest::AppFolders {
 protected:
  void SetUp() override {
    AppFolders::SetUp();
    installPackagedDatabase();
    SQLite::upLevel(3, 3);
    SQLite::chooseLevel(3);
    // The services are shared beyond this fixture, so the former ones are kept here and put back
    // in TearDown, ahead of the base class's own clean-up.
    previous_ = engine::setGameServices(std::make_shared<engine::FakeGameServices>());
    content::registerScenes(world);
  }
  void TearDown() override {
    engine::setGameServices(previous_);
    AppFolders::TearDown();
  }

  GameObject& find(const std::string& name) { return testsupport::objectNamed(world, name); }

  // What a text on the board is drawn over: the board's picture in its tint.
  static Color backgroundOf(const GameObject& board) {
    // The object must carry an Image; there is no null check.
    const engine::Image& image = *board.getComponent<engine::Image>();
    return times(image.color, mapColor(image.picture));
  }

  engine::World world{1};

 private:
  std::shared_ptr<engine::GameServices> previous_;
};

struct BoardCase {
  const char* scene;
  const char* board;
};

class EveryBoard : public Boards, public ::testing::WithParamInterface<BoardCase> {};

// Large letters need a contrast of at least 4.5 to be read at a glance.
constexpr double kReadable = 4.5;

TEST_P(EveryBoard, ItsCaptionAndLabelsReadAndSitInTheMiddle) {
  world.openScene(GetParam().scene);
  GameObject& board = find(GetParam().board);
  ASSERT_FALSE(board.activeSelf()) << "boards wait hidden";
  board.setActive(true);
  const Color background = backgroundOf(board);
  EXPECT_EQ(board.getComponent<engine::Image>()->color.a, 1) << "nothing under the board shows through";

  int texts = 0;
  // The true takes in inactive objects as well.
  for (const engine::Text* t : board.getComponentsInChildren<engine::Text>(true)) {
    const GameObject& o = t->gameObject();
    // A button's label is drawn on its button, anything else on the board itself.
    const GameObject* parent = o.parent();
    // Only the direct parent counts. A text inside some other holder that is not a button is
    // measured against the board.
    const bool onButton = parent && parent != &board && parent->getComponent<engine::Button>();
    const Color under = onButton ? backgroundOf(*parent) : background;
    SCOPED_TRACE(o.name());
    EXPECT_GE(contrast(t->color, under), kReadable);
    const GameObject& holder = onButton ? *parent : board;
    // Only the horizontal position is compared; the height within the holder is free.
    EXPECT_FLOAT_EQ(o.position().x, holder.position().x) << "centred on what it is drawn on";
    ++texts;
  }
  // Without a minimum, a board with no texts would pass the loop unchecked.
  EXPECT_GE(texts, 2) << "a caption and at least one button";
}

// The scene's name alone would not do as a test name, since Ground occurs three times and gtest
// needs unique ones; the first case becomes "GroundPauseBoard".
INSTANTIATE_TEST_SUITE_P(Scenes, EveryBoard,
                         ::testing::Values(BoardCase{"Ground", "PauseBoard"}, BoardCase{"Ground", "WinBoard"},
                                           BoardCase{"Ground", "LoseBoard"}, BoardCase{"River", "QuitBoard"},
                                           BoardCase{"Loading", "errorBoard"}),
                         [](const auto& p) { return std::string(p.param.scene) + p.param.board; });

TEST_F(Boards, TheSettingsPanelReads) {
  world.openScene("Settings");
  GameObject& panel = find("Panel");
  const Color background = backgroundOf(panel);
  int texts = 0;
  world.forEachObject([&](GameObject& o) {
    const auto* t = o.getComponent<engine::Text>();
    // Takes only direct children of the panel; a label that sits on a button has that button's
    // colour behind it, not the panel's.
    if (!t || o.parent() != &panel) return;
    SCOPED_TRACE(o.name());
    EXPECT_GE(contrast(t->color, background), kReadable);
    ++texts;
  });
  EXPECT_GE(texts, 13) << "the title, six names, six values";
}

// The film can be watched again from Settings, with a button of its own that covers no other.
TEST_F(Boards, SettingsPlaysTheFilmAgain) {
  world.openScene("Settings");
  GameObject& watch = find("WatchFilm");
  EXPECT_EQ(watch.getComponentInChildren<engine::Text>(true)->text, "Watch the film");
  const engine::CanvasBox box = engine::canvasBoxOf({&watch, watch.getComponent<engine::UiRect>()});
  EXPECT_EQ(engine::canvasTargetAt(world, box.center()), &watch) << "nothing lies over it";
  world.forEachObject([&](GameObject& o) {
    if (&o == &watch || !o.getComponent<engine::Button>()) return;
    const engine::CanvasBox other = engine::canvasBoxOf({&o, o.getComponent<engine::UiRect>()});
    // Two boxes are apart if they are separated along at least one axis. Touching edges pass: a
    // box from 100 with width 50 and another starting at 150 do not overlap.
    const bool apart = other.x + other.w <= box.x || box.x + box.w <= other.x || other.y + other.h <= box.y ||
                       box.y + box.h <= other.y;
    EXPECT_TRUE(apart) << o.name() << " overlaps it";
  });
  // Must exist before the press, so that the start of the film falls within what it captures.
  const engine::GameEventCapture events;
  world.press(*watch.getComponent<engine::Button>());
  world.advance(0.02);
  const auto video = events.named("video");
  ASSERT_FALSE(video.empty()) << "the intro scene opened and started its film";
  // An event without a state reads as an empty text and fails the comparison; the assertion above
  // makes index 0 valid.
  EXPECT_EQ(video[0].text("state").value_or(""), "started");
}

TEST_F(Boards, TheBattleBoardsAreLabelledInTheChosenLanguage) {
  // Set before the scene opens, so that its labels are made in French. The expected texts come
  // from the table, so a reworded translation does not break the test.
  engine::settings::setString(engine::localization::LanguageKey, "fr");
  const engine::localization::StringTable screen = engine::localization::loadTable("Screen", "fr");
  world.openScene("Ground");
  const std::pair<const char*, const char*> labels[] = {
      {"Resume", "resume"}, {"Next", "next"}, {"Replay", "replay"}, {"Home", "home"},
      {"Retry", "retry"},   {"Menu", "menu"}, {"Quit", "quit"},     {"Stay", "stay"},
  };
  for (const auto& [button, key] : labels) {
    SCOPED_TRACE(button);
    // The boards are still hidden here, so the search has to include inactive objects.
    const engine::Text* label = find(button).getComponentInChildren<engine::Text>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, screen.getEntry(key));
  }
  EXPECT_EQ(find("QuitBoard").getComponentInChildren<engine::Text>(true)->text,
            screen.getEntry("quit_question"));
  // Were both tables alike, the loop would pass on English labels too.
  EXPECT_NE(screen.getEntry("resume"), engine::localization::loadTable("Screen", "en").getEntry("resume"))
      << "the check tells the languages apart";
}

}  // namespace
