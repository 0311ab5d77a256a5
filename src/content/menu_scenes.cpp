/*
 * Builds the home, level and preview scenes. Each build function makes the objects, hands
 * references to the screen's component (Modes, Levels, or Preview with Cards) and routes presses
 * to its methods. Small local components add what is drawn on top: the progress line, padlocks,
 * stars, and the deck's frames and messages. Listeners that call a component hold it through a Ref
 * and do nothing once it is gone. Children are placed in canvas coordinates, not relative to their
 * parent, and the order numbers decide what covers what.
 */
#include "content/menu_scenes.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "content/intro_scene.h"
#include "content/scenes.h"
#include "content/ui_kit.h"
#include "data/card_catalogue.h"
#include "data/game_localize.h"
#include "data/level_facts.h"
#include "data/screen_text.h"
#include "data/sqlite.h"
#include "menus/cards.h"
#include "menus/levels.h"
#include "menus/modes.h"
#include "menus/preview.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "services/coin_counter.h"
#include "services/play_services.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// UI orders: backdrop, decoration, panels, buttons, boards.
constexpr int kBackdropOrder = 0;
constexpr int kDecorOrder = 2;
constexpr int kPanelOrder = 5;
constexpr int kButtonOrder = 10;
// A board's shade takes the order one below it. 49 is above everything the screens here place
// under a board, the highest being the slot offers' icon and price at 16.
constexpr int kBoardOrder = 50;
// Its shade at 59 also covers the slot board, whose buttons are at 51.
constexpr int kTopBoardOrder = 60;

const Vec2 kCanvasCentre{engine::kCanvasWidth / 2, engine::kCanvasHeight / 2};
const Vec2 kCanvasSize{engine::kCanvasWidth, engine::kCanvasHeight};

// A caption from the "Game" table, or nothing when the table lacks it (the screen still opens).
std::string caption(std::string_view key) {
  try {
    return GameLocalize::getGame(key);
  } catch (const std::exception& e) {
    engine::log(e.what());
    return {};
  }
}

// A picture that only decorates: presses go through it.
GameObject& decor(engine::World& w, std::string name, GameObject* parent, Vec2 at, Vec2 size, std::string pic,
                  Color tint = {1, 1, 1, 1}, int order = kDecorOrder) {
  GameObject& o = kit::picture(w, std::move(name), parent, at, size, std::move(pic), tint, order);
  o.getComponent<engine::Image>()->raycastTarget = false;
  return o;
}

kit::Style plainStyle(int fontSize = 40) {
  kit::Style s;
  s.fontSize = fontSize;
  return s;
}

// "Back" in the top left corner, as on every menu.
kit::ButtonParts backButton(engine::World& w) {
  // The caption is left empty here; the callers pass the caption object on to Levels or Preview.
  // Each caller also adds its own listener.
  kit::Style s = plainStyle(40);
  s.tint = {0.85f, 0.88f, 0.95f, 1};
  kit::ButtonParts back = kit::button(w, "Back", nullptr, {150, 1015}, {240, 90}, s, "", kButtonOrder);
  back.button->shortcuts = {"Escape"};
  return back;
}

// ---------------------------------------------------------------------------------------------- Home

kit::ButtonParts modeButton(engine::World& w, std::string name, Vec2 at, std::string pic, Color tint) {
  // The caption moves to the lower part of the button to make room for the picture. For a button
  // at height 520 the picture spans 420 to 720 and the caption 315 to 405, both inside the
  // button's 300 to 740.
  kit::Style s = plainStyle(64);
  s.tint = tint;
  kit::ButtonParts b = kit::button(w, std::move(name), nullptr, at, {520, 440}, s, "", kButtonOrder);
  decor(w, "Picture", b.object.get(), at + Vec2{0, 50}, {300, 300}, std::move(pic), {1, 1, 1, 1},
        kButtonOrder + 1);
  GameObject& label = b.caption->gameObject();
  label.setPosition(at - Vec2{0, 160});
  label.getComponent<engine::UiRect>()->size = {480, 90};
  return b;
}

// While a board is up, what lies under it is dimmed and takes no presses.
void shade(engine::World& w, const kit::BoardParts& board, int order) {
  // A child of the board, so it appears and goes with it. It is made with kit::picture and not
  // decor, because decor would let presses through. Callers pass an order just below the board's
  // own.
  kit::picture(w, "Shade", board.object.get(), kCanvasCentre, kCanvasSize, "", Color{0, 0, 0, 0.35f}, order);
}

// Home's line about the progress: the coins and the furthest level, read when Home opens and
// written again if the language changes.
class HomeProgress : public engine::Component {
 public:
  // Set by buildHome after the component is added; show() does nothing while it is empty.
  engine::Ref<engine::Text> text;
  void onCreate() override {
    try {
      const auto players = SQLite::getPlayer();
      // The first row is the player. With no row, or after a failed read, the default Player stays
      // and the screen still opens.
      if (!players.empty()) player_ = players.front();
    } catch (const std::exception& e) {
      engine::log(std::string("Home: ") + e.what());
    }
    show();
  }
  // Works from the player read in onCreate, so calling it again rewrites the words without another
  // read of the database.
  void show() {
    engine::Text* t = text.get();
    if (!t) return;
    // The level is shown as at least 1: 250 coins and level 0 give "Coins: 250" and "Furthest
    // level: 1" with the fallback words.
    t->text = ScreenText::fill(ScreenText::getOr(ScreenText::KeyCoinsTotal, "Coins: {0}"),
                               std::to_string(player_.coin)) +
              "      " +
              ScreenText::fill(ScreenText::getOr(ScreenText::KeyFurthestLevel, "Furthest level: {0}"),
                               std::to_string(std::max(1, player_.level)));
  }

 private:
  Player player_;
};

