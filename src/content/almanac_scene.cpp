/*
 * Builds the almanac screen: a grid of card and monster buttons on the left and one shared page on
 * the right. buildAlmanacPages creates the AlmanacPage component first, then hands it the grid
 * images and the page's texts; each grid button calls showCard or showMonster with its index,
 * which rewrites the page in place. The component reads the player's progress once, in onCreate.
 * Progress only changes colours here, so locked entries can still be opened and read.
 */
#include "content/almanac_scene.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <utility>

#include "content/almanac.h"
#include "content/scenes.h"
#include "content/ui_kit.h"
#include "data/card_catalogue.h"
#include "data/content.h"
#include "data/screen_text.h"
#include "data/sqlite.h"
#include "platform/log.h"
#include "platform/world.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Offsets added to the caller's `order`, so the whole screen can be stacked above another with its
// own layers kept in sequence.
constexpr int kBackdropOrder = 0;
constexpr int kPanelOrder = 5;
constexpr int kButtonOrder = 10;

// The grid of entries on the left, the page on the right.
constexpr int kColumns = 11;
// Positions are centres. The eleventh column stands at 90 + 10 * 112 = 1210 and the page's left
// edge at 1570 - 310 = 1260, so a twelfth column would run under the page.
constexpr float kX0 = 90, kStepX = 112;
constexpr float kCardsY0 = 870, kStepY = 112;
// Four card rows, at 870, 758, 646 and 534, fit above the monsters' heading at 420; a fifth, begun
// by the 45th card, would land on it at 422.
constexpr float kMonstersY0 = 350;
constexpr Vec2 kEntrySize{96, 96};
constexpr Vec2 kPageAt{1570, 500};
constexpr Vec2 kPageSize{620, 860};

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += (out.empty() ? "" : "\n") + l;
  return out;
}

}  // namespace

// The record is read before anything is coloured, because cardOpen and monsterMet depend on it. If
// reading fails, the page still opens with what was read so far. Only images and texts already
// handed over when this runs are tinted or filled.
void AlmanacPage::onCreate() {
  try {
    if (const auto players = SQLite::getPlayer(); !players.empty()) {
      level = players.front().level;
      cards = players.front().card;
    }
    for (const Shop& row : SQLite::getShop())
      if (row.buying) bought.push_back(row.name);
  } catch (const std::exception& e) {
    engine::log(std::string("Almanac: ") + e.what());
  }
  constexpr Color kLocked{0.4f, 0.4f, 0.4f, 0.8f};
  for (std::size_t p = 0; p < cardImages.size(); ++p)
    if (engine::Image* i = cardImages[p].get(); i && !cardOpen(static_cast<int>(p))) i->color = kLocked;
  for (std::size_t k = 0; k < monsterImages.size(); ++k)
    if (engine::Image* i = monsterImages[k].get(); i && !monsterMet(static_cast<int>(k))) i->color = kLocked;
  showCard(0);
}

bool AlmanacPage::cardOpen(int position) const {
  const auto& all = allCardFacts();
  if (position < 0 || static_cast<std::size_t>(position) >= all.size()) return false;
  const CardFacts& f = all[static_cast<std::size_t>(position)];
  // A card with a price opens by purchase alone, whatever the level. The others open in catalogue
  // order: with `cards` at 5, positions 0 to 4 are open.
  if (f.price > 0) return std::find(bought.begin(), bought.end(), f.name) != bought.end();
  return position < cards;
}

bool AlmanacPage::monsterMet(int index) const {
  const auto& all = allMonsterFacts();
  if (index < 0 || static_cast<std::size_t>(index) >= all.size()) return false;
  // A first level of 0 means no wave brings the monster, so it does not count as met; one that
  // first comes in level 7 counts from `level` 7 on.
  const int first = all[static_cast<std::size_t>(index)].firstLevel;
  return first > 0 && first <= level;
}

