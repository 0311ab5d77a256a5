#include "content/battle_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/button_tap.h"
#include "battle/card_image.h"
#include "battle/check_gold.h"
#include "battle/delay.h"
#include "battle/field.h"
#include "battle/game_play.h"
#include "battle/gold.h"
#include "battle/level.h"
#include "battle/lose_zone.h"
#include "battle/monster_fields.h"
#include "battle/night_check.h"
#include "battle/spawn.h"
#include "battle/total_player.h"
#include "battle/win_summary.h"
#include "content/battle_aside.h"
#include "content/battlefield.h"
#include "content/economy_units.h"
#include "content/hit_bars.h"
#include "content/monsters.h"
#include "content/pickups.h"
#include "content/scenes.h"
#include "content/terrain.h"
#include "content/ui_kit.h"
#include "content/units.h"
#include "data/card_catalogue.h"
#include "data/content.h"
#include "data/level_facts.h"
#include "data/screen_text.h"
#include "data/sqlite.h"
#include "economy/coin.h"
#include "economy/gold_drops.h"
#include "economy/spawn_gold.h"
#include "platform/context.h"
#include "platform/input.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/presentation_settings.h"
#include "platform/settings.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "services/advert_controller.h"
#include "services/board_exit.h"
#include "services/loading.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Sorting orders: the night darkens the field under the lanes (units and monsters stay readable
// over it); the counters sit above everything in the world.
constexpr int kBaseOrder = 5;
constexpr int kNightOrder = 8;  // under every unit and monster, over the field
constexpr int kCounterOrder = 80;

// UI orders: boards above the bar, the banner above everything.
constexpr int kBarOrder = 10;
constexpr int kBoardOrder = 50;
constexpr int kBannerOrder = 60;
// The settings and the almanac open over all of them (from 70 up); the question asked when the
// window closes comes above even those.
constexpr int kQuitOrder = 90;

// Where the counters stand in the world: the gold top left over the bar, the coins bottom left.
constexpr Vec2 kBoardAt{-1.5f, 5.7f};
constexpr Vec2 kCoinAt{-1.6f, -0.85f};
constexpr float kCollectorRadius = 0.45f;

// The canvas place of a world point, for labels that sit by a world object.
Vec2 canvasOf(Vec2 world) {
  const float scale = engine::kCanvasHeight / (2 * field::kCameraHalfHeight);
  return {engine::kCanvasWidth / 2 + (world.x - field::kCameraCenter.x) * scale,
          engine::kCanvasHeight / 2 + (world.y - field::kCameraCenter.y) * scale};
}

GameObject& ui(engine::World& w, std::string name, GameObject* parent, Vec2 at, Vec2 size,
               int order = kBarOrder) {
  return kit::panel(w, std::move(name), parent, at, size, order);
}

// How a card on the bar shows its state: a bright frame while it can be played, its cost in red
// while the gold does not reach it (the button is greyed then); cooling down shows as the dark fill
// draining from the top.
class CardLook : public engine::Component {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> filler;  // enabled while cooling down
  engine::ObjectRef selected;         // the selection highlight
  engine::ObjectRef frame;            // the ready frame
  engine::Ref<engine::Text> cost;

  void update() override {
    const engine::Button* b = button.get();
    const engine::Image* f = filler.get();
    if (!b) return;
    const bool cooling = f && f->enabled();
    const GameObject* sel = selected.get();
    const bool chosen = sel && sel->activeSelf();
    if (GameObject* fr = frame.get()) fr->setActive(b->interactable && !cooling && !chosen);
    if (engine::Text* t = cost.get())
      t->color = b->interactable || cooling ? kit::colors::kLight : Color{1, 0.35f, 0.3f, 1};
  }
};

// The language the battle's texts are in. Within a running game only the settings change it, so
// it is asked again only once they have moved (asking costs a settings lookup and the locale's
// variables, every frame).
class LanguageWatch {
 public:
  void start() {
    seen_ = engine::settings::changes();
    language_ = engine::localization::selectedLanguage();
  }
  // Whether the language is another one than at the last look.
  bool changed() {
    const std::uint64_t now = engine::settings::changes();
    if (now == seen_) return false;
    seen_ = now;
    std::string language = engine::localization::selectedLanguage();
    if (language == language_) return false;
    language_ = std::move(language);
    return true;
  }

 private:
  std::uint64_t seen_ = 0;
  std::string language_;
};

// The battle's own captions from the "Screen" table, written anew as soon as the language changes,
// so a battle left open shows the new language at once.
class BattleCaptions : public engine::Component {
 public:
  struct Caption {
    engine::Ref<engine::Text> text;
    std::string_view key;
    std::string fallback;
  };
  std::vector<Caption> captions;

  // The captions of `w`'s battle (made with the first).
  static BattleCaptions& of(engine::World& w) {
    GameObject* o = w.find("BattleCaptions");
    if (!o) o = &w.createObject("BattleCaptions");
    if (auto* c = o->getComponent<BattleCaptions>()) return *c;
    return o->addComponent<BattleCaptions>();
  }
  static void add(engine::World& w, const engine::Ref<engine::Text>& text, std::string_view key,
                  std::string_view fallback) {
    of(w).captions.push_back({text, key, std::string(fallback)});
  }

  void onCreate() override { language_.start(); }
  void update() override {
    if (!language_.changed()) return;
    for (const Caption& c : captions)
      if (engine::Text* t = c.text.get()) t->text = ScreenText::getOr(c.key, c.fallback);
  }

 private:
  LanguageWatch language_;
};