// The home screen's sky, hills and critters, and its title.
void homeBackdrop(engine::World& w) {
  // The same colour as the Sky picture, so the two show no seam.
  w.camera().background = {0.53f, 0.78f, 0.95f, 1};
  kit::menuMusic(w);
  decor(w, "Sky", nullptr, kCanvasCentre, kCanvasSize, "", {0.53f, 0.78f, 0.95f, 1}, kBackdropOrder);
  decor(w, "Hills", nullptr, {960, 110}, {1920, 220}, "", {0.42f, 0.66f, 0.33f, 1}, kBackdropOrder + 1);
  // Below the Settings button in the corner, clear of the title.
  decor(w, "Sun", nullptr, {1600, 860}, {170, 170}, "sun");
  decor(w, "CloudLeft", nullptr, {260, 940}, {220, 150}, "cloud");
  decor(w, "CloudRight", nullptr, {1320, 980}, {160, 110}, "cloud");
  // Card name and horizontal position; the name is also the picture, and part of the object's
  // name.
  const std::array<std::pair<const char*, float>, 5> critters{
      {{"Monkey", 260}, {"Hamster", 620}, {"Frog", 960}, {"Hedgehog", 1300}, {"Bunny", 1660}}};
  for (const auto& [card, x] : critters)
    decor(w, std::string("Critter") + card, nullptr, {x, 110}, {130, 130}, card, {1, 1, 1, 1}, kDecorOrder);

  engine::Text& title = kit::label(w, "Title", nullptr, {960, 880}, {1200, 160}, "Critter Lanes", 120,
                                   kPanelOrder, kit::colors::kLight);
  title.bold = true;
}

// Escape asks before the game ends; Return or the button quits, Escape again stays.
void quitQuestion(engine::World& w) {
  const kit::BoardParts question =
      kit::board(w, "QuitBoard", {960, 540}, {820, 400}, kit::colors::kCream, kBoardOrder);
  // One order below the board, so it dims the screen but not the question.
  shade(w, question, kBoardOrder - 1);
  question.caption->text = ScreenText::getOr(ScreenText::KeyQuitGameQuestion, "Quit Critter Lanes?");
  kit::Style yesStyle = plainStyle(44);
  yesStyle.tint = {0.9f, 0.55f, 0.45f, 1};
  const kit::ButtonParts yes =
      kit::button(w, "QuitYes", question.object.get(), {800, 430}, {280, 100}, yesStyle,
                  ScreenText::getOr(ScreenText::KeyQuit, "Quit"), kBoardOrder + 1);
  yes.button->shortcuts = {"Return", "Q"};
  yes.button->addListener([] { engine::requestQuit(); });
  kit::Style stayStyle = plainStyle(44);
  stayStyle.tint = {0.45f, 0.8f, 0.35f, 1};
  const kit::ButtonParts stay =
      kit::button(w, "Stay", question.object.get(), {1120, 430}, {280, 100}, stayStyle,
                  ScreenText::getOr(ScreenText::KeyStay, "Stay"), kBoardOrder + 1);
  stay.button->shortcuts = {"Escape"};
  // The listeners keep a reference to the board's object and check it on each use, as the board
  // may be gone by then.
  const engine::ObjectRef board = question.object;
  stay.button->addListener([board] {
    if (GameObject* b = board.get()) b->setActive(false);
  });
  // Opens the question on Escape. The result tells whether the key was used: with the board
  // already up it is false, which leaves Escape to the Stay button's shortcut. Taking the key in
  // that case too would stop Escape from closing the board.
  w.createObject("QuitAsker").addComponent<engine::KeyHandler>().onKey = [board](std::string_view key) {
    GameObject* b = board.get();
    if (!b || key != "Escape" || b->activeSelf()) return false;
    b->setActive(true);
    return true;
  };
}

}  // namespace

void buildHome(engine::World& w) {
  homeBackdrop(w);
  keepStaticEvent(w);

  // The sign-in to the game services runs whenever the home screen opens.
  GameObject& services = w.createObject("PlayServices");
  // Made before Modes, which is given a reference to it further down.
  auto& play = services.addComponent<PlayServices>();

  const kit::ButtonParts mountain =
      modeButton(w, "Mountain", {660, 520}, "mode_mountain", kit::colors::kGold);
  const kit::ButtonParts seaMode = modeButton(w, "Sea", {1260, 520}, "mode_sea", {0.55f, 0.8f, 0.95f, 1});
  // Sea gets its words here, while the mountain button's caption is handed to Modes as its play
  // text.
  seaMode.caption->text = caption(GameLocalize::SEA);

  GameObject& modesObject = w.createObject("Modes");
  auto& modes = modesObject.addComponent<Modes>();
  modes.playServices = &play;
  modes.playText = mountain.caption;
  mountain.button->shortcuts = {"Return"};
  const engine::Ref<Modes> ref(&modes);
  mountain.button->addListener([ref] {
    if (Modes* m = ref.get()) m->onMountainClick();
  });
  seaMode.button->addListener([ref] {
    if (Modes* m = ref.get()) m->onSeaClick();
  });

  kit::Style settingsStyle;
  settingsStyle.fontSize = 36;
  const kit::ButtonParts settings =
      kit::button(w, "Settings", nullptr, {1760, 1020}, {260, 80}, settingsStyle,
                  ScreenText::getOr(ScreenText::KeySettings, "Settings"), kButtonOrder);
  // Captured as a plain pointer by the Settings and Almanac listeners, so it has to stay good for
  // as long as those buttons can be pressed; they are objects of this same world.
  engine::World* world = &w;
  settings.button->addListener([world] { openAside(*world, "Settings"); });

  kit::Style sideStyle = settingsStyle;
  sideStyle.tint = {0.85f, 0.88f, 0.95f, 1};
  const kit::ButtonParts almanac =
      kit::button(w, "Almanac", nullptr, {1480, 1020}, {260, 80}, settingsStyle,
                  ScreenText::getOr(ScreenText::KeyAlmanac, "Almanac"), kButtonOrder);
  almanac.button->addListener([world] { openAside(*world, "Almanac"); });
  const kit::ButtonParts quit = kit::button(w, "Quit", nullptr, {160, 1020}, {240, 80}, sideStyle,
                                            ScreenText::getOr(ScreenText::KeyQuit, "Quit"), kButtonOrder);
  quit.button->addListener([] { engine::requestQuit(); });

  // The progress so far, under the title.
  GameObject& progressObject = w.createObject("Progress");
  auto& progress = progressObject.addComponent<HomeProgress>();
  // The label is an object of its own; the component only holds a reference and fills it in.
  progress.text = &kit::label(w, "ProgressText", nullptr, {960, 770}, {1200, 60}, "", 40, kPanelOrder,
                              kit::colors::kLight);

  quitQuestion(w);
}