void AlmanacPage::showCard(int position) {
  const auto& all = allCardFacts();
  if (position < 0 || static_cast<std::size_t>(position) >= all.size()) return;
  const CardFacts& f = all[static_cast<std::size_t>(position)];
  std::string cardTitle = f.name, cardText;
  if (static_cast<std::size_t>(position) < Content::DescriptionKeys.size()) {
    try {
      const Content c(Content::DescriptionKeys[static_cast<std::size_t>(position)]);
      cardTitle = c.title;
      cardText = c.content;
    } catch (const std::exception& e) {
      engine::log(e.what());
    }
  }
  if (engine::Image* p = picture.get()) {
    p->picture = f.name;
    p->color = cardOpen(position) ? Color{1, 1, 1, 1} : Color{0.45f, 0.45f, 0.45f, 1};
  }
  if (engine::Text* t = title.get()) t->text = cardTitle;
  if (engine::Text* t = text.get()) t->text = cardText;
  if (engine::Text* t = facts.get()) t->text = joined(cardLines(f));
  if (engine::Text* t = unlock.get()) {
    if (f.price > 0)
      t->text = ScreenText::fill(ScreenText::getOr(ScreenText::KeyPrice, "Price: {0} coins"),
                                 std::to_string(f.price));
    else
      t->text = ScreenText::fill(ScreenText::getOr(ScreenText::KeyOpensAt, "opens at level {0}"),
                                 std::to_string(f.unlockLevel));
    // Red marks a condition still to be met; the line stays, in ink, once the card is open.
    t->color = cardOpen(position) ? kit::colors::kInk : Color{0.7f, 0.15f, 0.1f, 1};
  }
}

void AlmanacPage::showMonster(int index) {
  const auto& all = allMonsterFacts();
  if (index < 0 || static_cast<std::size_t>(index) >= all.size()) return;
  const MonsterFacts& f = all[static_cast<std::size_t>(index)];
  if (engine::Image* p = picture.get()) {
    p->picture = f.name;
    p->color = monsterMet(index) ? Color{1, 1, 1, 1} : Color{0.45f, 0.45f, 0.45f, 1};
  }
  if (engine::Text* t = title.get()) t->text = monsterTitle(f.name);
  if (engine::Text* t = text.get()) t->text = monsterDoes(f.name);
  std::vector<std::string> lines = monsterLines(f);
  if (engine::Text* t = unlock.get()) {
    // The first level stands on its own line, red while the player has not got there.
    t->text = lines.size() > 2 ? lines.back() : "";
    t->color = monsterMet(index) ? kit::colors::kInk : Color{0.7f, 0.15f, 0.1f, 1};
  }
  // Removed only after the unlock text was taken from it, and also when there is no unlock text to
  // fill, so the facts keep just hit points and speed.
  if (lines.size() > 2) lines.pop_back();
  if (engine::Text* t = facts.get()) t->text = joined(lines);
}