// The wave bar's label: the round under way of how many, and a warning when the last one starts.
class WaveLabel : public engine::Component {
 public:
  engine::Ref<Spawn> spawn;
  engine::Ref<engine::Text> text;
  engine::ObjectRef warning;  // shown for a moment when the final round starts
  static constexpr float kWarningSeconds = 2.5f;

  void onCreate() override { readTexts(); }
  void update() override {
    const Spawn* s = spawn.get();
    engine::Text* t = text.get();
    if (!s || !t) return;
    // A new language: the texts again, and the label written anew.
    if (language_.changed()) {
      readTexts();
      shown_ = false;
    }
    const bool last = s->maxRound > 0 && s->round >= s->maxRound;
    // Written anew only when the round changes, not on every frame.
    if (!shown_ || shownRound_ != s->round || shownMax_ != s->maxRound) {
      shown_ = true;
      shownRound_ = s->round;
      shownMax_ = s->maxRound;
      t->text = last ? finalWave_
                     : ScreenText::fill(
                           wave_, std::to_string(std::max(0, s->round)) + "/" + std::to_string(s->maxRound));
    }
    t->color = last ? Color{1, 0.4f, 0.3f, 1} : kit::colors::kLight;
    if (last && !warned_) {
      warned_ = true;
      until_ = world().time() + kWarningSeconds;
      if (GameObject* w = warning.get()) w->setActive(true);
    }
    if (warned_ && world().time() > until_)
      if (GameObject* w = warning.get(); w && w->activeSelf()) w->setActive(false);
  }

 private:
  void readTexts() {
    language_.start();
    wave_ = ScreenText::getOr(ScreenText::KeyWave, "Wave {0}");
    finalWave_ = ScreenText::getOr(ScreenText::KeyFinalWave, "Final wave!");
    if (GameObject* w = warning.get())
      if (auto* t = w->getComponent<engine::Text>()) t->text = finalWave_;
  }

  LanguageWatch language_;
  std::string wave_, finalWave_;
  bool shown_ = false;
  int shownRound_ = 0, shownMax_ = 0;
  bool warned_ = false;
  float until_ = 0;
};

// With the player's "collect gold by itself" setting on, gold bags are picked up as a tap would,
// a moment after they appear.
class AutoCollect : public engine::Component {
 public:
  static constexpr float kEvery = 0.5f;  // game seconds between looks
  void onCreate() override { reread(); }
  // The setting again, after a change made over the paused battle.
  void reread() { on_ = engine::PresentationSettings::read().autoCollect; }
  void fixedUpdate() override {
    if (!on_ || now() < next_) return;
    next_ = now() + kEvery;
    world().forEachObject([](GameObject& o) {
      if (!o.activeInHierarchy() || o.isDestroyed()) return;
      if (auto* g = o.getComponent<DropGold>(); g && !g->isClick && !g->deading) g->onPointerDown();
      if (auto* m = o.getComponent<DropMiniGold>(); m && !m->isClick && !m->deading) m->onPointerDown();
    });
  }

 private:
  bool on_ = false;
  float next_ = 0;
};

// The first-level bases are drawn only while they take presses.
class BaseMark : public engine::Component {
 public:
  void onCreate() override {
    button_ = getComponent<engine::Button>();
    sprite_ = getComponent<engine::Sprite>();
  }
  void update() override {
    engine::Sprite* sprite = sprite_.get();
    const engine::Button* button = button_.get();
    if (sprite && button) sprite->setEnabled(button->enabled());
  }

 private:
  engine::Ref<engine::Button> button_;
  engine::Ref<engine::Sprite> sprite_;
};

Color backgroundOf(BattleKind kind) {
  switch (kind) {
    case BattleKind::Ground: return {0.42f, 0.66f, 0.33f, 1};
    case BattleKind::River: return {0.36f, 0.6f, 0.42f, 1};
    case BattleKind::Sea: return {0.78f, 0.72f, 0.5f, 1};
  }
  return {};
}

// A board with its caption and its one button, over a shade that takes every press meant for what
// lies under it. The button is named in English (the name is what scripts press) and labelled in
// the player's language; `keys` press it too.
BoardParts board(engine::World& w, const std::string& name, const std::string& button,
                 std::string_view labelKey, Color tint, std::vector<std::string> keys,
                 int order = kBoardOrder) {
  const kit::BoardParts b = kit::board(w, name, {960, 560}, {760, 420}, tint, order);
  b.caption->fontSize = 64;
  b.caption->gameObject().setPosition({960, 660});
  b.caption->gameObject().getComponent<engine::UiRect>()->size = {700, 150};
  kit::Style style;
  style.fontSize = 44;
  const kit::ButtonParts go = kit::button(w, button, b.object.get(), {960, 430}, {320, 110}, style,
                                          ScreenText::getOr(labelKey, button), order + 1);
  BattleCaptions::add(w, go.caption, labelKey, button);
  go.button->shortcuts = std::move(keys);
  kit::picture(w, "Shade", b.object.get(), {engine::kCanvasWidth / 2, engine::kCanvasHeight / 2},
               {engine::kCanvasWidth, engine::kCanvasHeight}, "", Color{0, 0, 0, 0.35f}, order - 1);
  return {b.object, go.button, {go.button}, b.caption};
}

// Puts a board button at `x` with `width`, its label with it.
void placeButton(engine::Button& button, float x, float width) {
  for (GameObject* o :
       {&button.gameObject(), &button.gameObject().getComponentInChildren<engine::Text>()->gameObject()}) {
    o->setPosition({x, 430});
    if (auto* rect = o->getComponent<engine::UiRect>())
      rect->size.x = o == &button.gameObject() ? width : width - 16;
  }
}