// --------------------------------------------------------------------------------------------- Level

namespace {

// A padlock over a level button that shows while the button cannot be used.
class LockMark : public engine::Component {
 public:
  // Set by buildLevel right after the component is added; until then update() leaves the image
  // alone.
  engine::Ref<engine::Button> button;
  // The padlock's picture is on the same object as this component, where decor put it.
  void onCreate() override { image_ = getComponent<engine::Image>(); }
  // Checked on each update, so the padlock follows the button whenever its state changes, with no
  // call from Levels. The image is switched and not the object, which leaves this component active
  // to follow later changes.
  void update() override {
    engine::Image* image = image_.get();
    const engine::Button* b = button.get();
    if (image && b) image->setEnabled(!b->interactable);
  }

 private:
  engine::Ref<engine::Image> image_;
};

// The rows go down from here. With five groups the step is 165 and they sit at 830, 665, 500, 335
// and 170; with six the step becomes 132 and the last row is still at 170.
constexpr float kRowTop = 830;
// Five rows at this step fill the screen down to the bottom; more groups share the same height.
constexpr float kRowStep = 4 * 165.0f / static_cast<float>(std::max(4, levels::kGroupCount - 1));
constexpr float kLevelX0 = 520;
constexpr float kLevelStep = 175;
constexpr Vec2 kLevelSize{150, 135};

// What the player has done so far on the level screen: a star on each won level, a light around
// the next one, and the coins.
class LevelProgress : public engine::Component {
 public:
  // Both lists are filled by buildLevel after the component is added, so onCreate has to run once
  // the building is done, or it finds nothing to switch.
  std::vector<engine::ObjectRef> stars, lights;  // by level - 1
  engine::Ref<engine::Text> coins;
  void onCreate() override {
    // If the read fails or finds no row, the default Player decides what is shown, and the screen
    // still opens.
    Player player;
    try {
      const auto players = SQLite::getPlayer();
      if (!players.empty()) player = players.front();
    } catch (const std::exception& e) {
      engine::log(std::string("Levels: ") + e.what());
    }
    // Level n is won once a higher one is open; the highest open one is the next to win.
    for (std::size_t k = 0; k < stars.size(); ++k)
      if (GameObject* s = stars[k].get()) s->setActive(static_cast<int>(k) + 1 < player.level);
    // With the player at level 4, levels 1 to 3 carry a star and level 4 (index 3) the light. A
    // level beyond the last button lights none.
    for (std::size_t k = 0; k < lights.size(); ++k)
      if (GameObject* l = lights[k].get()) l->setActive(static_cast<int>(k) + 1 == player.level);
    if (engine::Text* t = coins.get())
      t->text = ScreenText::fill(ScreenText::getOr(ScreenText::KeyCoinsTotal, "Coins: {0}"),
                                 std::to_string(player.coin));
  }
};

}  // namespace