void buildAlmanacPages(engine::World& w, GameObject* parent, int order, std::function<void()> onBack) {
  const int backdropOrder = order + kBackdropOrder, panelOrder = order + kPanelOrder,
            buttonOrder = order + kButtonOrder;
  kit::picture(w, "Backdrop", parent, {960, 540}, {1920, 1080}, "", Color{0.3f, 0.42f, 0.32f, 1},
               backdropOrder)
      .getComponent<engine::Image>()
      ->raycastTarget = false;

  GameObject& pageObject = w.createObject("AlmanacPage", parent);
  auto& page = pageObject.addComponent<AlmanacPage>();
  // The listeners hold this reference and look it up on each click, so a click that finds no page
  // does nothing.
  const engine::Ref<AlmanacPage> ref(&page);

  // The title first: a panel's board event reads its first text.
  kit::label(w, "Title", parent, {700, 1015}, {700, 100},
             ScreenText::getOr(ScreenText::KeyAlmanac, "Almanac"), 64, panelOrder, kit::colors::kLight)
      .bold = true;
  kit::Style backStyle;
  backStyle.tint = {0.85f, 0.88f, 0.95f, 1};
  const kit::ButtonParts back =
      kit::button(w, "Back", parent, {150, 1015}, {240, 90}, backStyle, "<", buttonOrder);
  back.button->shortcuts = {"Escape"};
  back.button->addListener(std::move(onBack));

  // The cards, then the monsters, each under its heading.
  kit::label(w, "CardsHeading", parent, {700, 940}, {1300, 40},
             ScreenText::getOr(ScreenText::KeyCards, "Cards"), 32, panelOrder, kit::colors::kLight);
  const auto& cards = allCardFacts();
  for (std::size_t p = 0; p < cards.size(); ++p) {
    // Filled row by row from the top left: position 12 falls in column 1 of row 1, at x 90 + 112 =
    // 202 and y 870 - 112 = 758.
    const Vec2 at{kX0 + kStepX * static_cast<float>(p % kColumns),
                  kCardsY0 - kStepY * static_cast<float>(p / kColumns)};
    kit::Style s;
    s.picture = cards[p].name;
    s.tint = {1, 1, 1, 1};
    const kit::ButtonParts b = kit::button(w, cards[p].name, parent, at, kEntrySize, s, "", buttonOrder);
    // Pushed in catalogue order, so cardImages[p] belongs to position p; onCreate relies on this
    // when it tints locked cards.
    page.cardImages.push_back(b.image);
    const int position = static_cast<int>(p);
    b.button->addListener([ref, position] {
      if (AlmanacPage* a = ref.get()) a->showCard(position);
    });
    // The plate is 8 larger than the button, a rim of 4 on each side, and one order lower, so it
    // lies behind the picture. It takes no pointer hits, leaving them to the button.
    kit::picture(w, "Plate", b.object.get(), at, kEntrySize + Vec2{8, 8}, "", Color{0.96f, 0.9f, 0.76f, 0.6f},
                 buttonOrder - 1)
        .getComponent<engine::Image>()
        ->raycastTarget = false;
  }
  kit::label(w, "MonstersHeading", parent, {700, kMonstersY0 + 70}, {1300, 40},
             ScreenText::getOr(ScreenText::KeyMonsters, "Monsters"), 32, panelOrder, kit::colors::kLight);
  const auto& monsters = allMonsterFacts();
  for (std::size_t k = 0; k < monsters.size(); ++k) {
    // Eight to a row with wider steps, 134.4 across and 123.2 down: index 9 is at x 264.4, y
    // 226.8. A fourth row, begun by the 25th monster, would be centred at -19.6, below the screen.
    const Vec2 at{kX0 + 40 + kStepX * 1.2f * static_cast<float>(k % 8),
                  kMonstersY0 - kStepY * 1.1f * static_cast<float>(k / 8)};
    kit::Style s;
    s.picture = monsters[k].name;
    s.tint = {1, 1, 1, 1};
    const kit::ButtonParts b =
        kit::button(w, monsters[k].name, parent, at, kEntrySize + Vec2{10, 10}, s, "", buttonOrder);
    page.monsterImages.push_back(b.image);
    const int index = static_cast<int>(k);
    b.button->addListener([ref, index] {
      if (AlmanacPage* a = ref.get()) a->showMonster(index);
    });
    kit::picture(w, "Plate", b.object.get(), at, kEntrySize + Vec2{18, 18}, "",
                 Color{0.55f, 0.3f, 0.3f, 0.6f}, buttonOrder - 1)
        .getComponent<engine::Image>()
        ->raycastTarget = false;
  }

  // The page.
  GameObject& sheet =
      kit::picture(w, "Page", parent, kPageAt, kPageSize, "board", kit::colors::kCream, panelOrder);
  sheet.getComponent<engine::Image>()->raycastTarget = false;
  GameObject& pic = kit::picture(w, "Picture", &sheet, kPageAt + Vec2{0, 300}, {200, 200}, "", {1, 1, 1, 1},
                                 panelOrder + 1);
  pic.getComponent<engine::Image>()->raycastTarget = false;
  page.picture = pic.getComponent<engine::Image>();
  // This and the texts below start empty; showCard and showMonster fill them. Their places are
  // offsets from the page's centre, so they move with kPageAt.
  engine::Text& title = kit::label(w, "EntryTitle", &sheet, kPageAt + Vec2{0, 160}, {580, 70}, "", 44,
                                   panelOrder + 1, kit::colors::kInk);
  title.bold = true;
  page.title = &title;
  page.text = &kit::label(w, "EntryText", &sheet, kPageAt + Vec2{0, 20}, {560, 200}, "", 28, panelOrder + 1,
                          kit::colors::kInk);
  page.facts = &kit::label(w, "EntryFacts", &sheet, kPageAt + Vec2{0, -190}, {560, 200}, "", 32,
                           panelOrder + 1, kit::colors::kInk);
  engine::Text& unlock = kit::label(w, "EntryUnlock", &sheet, kPageAt + Vec2{0, -350}, {560, 60}, "", 32,
                                    panelOrder + 1, kit::colors::kInk);
  unlock.bold = true;
  page.unlock = &unlock;
}

void buildAlmanac(engine::World& w) {
  w.camera().background = {0.28f, 0.4f, 0.3f, 1};
  engine::World* world = &w;
  // The world is captured by pointer, so it must still exist when the button is pressed.
  buildAlmanacPages(w, nullptr, 0, [world] { backFromAside(*world); });
}

}  // namespace content