// More buttons on a board, in a row after its first one.
void addButtons(engine::World& w, BoardParts& board,
                const std::vector<std::pair<std::string, std::string_view>>& buttons,
                int order = kBoardOrder) {
  kit::Style style;
  style.fontSize = 40;
  for (const auto& [name, labelKey] : buttons) {
    const kit::ButtonParts more = kit::button(w, name, board.board.get(), {960, 430}, {320, 110}, style,
                                              ScreenText::getOr(labelKey, name), order + 1);
    BattleCaptions::add(w, more.caption, labelKey, name);
    board.buttons.push_back(more.button);
  }
  const float width = board.buttons.size() > 2 ? 220.0f : 300.0f;
  const float step = width + 24;
  const float x0 = 960 - step * static_cast<float>(board.buttons.size() - 1) / 2;
  for (std::size_t k = 0; k < board.buttons.size(); ++k)
    if (engine::Button* b = board.buttons[k].get()) placeButton(*b, x0 + step * static_cast<float>(k), width);
}

// A second row of buttons under the first one, lower on the board.
void addRow(engine::World& w, BoardParts& board,
            const std::vector<std::pair<std::string, std::string_view>>& buttons, int order = kBoardOrder) {
  kit::Style style;
  style.fontSize = 36;
  style.tint = {0.85f, 0.88f, 0.95f, 1};
  const float width = 300.0f;
  const float step = width + 24;
  const float x0 = 960 - step * static_cast<float>(buttons.size() - 1) / 2;
  for (std::size_t k = 0; k < buttons.size(); ++k) {
    const auto& [name, labelKey] = buttons[k];
    const kit::ButtonParts more =
        kit::button(w, name, board.board.get(), {x0 + step * static_cast<float>(k), 310}, {width, 80}, style,
                    ScreenText::getOr(labelKey, name), order + 1);
    BattleCaptions::add(w, more.caption, labelKey, name);
    board.buttons.push_back(more.button);
  }
}

// Each button of a finished battle's board runs an interstitial advert, whose end leads on by the
// board event (BoardExit's rules).
void wireExits(AdvertController& adverts, const BoardParts& board,
               const std::vector<std::string_view>& events) {
  const engine::Ref<AdvertController> ref(&adverts);
  for (std::size_t k = 0; k < board.buttons.size() && k < events.size(); ++k) {
    engine::Button* button = board.buttons[k].get();
    if (!button) continue;
    button->addListener([ref, event = events[k]] {
      if (AdvertController* a = ref.get()) a->ShowInterstitialAD(event);
    });
  }
}

// The offer of a rewarded advert, under the field: watched to its end it brings 150 gold.
kit::ButtonParts advertOffer(engine::World& w) {
  kit::Style style;
  style.fontSize = 32;
  style.tint = {0.98f, 0.86f, 0.42f, 1};
  kit::ButtonParts offer = kit::button(w, "AddGold", nullptr, {960, 48}, {640, 72}, style,
                                       ScreenText::getOr(ScreenText::KeyAddGold, "+150 gold"), kBarOrder + 1);
  BattleCaptions::add(w, offer.caption, ScreenText::KeyAddGold, "+150 gold");
  return offer;
}

// Closing the window in a battle asks first: the battle pauses and a board offers to quit or stay.
// Progress is saved as it is made, so quitting loses only the battle under way.
class QuitQuestion : public engine::Component {
 public:
  engine::ObjectRef board;
  engine::Ref<Button_tap> tap;

  void ask() {
    engine::GameObject* b = board.get();
    if (!b) {
      engine::requestQuit();
      return;
    }
    // Pause a running battle; a won or lost one stands still already.
    if (Button_tap* t = tap.get(); t && !t->pause && world().timeScale() > 0) t->onPauseClick();
    b->setActive(true);
  }
  void stay() {
    if (engine::GameObject* b = board.get()) b->setActive(false);
  }
};

// The cell the chosen card would go on, lit green where it may go and red where it may not: the
// cell under the pointer, or the keyboard's cursor once the arrow keys have moved it (Return puts
// the chosen card there, as a click on the cell would). A refused placement shakes the light. It
// only reads the battle; nothing here draws on the battle's chance or moves time.
class CellCursor : public engine::Component {
 public:
  engine::Ref<Button_tap> tap;
  engine::Ref<engine::Sprite> light;
  std::vector<engine::Ref<engine::Button>> bases;  // the first level's, over the middle lane
  static constexpr int kShakeFrames = 18;

  bool onKey(std::string_view key) {
    // A battle standing still has a board up (pause, win, loss): the keys are its buttons' then.
    if (world().timeScale() <= 0) return false;
    int lane = cell_ / field::kColumns, column = cell_ % field::kColumns;
    if (key == "Up") {
      lane = std::max(0, lane - 1);
    } else if (key == "Down") {
      lane = std::min(field::kLanes - 1, lane + 1);
    } else if (key == "Left") {
      column = std::max(0, column - 1);
    } else if (key == "Right") {
      column = std::min(field::kColumns - 1, column + 1);
    } else if (key == "Return" || key == "Keypad Enter") {
      if (!keyed_) return false;
      const Vec2 at = field::cellCenter(cell_);
      engine::press(world(), canvasOf(at), at);
      return true;
    } else {
      return false;
    }
    keyed_ = true;
    cell_ = lane * field::kColumns + column;
    return true;
  }