void buildLevel(engine::World& w) {
  w.camera().background = {0.3f, 0.5f, 0.7f, 1};
  kit::menuMusic(w);
  decor(w, "Sky", nullptr, kCanvasCentre, kCanvasSize, "", {0.33f, 0.55f, 0.75f, 1}, kBackdropOrder);
  const kit::ButtonParts back = backButton(w);

  GameObject& levelsObject = w.createObject("Levels");
  auto& levels = levelsObject.addComponent<Levels>();
  // Levels gets the caption to write its words on; the press comes back through the listener
  // below.
  levels.back = back.caption;
  const engine::Ref<Levels> ref(&levels);
  back.button->addListener([ref] {
    if (Levels* l = ref.get()) l->onHomeClick();
  });

  auto& progress = w.createObject("LevelProgress").addComponent<LevelProgress>();
  progress.coins =
      &kit::label(w, "Coins", nullptr, {1650, 1015}, {440, 70}, "", 44, kPanelOrder, kit::colors::kLight);
  progress.coins->bold = true;

  // The named caption of each of the first five groups; a group added later has only its place in
  // `captions`.
  std::array<engine::Ref<engine::Text>*, 5> named{&levels.sun, &levels.rain, &levels.river, &levels.cloud,
                                                  &levels.sea};
  // One row per group, from the top down. Adding a group to the table adds a row here without
  // further changes.
  for (int g = 0; g < levels::kGroupCount; ++g) {
    const LevelGroupRow& group = levels::kGroups[g];
    const float y = kRowTop - kRowStep * static_cast<float>(g);
    // The row's height follows the step and leaves a gap of 15: 150 at a step of 165, 117 at a
    // step of 132.
    GameObject& row =
        kit::picture(w, std::string(group.caption) + "Row", nullptr, {960, y},
                     {1800, std::min(150.0f, kRowStep - 15)}, "", {0, 0, 0, 0.18f}, kPanelOrder);
    // The row is a backing for its buttons and takes no presses itself.
    row.getComponent<engine::Image>()->raycastTarget = false;
    decor(w, "Icon", &row, {110, y}, {100, 100}, std::string(group.icon), {1, 1, 1, 1}, kPanelOrder + 1);
    engine::Text& text =
        kit::label(w, "Caption", &row, {290, y}, {240, 100}, "", 48, kPanelOrder + 1, kit::colors::kLight);
    text.bold = true;
    levels.captions.push_back(&text);
    // Writes through the pointer into the matching member of Levels. The bound check is needed
    // because there may be more groups than named captions.
    if (static_cast<std::size_t>(g) < named.size()) *named[static_cast<std::size_t>(g)] = &text;
    for (int k = 0; k < levels::kPerGroup; ++k) {
      // Levels count from 1 and run on from row to row, so the first button of group g is level g
      // * kPerGroup + 1.
      const int level = g * levels::kPerGroup + k + 1;
      kit::Style s = plainStyle(56);
      s.picture = "level_button";
      s.tint = {group.tint[0], group.tint[1], group.tint[2], group.tint[3]};
      const kit::ButtonParts b =
          kit::button(w, names::levelButton(level), &row, {kLevelX0 + kLevelStep * static_cast<float>(k), y},
                      kLevelSize, s, "", kButtonOrder);
      // Locked until the level screen finds the level unlocked.
      b.button->interactable = false;
      GameObject& lock = decor(w, "Lock", b.object.get(), b.object->position(), {70, 70}, "lock",
                               {1, 1, 1, 1}, kButtonOrder + 2);
      // The padlock watches this button, so unlocking the button is enough to make it disappear.
      lock.addComponent<LockMark>().button = b.button;
      const Vec2 at = b.object->position();
      GameObject& star = decor(w, "Won", b.object.get(), at + Vec2{52, 45}, {50, 50}, "won_mark",
                               {1, 1, 1, 1}, kButtonOrder + 3);
      star.setActive(false);
      // Stars, lights and buttons are each added once per level in rising order. LevelProgress
      // relies on this, because it takes the index as level - 1.
      progress.stars.push_back(star.ref());
      // Larger than the button by 22 and one order below it, so it shows as a rim 11 wide around
      // the button.
      GameObject& light = decor(w, "Next", b.object.get(), at, kLevelSize + Vec2{22, 22}, "ready",
                                {1, 0.95f, 0.4f, 1}, kButtonOrder - 1);
      light.setActive(false);
      progress.lights.push_back(light.ref());
      // The level is copied into the listener, so each button reports its own number and not the
      // loop's last one.
      b.button->addListener([ref, level] {
        if (Levels* l = ref.get()) l->onLevelClick(level);
      });
      levels.buttons.push_back(b.button);
    }
  }
}

// ------------------------------------------------------------------------------------------- Preview

namespace {

// Deck slots along the top, the card grid below, the description on the right.
constexpr float kSlotY = 800;
// The eight slot centres run from 770 to 1694. A slot is 118 wide on a step of 132, which leaves
// 14 between neighbours.
constexpr float kSlotX0 = 770;
constexpr float kSlotStep = 132;
constexpr Vec2 kSlotSize{118, 140};
constexpr int kDeckSlots = 8;

// Eleven columns reach a centre of 1450 and a right edge of 1509, clear of the description panel
// that starts at 1535. Another column would run into the panel.
constexpr int kGridColumns = 11;
constexpr float kGridX0 = 110;
constexpr float kGridY0 = 590;
constexpr float kGridStepX = 134;
constexpr float kGridStepY = 150;
constexpr Vec2 kCardSize{118, 132};

// Spans 65 to 625 across, left of the deck shelf, which starts at 689.
constexpr Vec2 kPreviewAt{345, 800};
constexpr Vec2 kPreviewSize{560, 300};

// A small picture of a level: its five lanes (the two lower ones water from level 17 on), the
// group's sign, a crown on the boss levels and the moon on the night levels.
void levelPreview(engine::World& w, std::vector<engine::ObjectRef>& out, int level) {
  // All the level previews share one place, so at most one of them should be active at a time.
  GameObject& p = kit::panel(w, names::levelPreview(level), nullptr, kPreviewAt, kPreviewSize, kPanelOrder);
  p.addComponent<engine::Image>("", Color{0.2f, 0.14f, 0.08f, 0.85f}).raycastTarget = false;
  const LevelFacts& facts = levels::nearest(level);
  const bool water = facts.water;
  // A border of 20 at top and bottom leaves 260 for five lanes, 52 each. Lane 0 is the top one,
  // centred at 904, and lane 4 the lowest, at 696.
  const float laneH = (kPreviewSize.y - 40) / 5;
  for (int lane = 0; lane < 5; ++lane) {
    const float y = kPreviewAt.y + kPreviewSize.y / 2 - 20 - laneH * (static_cast<float>(lane) + 0.5f);
    const bool wet = water && lane >= 3;
    // Dry lanes alternate between two greens so that neighbours can be told apart.
    const Color c = wet ? Color{0.24f, 0.56f, 0.84f, 1}
                        : (lane % 2 ? Color{0.45f, 0.7f, 0.3f, 1} : Color{0.5f, 0.75f, 0.34f, 1});
    decor(w, "Lane" + std::to_string(lane), &p, {kPreviewAt.x, y}, {kPreviewSize.x - 40, laneH}, "", c,
          kPanelOrder + 1);
  }
  const auto group = static_cast<std::size_t>(facts.group);
  decor(w, "Sign", &p, kPreviewAt + Vec2{-220, 95}, {70, 70}, std::string(levels::kGroups[group].icon),
        {1, 1, 1, 1}, kPanelOrder + 2);
  decor(w, "Monster", &p, kPreviewAt + Vec2{200, 0}, {90, 90}, water ? "aqua" : "monster", {1, 1, 1, 1},
        kPanelOrder + 2);
  if (facts.boss())
    decor(w, "Boss", &p, kPreviewAt + Vec2{200, 90}, {70, 70}, "boss", {1, 1, 1, 1}, kPanelOrder + 3);
  if (facts.night) {
    // A dark veil over the lanes, the sign and the monster, which have lower orders. The moon is
    // one order above the veil and stays bright.
    decor(w, "Night", &p, kPreviewAt, kPreviewSize - Vec2{40, 40}, "", {0.05f, 0.05f, 0.2f, 0.4f},
          kPanelOrder + 3);
    decor(w, "Moon", &p, kPreviewAt + Vec2{-140, 95}, {60, 60}, "moon", {1, 1, 1, 1}, kPanelOrder + 4);
  }
  // Hidden until picked. The caller goes through the levels from 1 upwards, so a level's preview
  // ends up at index level - 1.
  p.setActive(false);
  out.push_back(p.ref());
}

// How the deck screen tells its cards apart and answers a refused press: cards in the deck carry a
// green frame, cards that open later a padlock (a press on one says at which level it opens), the
// priced ones their coin badge; a press on Play before the deck is full says how many are missing.
class DeckLooks : public engine::Component {
 public:
  engine::Ref<Cards> cards;
  // cardGrid adds one entry to each list per card. They must stay the same length, because
  // update() walks both with the size of inDeck.
  std::vector<engine::ObjectRef> inDeck, locks;  // by catalogue position
  engine::Ref<engine::Button> play;
  engine::Ref<engine::Text> missing;

