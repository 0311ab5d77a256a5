/*
 * Builds screen widgets in layers: panel makes an object with its rectangle, picture and label add
 * an image or a text to one, and button, board, cardButton and counter combine these and return
 * handles to the parts. Children are placed by adding an offset to the parent's own `at`, with
 * positive y pointing up. Drawing order is also counted from the caller's `order`, so overlapping
 * pieces stack predictably. Nothing is remembered between calls.
 */
#include "content/ui_kit.h"

#include <utility>

namespace content::kit {

using engine::GameObject;
using engine::Vec2;

GameObject& panel(engine::World& w, std::string name, GameObject* parent, Vec2 at, Vec2 size, int order) {
  // Canvas places are given whole, not relative to the parent.
  GameObject& o = w.createObject(std::move(name), parent, at, false);
  o.addComponent<engine::UiRect>(size, order);
  return o;
}

GameObject& picture(engine::World& w, std::string name, GameObject* parent, Vec2 at, Vec2 size,
                    std::string pictureId, engine::Color tint, int order) {
  GameObject& o = panel(w, std::move(name), parent, at, size, order);
  o.addComponent<engine::Image>(std::move(pictureId), tint);
  return o;
}

engine::Text& label(engine::World& w, std::string name, GameObject* parent, Vec2 at, Vec2 size,
                    std::string text, int fontSize, int order, engine::Color color) {
  GameObject& o = panel(w, std::move(name), parent, at, size, order);
  return o.addComponent<engine::Text>(std::move(text), fontSize, color);
}

ButtonParts button(engine::World& w, std::string name, GameObject* parent, Vec2 at, Vec2 size,
                   const Style& style, std::string caption, int order) {
  GameObject& o = picture(w, std::move(name), parent, at, size, style.picture, style.tint, order);
  ButtonParts parts;
  parts.object = o.ref();
  parts.image = o.getComponent<engine::Image>();
  parts.button = &o.addComponent<engine::Button>();
  // The caption box is 8 points in from each side and 4 from top and bottom: a 180 x 70 button
  // gets a 164 x 62 box. It draws one order above the picture so the picture can't cover it.
  engine::Text& text =
      label(w, "Label", &o, at, size - Vec2{16, 8}, std::move(caption), style.fontSize, order + 1, style.ink);
  text.bold = style.bold;
  parts.caption = &text;
  return parts;
}

// Weighs the channels by how bright they look and ignores alpha. kGold gives about 0.79, so dark
// ink; kWood gives about 0.33, so light ink. Exactly kLightBackground counts as light.
engine::Color inkFor(engine::Color background) {
  const float light = 0.299f * background.r + 0.587f * background.g + 0.114f * background.b;
  return light < kLightBackground ? colors::kLight : colors::kInk;
}

BoardParts board(engine::World& w, std::string name, Vec2 at, Vec2 size, engine::Color tint, int order) {
  GameObject& b = picture(w, std::move(name), nullptr, at, size, "board", tint, order);
  b.addComponent<engine::Panel>();
  BoardParts parts;
  parts.object = b.ref();
  // The caption's centre lies 110 below the top edge and its box is 150 high, so 35 points stay
  // free above it. The text starts empty for the scene to fill.
  engine::Text& caption = label(w, "Caption", &b, at + Vec2{0, size.y / 2 - 110}, {size.x - 60, 150}, "", 56,
                                order + 1, inkFor(tint));
  caption.bold = true;
  // Light letters get a thin dark rim, so they stay clear over the board's texture and a shaded
  // field.
  if (caption.color == colors::kLight) {
    caption.outline = 2;
    caption.outlineColor = {0.12f, 0.08f, 0.05f, 0.85f};
  }
  parts.caption = &caption;
  b.setActive(false);
  return parts;
}

CardButtonParts cardButton(engine::World& w, std::string name, GameObject* parent, Vec2 at, Vec2 size,
                           std::string cardPicture, int gold, int price, int order) {
  CardButtonParts parts;
  // The plate behind the picture is part of the button's look, not a separate press target.
  GameObject& o = panel(w, std::move(name), parent, at, size, order);
  parts.object = o.ref();
  parts.image = &o.addComponent<engine::Image>(std::move(cardPicture), engine::Color{1, 1, 1, 1});
  parts.button = &o.addComponent<engine::Button>();
  // The plate shows as a 5 point rim around the picture. With it, a card spans `order - 1` to
  // `order + 3`, which neighbours that overlap it must allow for.
  GameObject& plate =
      picture(w, "Plate", &o, at, size + Vec2{10, 10}, "card_plate", colors::kCream, order - 1);
  plate.getComponent<engine::Image>()->raycastTarget = false;
  // The 34 high strip is centred 18 above the bottom edge, leaving 1 point below it.
  const Vec2 costAt = at - Vec2{0, size.y / 2 - 18};
  GameObject& costBack = picture(w, "CostBack", &o, costAt, {size.x - 16, 34}, "",
                                 engine::Color{0.2f, 0.14f, 0.08f, 0.75f}, order + 1);
  costBack.getComponent<engine::Image>()->raycastTarget = false;
  engine::Text& cost =
      label(w, "Cost", &o, costAt, {size.x - 16, 34}, std::to_string(gold), 26, order + 2, colors::kLight);
  cost.bold = true;
  parts.cost = &cost;
  // With a price of 0 or less, coinBadge and coinImage keep their default values, so check them
  // before use.
  if (price > 0) {
    const Vec2 badgeAt = at + Vec2{0, size.y / 2 - 20};
    GameObject& badge = picture(w, "Coin", &o, badgeAt, {size.x - 6, 40}, "coin_badge",
                                engine::Color{0.98f, 0.82f, 0.25f, 1}, order + 2);
    badge.getComponent<engine::Image>()->raycastTarget = false;
    parts.coinBadge = badge.ref();
    parts.coinImage = badge.getComponent<engine::Image>();
    engine::Text& priceText = label(w, "Price", &badge, badgeAt, {size.x - 6, 40}, std::to_string(price), 24,
                                    order + 3, colors::kInk);
    priceText.bold = true;
  }
  return parts;
}

CounterParts counter(engine::World& w, std::string name, Vec2 at, std::string icon, int order) {
  GameObject& o =
      picture(w, std::move(name), nullptr, at, {80, 80}, std::move(icon), engine::Color{1, 1, 1, 1}, order);
  CounterParts parts;
  parts.object = o.ref();
  parts.icon = o.getComponent<engine::Image>();
  // The 160 wide text box begins 40 right of `at`, just where the 80 wide icon ends; as they don't
  // overlap, both can share one order.
  parts.text = &label(w, "Text", &o, at + Vec2{120, 0}, {160, 60}, "", 44, order, colors::kLight);
  parts.text->bold = true;
  return parts;
}

void menuMusic(engine::World& w) {
  auto& source = w.createObject("Music").addComponent<engine::AudioSource>();
  source.clip = std::string(kMenuTune);
  source.loop = true;
  source.play();
}

}  // namespace content::kit