  void update() override {
    engine::Sprite* s = light.get();
    const Button_tap* t = tap.get();
    if (!s || !t) return;
    const engine::World::Pointer& pointer = world().pointer;
    if (pointer.on && (pointer.world.x != seen_.x || pointer.world.y != seen_.y)) {
      seen_ = pointer.world;
      keyed_ = false;
    }
    int cell = cell_;
    bool shown = keyed_;
    if (!keyed_ && pointer.on) {
      const int column = static_cast<int>(std::lround(pointer.world.x / field::kCellSize));
      const int lane = static_cast<int>(std::lround(field::laneY(0) - pointer.world.y));
      shown = column >= 0 && column < field::kColumns && lane >= 0 && lane < field::kLanes;
      if (shown) cell = lane * field::kColumns + column;
    }
    shown = shown && (t->choosing() || keyed_) && world().timeScale() > 0;
    if (t->refusals != refusals_) {
      refusals_ = t->refusals;
      shake_ = kShakeFrames;
    }
    s->setEnabled(shown || shake_ > 0);
    if (!shown && shake_ <= 0) return;
    const bool may = t->choosing() && t->wouldPlace(cell) && reachable(cell);
    const float flash = static_cast<float>(shake_) / kShakeFrames;
    s->color = shake_ > 0       ? Color{1, 0.15f, 0.1f, 0.35f + 0.3f * flash}
               : !t->choosing() ? Color{1, 1, 1, 0.3f}
               : may            ? Color{0.3f, 1, 0.35f, 0.4f}
                                : Color{1, 0.2f, 0.15f, 0.4f};
    Vec2 at = field::cellCenter(cell);
    if (shake_ > 0) {
      --shake_;
      if (!engine::PresentationSettings::read().reducedMotion)
        at.x += std::sin(flash * 40.0f) * 0.08f * flash;
    }
    gameObject().setPosition(at);
    s->sortingOrder = field::raftOrder(cell / field::kColumns) - 1;
  }

 private:
  // On the first level only the bases over the middle lane take a card.
  bool reachable(int cell) const {
    for (const auto& b : bases)
      if (const engine::Button* base = b.get(); base && base->enabled()) return cell / field::kColumns == 2;
    return true;
  }

  int cell_ = 2 * field::kColumns;
  bool keyed_ = false;
  Vec2 seen_{};
  int refusals_ = 0;
  int shake_ = 0;
};

}  // namespace

namespace {
// The titles read so far, in the language of the texts they were read from: kept with the texts'
// own tables in the services context, so a fresh context reads them afresh.
struct CardTitles {
  std::map<std::string, std::string, std::less<>> byPicture;
};
}  // namespace

std::string cardTitleOf(std::string_view picture) {
  auto& titles = engine::context().get<CardTitles>().byPicture;
  if (auto it = titles.find(picture); it != titles.end()) return it->second;
  std::string title;
  const auto cards = CardCatalogue::getListCards();
  for (std::size_t p = 0; p < cards.size() && p < Content::DescriptionKeys.size(); ++p)
    if (cards[p].name == picture) {
      try {
        title = Content(Content::DescriptionKeys[p]).title;
      } catch (const std::exception& e) {
        engine::log(e.what());
      }
    }
  titles.emplace(std::string(picture), title);
  return title;
}

std::string battleSceneFor(int level) { return std::string(levels::nearest(level).scene); }

GameObject& eventSystem(engine::World& w) {
  if (GameObject* found = w.find("EventSystem")) return *found;
  // Dying monsters leave real coins.
  static const bool coinsSet = [] {
    setMonsterCoin(coinTemplate());
    return true;
  }();
  (void)coinsSet;
  GameObject& es = w.createObject("EventSystem");
  w.keepAcrossScenes(es);
  TotalPlayer& t = es.addComponent<TotalPlayer>();
  const MonsterTemplates& m = monsterTemplates();
  t.monsters = m.monsters;
  for (const MonsterField& f : kMonsterFields) t.*f.total = m.find(f.name);
  for (const Card& c : CardCatalogue::getListCards()) {
    engine::TemplateRef unit = economyUnitTemplate(c.name);
    if (!unit) unit = unitTemplate(c.name);
    t.players.push_back(unit);
    t.cardSprite.push_back(c.name);
  }
  return es;
}

GoldCounterParts buildGoldCounter(engine::World& w, int startingGold) {
  GameObject& boardObject = w.createObject("Board", nullptr, kBoardAt);
  GameObject& counter = w.createObject("GoldCounter", &boardObject, kBoardAt, false);
  counter.addComponent<engine::Sprite>("gold", kCounterOrder, Vec2{0.7f, 0.7f});
  GameObject& point = w.createObject("Point", &counter, kBoardAt, false);
  point.setTag("Point");
  point.setLayer("Pickup");
  point.addComponent<engine::CircleCollider>(kCollectorRadius, true);
  auto& gold = counter.addComponent<Gold>();
  gold.currentGold = startingGold;
  const Vec2 goldLabelAt = canvasOf(kBoardAt) - Vec2{0, 70};
  gold.text = &kit::label(w, "GoldText", nullptr, goldLabelAt, {180, 50}, "", 38, kBarOrder + 1);
  return {boardObject.ref(), &gold, gold.text};
}

CoinCounterParts buildCoinCounter(engine::World& w) {
  GameObject& coinObject = w.createObject("Coin", nullptr, kCoinAt);
  coinObject.setTag("Coin");
  coinObject.setLayer("Pickup");
  coinObject.addComponent<engine::Sprite>("coin", kCounterOrder, Vec2{0.6f, 0.6f});
  coinObject.addComponent<engine::CircleCollider>(kCollectorRadius, true);
  auto& coin = coinObject.addComponent<Coin>();
  coin.text =
      &kit::label(w, "CoinText", nullptr, canvasOf(kCoinAt) + Vec2{120, 0}, {160, 50}, "", 38, kBarOrder + 1);
  return {coinObject.ref(), &coin, coin.text};
}