  void onCreate() override {
    try {
      const auto players = SQLite::getPlayer();
      // How many cards from the start of the catalogue are open, read once. After a failed read it
      // stays 0, and all the cards before the first priced one show a padlock.
      if (!players.empty()) unlocked_ = players.front().card;
    } catch (const std::exception& e) {
      engine::log(std::string("Deck: ") + e.what());
    }
  }

  void update() override {
    Cards* c = cards.get();
    if (!c) return;
    // Worked out afresh from the deck slots on each update, so no other code has to report that a
    // card was added or removed.
    std::vector<bool> chosen(inDeck.size(), false);
    // Looks at the filled slots alone, those before currentCard. A card's number counts from 1 and
    // the lists from 0, hence the 1 taken off; a number outside the catalogue fails the bound
    // check and marks nothing.
    for (int k = 0; k < c->currentCard && static_cast<std::size_t>(k) < c->chooseCards.size(); ++k)
      if (const GameObject* slot = c->chooseCards[static_cast<std::size_t>(k)].get())
        if (const auto* choose = slot->getComponent<ChooseCard>(); choose && choose->card)
          if (const auto p = static_cast<std::size_t>(choose->card->number - 1); p < chosen.size())
            chosen[p] = true;
    for (std::size_t p = 0; p < inDeck.size(); ++p) {
      // Switches the frame only when its state differs, so a deck that has not changed causes no
      // calls.
      if (GameObject* o = inDeck[p].get(); o && o->activeSelf() != chosen[p]) o->setActive(chosen[p]);
      // Priced cards never carry a padlock, whatever the player has reached. With 5 cards open,
      // positions 0 to 4 are free and position 5, if it is not a priced card, is locked.
      const bool locked =
          static_cast<int>(p) < CardCatalogue::FirstPricedCard && static_cast<int>(p) >= unlocked_;
      if (GameObject* o = locks[p].get(); o && o->activeSelf() != locked) o->setActive(locked);
    }
    // Holds the count last seen for each button, and starts again from 0 when the number of
    // buttons changes.
    if (refused_.size() != c->buttons.size()) refused_.assign(c->buttons.size(), 0);
    for (std::size_t p = 0; p < c->buttons.size(); ++p) {
      const engine::Button* b = c->buttons[p].get();
      // A count that differs from the one seen before means a press was refused since the last
      // update.
      if (!b || b->refused == refused_[p]) continue;
      // Noted before the test for a lock, so a refused press on a card without a padlock is used
      // up here and not looked at again on later updates.
      refused_[p] = b->refused;
      const bool locked =
          static_cast<int>(p) < CardCatalogue::FirstPricedCard && static_cast<int>(p) >= unlocked_;
      if (!locked || p >= c->listContent.size()) continue;
      // Writes into the same description texts that Cards holds. Position 5 gives "opens at level
      // 6", as the levels count from 1.
      if (engine::Text* t = c->title.get()) t->text = c->listContent[p].title;
      if (engine::Text* t = c->content.get())
        t->text = ScreenText::fill(ScreenText::getOr(ScreenText::KeyOpensAt, "opens at level {0}"),
                                   std::to_string(p + 1));
    }
    if (const engine::Button* b = play.get(); b && b->refused != playRefused_) {
      playRefused_ = b->refused;
      // Slots the player has, less the cards chosen: with room for 6 and 4 chosen, the message
      // asks for 2 more. At 0 or below no message is written.
      const int left = Cards::capacity(c->player) - c->currentCard;
      if (engine::Text* t = missing.get(); t && left > 0)
        t->text = ScreenText::fill(ScreenText::getOr(ScreenText::KeyMissingCards, "Choose {0} more cards"),
                                   std::to_string(left));
    }
    // The message goes as soon as Play can be pressed. The test for empty text avoids clearing it
    // again on each update.
    if (engine::Text* t = missing.get(); t && !t->text.empty() && b_interactable(play)) t->text.clear();
  }