BattleBoards buildBoards(engine::World& w) {
  BattleBoards boards;
  boards.pause = board(w, "PauseBoard", "Resume", ScreenText::KeyResume, Color{0.25f, 0.3f, 0.45f, 1},
                       {"Escape", "Space", "P"});
  // The pause board also leads out of the battle: the same level again with the same deck (no
  // advert on the way), the level choice, and, on a second row, the settings and the almanac (which
  // open over the battle once its bar is there: see openAsides).
  addButtons(w, boards.pause, {{"Restart", ScreenText::KeyRestart}, {"Levels", ScreenText::KeyLevels}});
  addRow(w, boards.pause, {{"Settings", ScreenText::KeySettings}, {"Almanac", ScreenText::KeyAlmanac}});
  // Taller than the others, for the second row.
  if (GameObject* pause = boards.pause.board.get()) pause->getComponent<engine::UiRect>()->size = {1000, 600};
  engine::World* world = &w;
  if (engine::Button* restart = boards.pause.buttons[1].get())
    restart->addListener([world] { restartBattle(*world); });
  if (engine::Button* levels = boards.pause.buttons[2].get())
    levels->addListener([world] { Loading::goToLoading(*world, Loading::SCENE_LEVEL); });
  boards.win =
      board(w, "WinBoard", "Next", ScreenText::KeyNext, Color{0.3f, 0.55f, 0.3f, 1}, {"Return", "N"});
  boards.lose =
      board(w, "LoseBoard", "Retry", ScreenText::KeyRetry, Color{0.55f, 0.25f, 0.22f, 1}, {"Return", "R"});
  // A finished battle leads on to the next level, the same one again or the home screen.
  addButtons(w, boards.win, {{"Replay", ScreenText::KeyReplay}, {"Home", ScreenText::KeyHome}});
  addButtons(w, boards.lose, {{"Menu", ScreenText::KeyMenu}});
  // The win board also tells what the battle brought.
  GameObject& winBoard = *boards.win.board.get();
  // On an object of its own that is there from the start: on the hidden board it would only be
  // created when the board shows, after the win has already stored the coins and the new level.
  auto& summary = w.createObject("WinSummary").addComponent<WinSummary>();
  summary.board = boards.win.board;
  summary.text = &kit::label(w, "Summary", &winBoard, {960, 545}, {700, 90}, "", 34, kBoardOrder + 1,
                             kit::colors::kLight);
  return boards;
}

namespace {

// Card button k of the bar: its picture and button, cost, highlight, ready frame and cool-down fill.
void addCardButton(engine::World& w, GameObject& bar, int k, DeploymentBar& parts, CardImage& cardImage) {
  const Vec2 at{layout::kCardX0 + layout::kCardStep * static_cast<float>(k), layout::kCardY};
  GameObject& b = ui(w, "Card" + std::to_string(k), &bar, at, {layout::kCardWidth, layout::kCardHeight});
  b.setActive(false);
  b.addComponent<engine::Image>("", Color{1, 1, 1, 1});
  auto& button = b.addComponent<engine::Button>();
  button.shortcuts = {std::to_string((k + 1) % 10)};
  GameObject& cost = ui(w, "Cost", &b, at - Vec2{0, 55}, {110, 40}, kBarOrder + 1);
  auto& costText = cost.addComponent<engine::Text>("", 30, kit::colors::kLight);
  costText.bold = true;
  costText.outline = 3;
  // The key that chooses it, in the top left corner.
  engine::Text& hotkey =
      kit::label(w, "Key", &b, at + Vec2{-layout::kCardWidth / 2 + 16, layout::kCardHeight / 2 - 18},
                 {30, 34}, std::to_string(k + 1), 26, kBarOrder + 4, kit::colors::kLight);
  hotkey.bold = true;
  hotkey.outline = 3;
  GameObject& black =
      ui(w, "Black", &b, at, {layout::kCardWidth + 12, layout::kCardHeight + 12}, kBarOrder - 1);
  black.addComponent<engine::Image>("selected", Color{1, 0.95f, 0.3f, 1}).raycastTarget = false;
  black.setActive(false);
  GameObject& ready =
      ui(w, "Ready", &b, at, {layout::kCardWidth + 8, layout::kCardHeight + 8}, kBarOrder - 1);
  ready.addComponent<engine::Image>("ready", Color{1, 0.85f, 0.35f, 1}).raycastTarget = false;
  ready.setActive(false);
  GameObject& fill = ui(w, "Filler", &b, at, {layout::kCardWidth, layout::kCardHeight}, kBarOrder + 2);
  auto& fillImage = fill.addComponent<engine::Image>("cooling", Color{0.1f, 0.1f, 0.1f, 0.6f});
  fillImage.raycastTarget = false;
  fillImage.setEnabled(false);
  auto& delay = fill.addComponent<Delay>();
  delay.id = k;
  delay.text = &costText;
  GameObject& overlay = ui(w, "Overlay", &fill, at, {layout::kCardWidth, layout::kCardHeight}, kBarOrder + 3);
  auto& overlayImage = overlay.addComponent<engine::Image>("dark", Color{0, 0, 0, 0.3f});
  overlayImage.raycastTarget = false;
  overlayImage.setEnabled(false);
  delay.black = &overlayImage;
  auto& looks = b.addComponent<CardLook>();
  looks.button = &button;
  looks.filler = &fillImage;
  looks.selected = black.ref();
  looks.frame = ready.ref();
  looks.cost = &costText;
  parts.checks.push_back(&b.addComponent<CheckGold>());
  parts.buttons.push_back(&button);
  parts.blacks.push_back(black.ref());
  parts.fillers.push_back(&fillImage);
  parts.delays.push_back(&delay);
  parts.overlays.push_back(&overlayImage);
  cardImage.cardSelect.push_back(b.ref());
}

// The removal tool, double speed and pause, right of the cards.
void addBarTools(engine::World& w, GameObject& bar, DeploymentBar& parts) {
  GameObject& trumpet = ui(w, "Trumpet", &bar, {1480, 985}, {120, 120});
  trumpet.addComponent<engine::Image>("trumpet", Color{0.8f, 0.8f, 0.85f, 1});
  parts.trumpetButton = &trumpet.addComponent<engine::Button>();
  parts.trumpetButton->shortcuts = {"T"};
  GameObject& trumpetBlack = ui(w, "Black", &trumpet, {1480, 985}, {132, 132}, kBarOrder - 1);
  trumpetBlack.addComponent<engine::Image>("selected", Color{1, 0.95f, 0.3f, 1}).raycastTarget = false;
  trumpetBlack.setActive(false);
  parts.trumpetBlack = trumpetBlack.ref();

  GameObject& speedObject = ui(w, "Speed", &bar, {1660, 985}, {110, 110});
  parts.speedImage = &speedObject.addComponent<engine::Image>(kSpeedPictures[0]);
  parts.speedButton = &speedObject.addComponent<engine::Button>();
  parts.speedButton->shortcuts = {"F"};
  GameObject& pauseObject = ui(w, "Pause", &bar, {1800, 985}, {110, 110});
  pauseObject.addComponent<engine::Image>("pause");
  parts.pauseButton = &pauseObject.addComponent<engine::Button>();
  parts.pauseButton->shortcuts = {"Escape", "Space", "P"};
}

}  // namespace

DeploymentBar buildDeploymentBar(engine::World& w, const std::vector<engine::ObjectRef>& cells,
                                 const engine::Ref<Gold>& gold, const engine::Ref<TotalPlayer>& total,
                                 const BoardParts& pauseBoard) {
  DeploymentBar parts;
  GameObject& bar = ui(w, "Bar", nullptr, {960, 985}, {1920, 190}, kBarOrder - 1);
  bar.addComponent<engine::Image>("bar", Color{0.45f, 0.3f, 0.18f, 0.85f}).raycastTarget = false;
  parts.bar = bar.ref();
  // The pictures go on before each button's CheckGold looks, so CardImage comes first.
  GameObject& cards = w.createObject("Cards", &bar, bar.position(), false);
  auto& cardImage = cards.addComponent<CardImage>();
  parts.cardImage = &cardImage;
  for (int k = 0; k < layout::kCardButtons; ++k) addCardButton(w, bar, k, parts, cardImage);

  addBarTools(w, bar, parts);

  GameObject& tapObject = w.createObject("ButtonTap", &bar, bar.position(), false);
  auto& tap = tapObject.addComponent<Button_tap>();
  tap.trumpetButton = parts.trumpetButton;
  tap.trumpetBlack = parts.trumpetBlack;
  tap.buttons = parts.buttons;
  tap.blacks = parts.blacks;
  tap.fillers = parts.fillers;
  tap.blocks = cells;
  tap.gold = gold;
  tap.total = total;
  tap.pauseBoard = pauseBoard.board;
  tap.speedImage = parts.speedImage;
  tap.speedSprite = kSpeedPictures;
  const engine::Ref<Button_tap> tapRef(&tap);
  Button_tap::listen(*parts.pauseButton, tapRef, &Button_tap::onPauseClick);
  Button_tap::listen(*parts.speedButton, tapRef, &Button_tap::onSpeedClick);
  if (engine::Button* resume = pauseBoard.button.get())
    Button_tap::listen(*resume, tapRef, &Button_tap::onPauseClick);
  // The other mouse button drops a selected card or the armed tool; Page Up and Page Down (a
  // gamepad's shoulder buttons) choose the previous and the next card.
  tapObject.addComponent<engine::KeyHandler>().onKey = [tapRef](std::string_view key) {
    Button_tap* t = tapRef.get();
    if (!t) return false;
    if (key == "PageUp" || key == "PageDown") return !t->pause && t->selectNext(key == "PageDown" ? 1 : -1);
    return key == engine::kCancelKey && t->cancel();
  };
  parts.tap = tapRef;
  return parts;
}