 private:
  // A button that is gone counts as not usable, so the message is then left as it is.
  static bool b_interactable(const engine::Ref<engine::Button>& b) {
    const engine::Button* button = b.get();
    return button && button->interactable;
  }
  int unlocked_ = 0;
  std::vector<int> refused_;
  int playRefused_ = 0;
};

// Covers the whole canvas, takes no presses and starts hidden; the caller keeps the reference to
// show it by.
engine::ObjectRef background(engine::World& w, std::string name, std::string pic, Color tint, int order) {
  GameObject& o = decor(w, std::move(name), nullptr, kCanvasCentre, kCanvasSize, std::move(pic), tint, order);
  o.setActive(false);
  return o.ref();
}

// The backgrounds, hidden until the preview picks them by level.
void previewBackdrops(engine::World& w, Preview& preview) {
  preview.ground = background(w, "GroundBackground", "", {0.42f, 0.66f, 0.33f, 1}, kBackdropOrder);
  preview.river = background(w, "RiverBackground", "", {0.3f, 0.6f, 0.55f, 1}, kBackdropOrder);
  preview.sea = background(w, "SeaBackground", "", {0.3f, 0.55f, 0.85f, 1}, kBackdropOrder);
  // Night and rain are see-through and one order higher, so they tint whichever of the three
  // grounds is shown beneath them.
  preview.night = background(w, "NightBackground", "", {0.05f, 0.05f, 0.2f, 0.45f}, kBackdropOrder + 1);
  preview.rain = background(w, "RainBackground", "", {0.55f, 0.62f, 0.75f, 0.35f}, kBackdropOrder + 1);
  // Twelve drops from 80 to 1840 across, in turn near the bottom and near the top. They are
  // children of the rain background, so they show and hide with it.
  for (int k = 0; k < 12; ++k)
    decor(w, "Drop", preview.rain.get(), {80.0f + 160.0f * static_cast<float>(k), k % 2 ? 980.0f : 130.0f},
          {60, 60}, "drop", {1, 1, 1, 0.6f}, kBackdropOrder + 2);
}

// The top: Back, the level's title, the coins.
void previewTop(engine::World& w, Preview& preview, Cards& cards) {
  const engine::Ref<Cards> cardsRef(&cards);
  const kit::ButtonParts back = backButton(w);
  // Back is shared: Preview gets its caption, while Cards gets the button and answers the press.
  preview.back = back.caption;
  cards.back = back.button;
  back.button->addListener([cardsRef] {
    if (Cards* c = cardsRef.get()) c->onBackClick();
  });
  engine::Text& title =
      kit::label(w, "LevelTitle", nullptr, {960, 1015}, {700, 100}, "", 64, kPanelOrder, kit::colors::kLight);
  title.bold = true;
  preview.level = &title;
  const kit::CounterParts coins = kit::counter(w, "Coin", {1640, 1015}, "coin", kPanelOrder);
  // Coin sits on the counter's own object and is given the counter's text to write on; Preview
  // keeps a reference to it.
  auto& coin = coins.object->addComponent<Coin>();
  coin.text = coins.text;
  preview.coin = &coin;
}

// The deck: the markers of the deck's size, the slots over them, and the two slot offers.
void deckSlots(engine::World& w, Preview& preview, Cards& cards) {
  const engine::Ref<Preview> previewRef(&preview);
  const engine::Ref<Cards> cardsRef(&cards);
  // Three and a half steps from the first slot is the middle of the eight, 1232. The shelf is
  // backing only, so its presses are turned off.
  kit::picture(w, "DeckShelf", nullptr, {kSlotX0 + kSlotStep * 3.5f, kSlotY}, {kSlotStep * 8 + 30, 180}, "",
               {0.2f, 0.14f, 0.08f, 0.6f}, kPanelOrder)
      .getComponent<engine::Image>()
      ->raycastTarget = false;
  // Markers and slots share their positions, but markers are at order 6 and slots at 10, so a
  // filled slot covers its marker. Both lists are filled from left to right, so index k is the
  // k-th place in each.
  for (int k = 0; k < kDeckSlots; ++k) {
    const Vec2 at{kSlotX0 + kSlotStep * static_cast<float>(k), kSlotY};
    GameObject& marker = decor(w, names::deckMarker(k), nullptr, at, kSlotSize, "deck_marker",
                               {1, 1, 1, 0.35f}, kPanelOrder + 1);
    marker.setActive(false);
    preview.previewCards.push_back(marker.ref());
  }
  for (int k = 0; k < kDeckSlots; ++k) {
    const Vec2 at{kSlotX0 + kSlotStep * static_cast<float>(k), kSlotY};
    kit::CardButtonParts slot =
        kit::cardButton(w, names::deckSlot(k), nullptr, at, kSlotSize, "", 0, 0, kButtonOrder);
    // The slot is made without a card and with a cost of 0; clearing the text keeps that from
    // showing as a number.
    slot.cost->text.clear();
    // DeckLooks reads this component to learn which card the slot holds; a slot without it would
    // never get its card framed in the grid.
    slot.object->addComponent<ChooseCard>();
    // Here k is the place in the deck, not the card's position in the catalogue as in the grid's
    // listener.
    slot.button->addListener([cardsRef, k] {
      if (Cards* c = cardsRef.get()) c->onCardRemove(k);
    });
    slot.object->setActive(false);
    cards.chooseCards.push_back(slot.object);
  }
  // The offers lie over the last two places: offer 1 at 1562, the seventh, and offer 2 at 1694,
  // the eighth. Their order of 15 puts them above the slots.
  for (int s = 1; s <= 2; ++s) {
    const Vec2 at{kSlotX0 + kSlotStep * static_cast<float>(5 + s), kSlotY};
    kit::Style style = plainStyle(60);
    style.picture = "slot_offer";
    const kit::ButtonParts offer =
        kit::button(w, names::slotOffer(s), nullptr, at, kSlotSize, style, "+", kButtonOrder + 5);
    // Moved up to leave room for the coin and the price in the lower part.
    offer.caption->gameObject().setPosition(at + Vec2{0, 25});
    decor(w, "CoinIcon", offer.object.get(), at + Vec2{-34, -40}, {36, 36}, "coin", {1, 1, 1, 1},
          kButtonOrder + 6);
    kit::label(w, "Price", offer.object.get(), at + Vec2{14, -40}, {80, 40},
               std::to_string(s == 1 ? Preview::FirstSlotPrice : Preview::SecondSlotPrice), 26,
               kButtonOrder + 6, kit::colors::kInk)
        .bold = true;
    // The offer's number, 1 or 2, goes to Preview, which takes it from there to the slot board.
    offer.button->addListener([previewRef, s] {
      if (Preview* p = previewRef.get()) p->OnShowSlotBoard(s);
    });
    offer.object->setActive(false);
    (s == 1 ? preview.slot1 : preview.slot2) = offer.object;
  }
}

// Play, Reset, Shop and LastDeck under the deck, and what marks the cards in the deck and what Play still
// lacks.
DeckLooks& deckButtons(engine::World& w, Cards& cards) {
  const engine::Ref<Cards> cardsRef(&cards);
  kit::Style playStyle = plainStyle(48);
  playStyle.tint = {0.45f, 0.8f, 0.35f, 1};
  const kit::ButtonParts play = kit::button(w, "Play", nullptr, {1740, 680}, {260, 100}, playStyle,
                                            caption(GameLocalize::KeyPlay), kButtonOrder);
  // Starts disabled. Cards holds the button and DeckLooks watches it: a refused press brings up
  // the message about missing cards.
  play.button->interactable = false;
  play.button->shortcuts = {"Return"};
  cards.play = play.button;
  play.button->addListener([cardsRef] {
    if (Cards* c = cardsRef.get()) c->onPlayClick();
  });
  kit::Style iconStyle = plainStyle(40);
  iconStyle.tint = {0.85f, 0.88f, 0.95f, 1};
  const kit::ButtonParts reset =
      kit::button(w, "Reset", nullptr, {1540, 680}, {110, 100}, iconStyle, "", kButtonOrder);
  decor(w, "Icon", reset.object.get(), {1540, 680}, {70, 70}, "reset", {1, 1, 1, 1}, kButtonOrder + 1);
  // Starts disabled like Play, and is handed to Cards in the same way.
  reset.button->interactable = false;
  cards.reset = reset.button;
  reset.button->addListener([cardsRef] {
    if (Cards* c = cardsRef.get()) c->onResetClick();
  });
  const kit::ButtonParts shop =
      kit::button(w, "Shop", nullptr, {1410, 680}, {110, 100}, iconStyle, "", kButtonOrder);
  decor(w, "Icon", shop.object.get(), {1410, 680}, {70, 70}, "shop", {1, 1, 1, 1}, kButtonOrder + 1);
  shop.button->addListener([cardsRef] {
    if (Cards* c = cardsRef.get()) c->onShopClick();
  });

  // The deck of the last battle back in one press.
  kit::Style lastStyle = plainStyle(34);
  lastStyle.tint = {0.55f, 0.75f, 0.95f, 1};
  const kit::ButtonParts lastDeck =
      kit::button(w, "LastDeck", nullptr, {1210, 680}, {240, 100}, lastStyle,
                  ScreenText::getOr(ScreenText::KeyLastDeck, "Last deck"), kButtonOrder);
  // Decided once, when the screen is built: with no earlier deck the button cannot be used.
  lastDeck.button->interactable = !Cards::lastDeck().empty();
  lastDeck.button->addListener([cardsRef] {
    if (Cards* c = cardsRef.get()) c->onLastDeckClick();
  });

  // Made before the card grid, which fills its lists of frames and padlocks; that is why it is
  // returned to the caller.
  auto& looks = w.createObject("DeckLooks").addComponent<DeckLooks>();
  looks.cards = cardsRef;
  looks.play = play.button;
  engine::Text& missing =
      kit::label(w, "Missing", nullptr, {1640, 610}, {520, 44}, "", 30, kPanelOrder, kit::colors::kLight);
  missing.bold = true;
  // The message stands on the open background with no panel behind it, and the outline keeps it
  // readable.
  missing.outline = 2;
  looks.missing = &missing;
  return looks;
}

// The card buttons: each click goes to the deck screen and to the shop.
void cardGrid(engine::World& w, Preview& preview, Cards& cards, DeckLooks& looks) {
  const engine::Ref<Preview> previewRef(&preview);
  const engine::Ref<Cards> cardsRef(&cards);
  const std::vector<Card> catalogue = CardCatalogue::getListCards();
  // p is the position in the catalogue. It is also the index into the buttons, frames and padlocks
  // and the number both listeners pass on, so each card must add exactly one entry to each list,
  // in this order.
  for (int p = 0; p < static_cast<int>(catalogue.size()); ++p) {
    const Card& c = catalogue[static_cast<std::size_t>(p)];
    // Filled row by row, from the top down. Position 13 is column 2 of row 1, at 378, 440.
    const Vec2 at{kGridX0 + kGridStepX * static_cast<float>(p % kGridColumns),
                  kGridY0 - kGridStepY * static_cast<float>(p / kGridColumns)};
    // The card's name serves as the object's name and as its picture.
    kit::CardButtonParts b =
        kit::cardButton(w, c.name, nullptr, at, kCardSize, c.name, c.gold, c.price, kButtonOrder);
    // Locked until the deck screen finds the card unlocked; the priced cards take clicks from the
    // start, so that the shop can sell them.
    b.button->interactable = p >= CardCatalogue::FirstPricedCard;
    // Both screens get the same position, the deck first and then the shop. Each is checked on its
    // own, so one being gone does not stop the other.
    b.button->addListener([cardsRef, previewRef, p] {
      if (Cards* cs = cardsRef.get()) cs->onCardsClick(p);
      if (Preview* pv = previewRef.get()) pv->OnBuyCard(p);
    });
    cards.buttons.push_back(b.button);
    // Larger than the card by 16 and below it, so it shows as a green rim 8 wide. DeckLooks
    // switches it.
    GameObject& chosen = decor(w, "InDeck", b.object.get(), at, kCardSize + Vec2{16, 16}, "ready",
                               {0.35f, 0.9f, 0.35f, 1}, kButtonOrder - 2);
    chosen.setActive(false);
    looks.inDeck.push_back(chosen.ref());
    // Above the card and its frame; DeckLooks shows it while the card is locked.
    GameObject& lock =
        decor(w, "Lock", b.object.get(), at + Vec2{0, 10}, {60, 60}, "lock", {1, 1, 1, 1}, kButtonOrder + 4);
    lock.setActive(false);
    looks.locks.push_back(lock.ref());
  }
}

// The description of the card clicked last.
void descriptionPanel(engine::World& w, Cards& cards) {
  GameObject& panel = kit::picture(w, "Description", nullptr, {1720, 330}, {370, 560}, "board",
                                   kit::colors::kCream, kPanelOrder);
  panel.getComponent<engine::Image>()->raycastTarget = false;
  engine::Text& cardTitle =
      kit::label(w, "Title", &panel, {1720, 545}, {340, 110}, "", 40, kPanelOrder + 1, kit::colors::kInk);
  cardTitle.bold = true;
  // Cards holds both texts, and DeckLooks writes to them through Cards when a locked card is
  // pressed.
  cards.title = &cardTitle;
  cards.content =
      &kit::label(w, "Content", &panel, {1720, 350}, {330, 260}, "", 28, kPanelOrder + 1, kit::colors::kInk);
}

// The confirmation board, and the not-enough board above it.
void slotBoards(engine::World& w, Preview& preview) {
  const engine::Ref<Preview> previewRef(&preview);
  const kit::BoardParts slotBoard =
      kit::board(w, "SlotBoard", {960, 540}, {820, 440}, kit::colors::kCream, kBoardOrder);
  preview.slotBoard = slotBoard.object;
  // A child of the board at order 49: it blocks the deck and the grid while the board is up.
  shade(w, slotBoard, kBoardOrder - 1);
  // The words of the question, the detail line and the two buttons are left empty here; Preview
  // holds references to all four texts.
  preview.buy_slot = slotBoard.caption;
  preview.detail = &kit::label(w, "Detail", slotBoard.object.get(), {960, 560}, {760, 110}, "", 32,
                               kBoardOrder + 1, kit::colors::kInk);
  kit::Style okStyle = plainStyle(44);
  okStyle.tint = {0.45f, 0.8f, 0.35f, 1};
  const kit::ButtonParts okay =
      kit::button(w, "Okay", slotBoard.object.get(), {800, 420}, {260, 100}, okStyle, "", kBoardOrder + 1);
  preview.okay = okay.caption;
  okay.button->shortcuts = {"Return"};
  okay.button->addListener([previewRef] {
    if (Preview* p = previewRef.get()) p->addSlot();
  });
  kit::Style cancelStyle = plainStyle(44);
  cancelStyle.tint = {0.9f, 0.55f, 0.45f, 1};
  const kit::ButtonParts cancel = kit::button(w, "Cancel", slotBoard.object.get(), {1120, 420}, {260, 100},
                                              cancelStyle, "", kBoardOrder + 1);
  preview.cancel = cancel.caption;
  cancel.button->shortcuts = {"Escape"};
  cancel.button->addListener([previewRef] {
    if (Preview* p = previewRef.get()) p->OnCloseBoard();
  });

  // Drawn over the slot board, with a shade of its own at 59, so the buttons beneath cannot be
  // pressed until this one is closed.
  const kit::BoardParts enough =
      kit::board(w, "EnoughBoard", {960, 540}, {700, 360}, {0.98f, 0.8f, 0.7f, 1}, kTopBoardOrder);
  preview.enoughBoard = enough.object;
  shade(w, enough, kTopBoardOrder - 1);
  preview.not_enough = enough.caption;
  const kit::ButtonParts okay2 = kit::button(w, "EnoughOkay", enough.object.get(), {960, 450}, {260, 100},
                                             okStyle, "", kTopBoardOrder + 1);
  preview.okay2 = okay2.caption;
  // There is one answer on this board, so either key gives it. It goes to the same OnCloseBoard as
  // Cancel on the slot board.
  okay2.button->shortcuts = {"Return", "Escape"};
  okay2.button->addListener([previewRef] {
    if (Preview* p = previewRef.get()) p->OnCloseBoard();
  });
}

}  // namespace

// Preview and Cards are made first, because the helpers below fill in their members and take
// references to them for the listeners.
void buildPreview(engine::World& w) {
  w.camera().background = {0.25f, 0.35f, 0.25f, 1};
  kit::menuMusic(w);
  GameObject& previewObject = w.createObject("PreviewScreen");
  auto& preview = previewObject.addComponent<Preview>();
  GameObject& cardsObject = w.createObject("Cards");
  auto& cards = cardsObject.addComponent<Cards>();
  // The link between the two screen components; it is set before any button exists that could call
  // them.
  preview.cards = &cards;

  previewBackdrops(w, preview);
  previewTop(w, preview, cards);
  // The level preview.
  for (int level = 1; level <= Levels::MaxLevel; ++level) levelPreview(w, preview.previews, level);
  deckSlots(w, preview, cards);
  // Has to come before cardGrid, which adds its frames and padlocks to the returned DeckLooks.
  DeckLooks& looks = deckButtons(w, cards);
  cardGrid(w, preview, cards, looks);
  descriptionPanel(w, cards);
  slotBoards(w, preview);
}

}  // namespace content