namespace {

// The adverts: an interstitial between a finished battle and the next screen, and the offer.
void battleAdverts(engine::World& w, const GoldCounterParts& gold, const BattleBoards& boards) {
  const kit::ButtonParts offer = advertOffer(w);
  GameObject& advertObject = w.createObject("Adverts");
  auto& adverts = advertObject.addComponent<AdvertController>();
  adverts.addGold = offer.object;
  adverts.gold = [counter = gold.gold](std::int32_t value) {
    if (Gold* g = counter.get()) g->setGold(value);
  };
  const engine::Ref<AdvertController> advertsRef(&adverts);
  offer.button->addListener([advertsRef] {
    if (AdvertController* a = advertsRef.get()) a->ShowRewardedAd();
  });
  wireExits(adverts, boards.win, {BoardExit::Next, BoardExit::Replay, BoardExit::Home});
  wireExits(adverts, boards.lose, {BoardExit::Replay, BoardExit::Home});
}

// Leaving mid-battle asks first, on a board above the others.
void quitQuestion(engine::World& w, const engine::Ref<Button_tap>& tapRef) {
  const BoardParts quit = board(w, "QuitBoard", "Quit", ScreenText::KeyQuit, Color{0.93f, 0.87f, 0.72f, 1},
                                {"Return", "Q"}, kQuitOrder);
  quit.caption->text = ScreenText::getOr(ScreenText::KeyQuitQuestion, "Leave the game?");
  BattleCaptions::add(w, quit.caption, ScreenText::KeyQuitQuestion, "Leave the game?");
  quit.caption->fontSize = 48;
  quit.button->gameObject().setPosition({780, 430});
  quit.button->gameObject().getComponentInChildren<engine::Text>()->gameObject().setPosition({780, 430});
  quit.button->addListener([] { engine::requestQuit(); });
  kit::Style stayStyle;
  stayStyle.fontSize = 44;
  const kit::ButtonParts stay = kit::button(w, "Stay", quit.board.get(), {1140, 430}, {320, 110}, stayStyle,
                                            ScreenText::getOr(ScreenText::KeyStay, "Stay"), kQuitOrder + 1);
  BattleCaptions::add(w, stay.caption, ScreenText::KeyStay, "Stay");
  stay.button->shortcuts = {"Escape"};
  GameObject& asker = w.createObject("QuitQuestion");
  auto& question = asker.addComponent<QuitQuestion>();
  question.board = quit.board;
  question.tap = tapRef;
  const engine::Ref<QuitQuestion> questionRef(&question);
  asker.addComponent<engine::QuitGuard>().onQuitRequested = [questionRef] {
    if (QuitQuestion* q = questionRef.get()) q->ask();
  };
  stay.button->addListener([questionRef] {
    if (QuitQuestion* q = questionRef.get()) q->stay();
  });
}

// The pause board's Settings and Almanac open their screens over the paused battle; closing them
// leaves the battle as it stood, with what the settings changed read again.
void openAsides(engine::World& w, const BoardParts& pause, const engine::ObjectRef& bar) {
  engine::World* world = &w;
  auto reread = [world] {
    const bool hitBars = engine::PresentationSettings::read().hitBars;
    world->forEachObject([hitBars](GameObject& o) {
      if (auto* h = o.getComponent<HitBars>()) h->always = hitBars;
      if (auto* a = o.getComponent<AutoCollect>()) a->reread();
    });
  };
  const engine::ObjectRef board = pause.board;
  for (const auto& [k, aside] : {std::pair{3u, Aside::Settings}, std::pair{4u, Aside::Almanac}})
    if (engine::Button* b = k < pause.buttons.size() ? pause.buttons[k].get() : nullptr)
      b->addListener([world, aside = aside, board, bar, reread, opener = b->gameObject().ref()] {
        openOverBattle(*world, aside, board, bar, opener, reread);
      });
}

// The first level is played on big bases over the middle lane instead of the cells. A base is
// pressed by the name of the cell it stands for ("2.4"): the cells take no presses on that level,
// and the bases none on the others.
// Their buttons go to `baseButtons`, for the cell cursor.
std::vector<engine::Ref<engine::Image>> firstLevelBases(
    engine::World& w, const engine::Ref<Button_tap>& tapRef,
    std::vector<engine::Ref<engine::Button>>& baseButtons) {
  std::vector<engine::Ref<engine::Image>> bases;
  for (int col = 0; col < field::kColumns; ++col) {
    const int p = 2 * field::kColumns + col;
    GameObject& base = w.createObject(std::to_string(field::laneOfCell(p)) + "." + std::to_string(col),
                                      nullptr, field::cellCenter(p));
    base.addComponent<engine::Sprite>("base", kBaseOrder, Vec2{0.95f, 0.95f}).color = {1, 1, 1, 0.45f};
    base.addComponent<engine::BoxCollider>(Vec2{field::kCellSize, field::kCellSize}, true);
    bases.push_back(&base.addComponent<engine::Image>("base"));
    auto& baseButton = base.addComponent<engine::Button>();
    baseButton.setEnabled(false);
    baseButtons.push_back(&baseButton);
    baseButton.addListener([tapRef, p] {
      if (Button_tap* t = tapRef.get()) t->OnBlockClick(p);
    });
    base.addComponent<BaseMark>();
  }

  return bases;
}

// The wave director and the round slider.
void waveDirector(engine::World& w, const Battlefield& field, const BattleBoards& boards,
                  const DeploymentBar& bar, const std::vector<engine::Ref<engine::Button>>& blocks,
                  const std::vector<engine::Ref<engine::Image>>& bases, engine::AudioSource& effects) {
  GameObject& bottom = w.createObject("Bottom");
  GameObject& rounderObject = ui(w, "Rounder", &bottom, {1660, 40}, {440, 36});
  auto& rounder = rounderObject.addComponent<engine::Slider>();
  auto& spawn = bottom.addComponent<Spawn>();
  spawn.rounder = &rounder;
  auto& waves = bottom.addComponent<WaveLabel>();
  waves.spawn = &spawn;
  waves.text =
      &kit::label(w, "WaveText", &bottom, {1660, 84}, {440, 40}, "", 30, kBarOrder + 1, kit::colors::kLight);
  waves.text->bold = true;
  waves.text->outline = 2;
  engine::Text& warning = kit::label(w, "FinalWave", &bottom, {960, 760}, {1000, 120}, "", 80, kBannerOrder,
                                     Color{1, 0.35f, 0.25f, 1});
  warning.bold = true;
  warning.outline = 4;
  warning.gameObject().setActive(false);
  waves.warning = warning.gameObject().ref();
  for (std::size_t k = 0; k < field.spawnZones.size(); ++k) spawn.spawnZones[k] = field.spawnZones[k];
  spawn.winBoard = boards.win.board;
  spawn.pause = bar.pauseButton;
  spawn.blocks = blocks;
  spawn.bases = bases;
  spawn.audioSource = &effects;
  spawn.clip = "win";
}

// Night, weather and the sky's gold; the level decides which are on.
void nightAndWeather(engine::World& w, const Battlefield& field, BattleKind kind,
                     engine::AudioSource& musicSource) {
  GameObject& night = w.createObject("NightScreen", nullptr, field::kCameraCenter);
  night.addComponent<engine::Sprite>("night", kNightOrder, Vec2{16, 9}).color = {0.05f, 0.05f, 0.2f, 0.45f};
  night.setActive(false);
  GameObject& moon = w.createObject("Moon", nullptr, {10.9f, 4.9f});
  auto& moonSprite = moon.addComponent<engine::Sprite>("moon", kNightOrder + 1, Vec2{0.8f, 0.8f});
  moonSprite.setEnabled(false);
  moon.addComponent<NightCheck>().renderer = &moonSprite;
  GameObject& rain = w.createObject("Rain");
  dressRain(rain, field);
  rain.setActive(false);
  GameObject& clouds = w.createObject("CloudZone");
  dressClouds(w, clouds);
  clouds.setActive(false);
  // The river and the sea start with a few rafts on the water.
  if (kind != BattleKind::Ground) addRaftSpawner(w, field);
  GameObject& sky = w.createObject("SkyGold", nullptr, {field::kCameraCenter.x, 6.9f});
  sky.addComponent<SpawnGold>().gold = goldTemplate();

  w.createObject("AutoCollect").addComponent<AutoCollect>();

  GameObject& setup = w.createObject("GamePlay");
  auto& play = setup.addComponent<GamePlay>();
  play.audioSource = &musicSource;
  play.day = "day";
  play.night = "night";
  play.boss = "boss";
  play.nightScreen = night.ref();
  play.spawnGold = sky.ref();
  play.cloudZone = clouds.ref();
  play.rain = rain.ref();
}

}  // namespace

void buildBattle(engine::World& w, BattleKind kind) {
  w.camera().center = field::kCameraCenter;
  w.camera().halfHeight = field::kCameraHalfHeight;
  w.camera().background = backgroundOf(kind);

  GameObject& events = eventSystem(w);
  const engine::Ref<TotalPlayer> total = events.getComponent<TotalPlayer>();

  const std::vector<int> water = kind == BattleKind::Ground ? std::vector<int>{} : cellsOfLanes({3, 4});
  const Battlefield field = buildBattlefield(w, water);
  std::vector<engine::Ref<engine::Button>> blocks;
  for (const auto& cell : field.cells) blocks.push_back(&cell->addComponent<engine::Button>());

  // Sounds of the battle's events, and the music.
  GameObject& sound = w.createObject("Sound");
  auto& effects = sound.addComponent<engine::AudioSource>();
  GameObject& music = w.createObject("Music");
  auto& musicSource = music.addComponent<engine::AudioSource>();

  const GoldCounterParts gold = buildGoldCounter(w, layout::kStartingGold);
  buildCoinCounter(w);

  const BattleBoards boards = buildBoards(w);
  battleAdverts(w, gold, boards);

  const DeploymentBar bar =
      buildDeploymentBar(w, std::vector<engine::ObjectRef>(field.cells.begin(), field.cells.end()), gold.gold,
                         total, boards.pause);
  const engine::Ref<Button_tap> tapRef = bar.tap;

  quitQuestion(w, tapRef);
  openAsides(w, boards.pause, bar.bar);
  std::vector<engine::Ref<engine::Button>> baseButtons;
  const std::vector<engine::Ref<engine::Image>> bases = firstLevelBases(w, tapRef, baseButtons);
  waveDirector(w, field, boards, bar, blocks, bases, effects);

  // The lose zone at the player's end of the lanes.
  auto& lose = field.loseZone->addComponent<LoseZone>();
  lose.source = &effects;
  lose.clip = "lose";
  lose.loseBoard = boards.lose.board;
  lose.pause = bar.pauseButton;

  nightAndWeather(w, field, kind, musicSource);

  // The light on the cell a card would go on, and the keyboard's cell cursor.
  GameObject& cursorObject = w.createObject("CellCursor", nullptr, field::cellCenter(2 * field::kColumns));
  auto& lightSprite = cursorObject.addComponent<engine::Sprite>("selected", kBaseOrder, Vec2{0.96f, 0.96f});
  lightSprite.setEnabled(false);
  auto& cursor = cursorObject.addComponent<CellCursor>();
  cursor.tap = tapRef;
  cursor.light = &lightSprite;
  cursor.bases = baseButtons;
  const engine::Ref<CellCursor> cursorRef(&cursor);
  cursorObject.addComponent<engine::KeyHandler>().onKey = [cursorRef](std::string_view key) {
    CellCursor* c = cursorRef.get();
    return c && c->onKey(key);
  };

  // Hit-point bars over the monsters.
  w.createObject("HitBars").addComponent<HitBars>();

  // The level banner, gone after a moment.
  GameObject& banner = ui(w, "LevelBanner", nullptr, {960, 560}, {900, 160}, kBannerOrder);
  banner.addComponent<Level>();
  auto& bannerText =
      kit::label(w, "Text", &banner, {960, 560}, {900, 160}, "", 96, kBannerOrder, Color{1, 1, 0.85f, 1});
  bannerText.bold = true;
  bannerText.setEnabled(false);
}

}  // namespace content
