#pragma once
// Small builders for what the screens are made of: panels, labels, buttons with a caption, boards
// with a caption, card buttons with their cost (and, for the priced cards, a coin badge) and
// counters. Each returns handles to the parts a scene wires up, so a scene file reads as layout.
//
//   kit::ButtonParts back = kit::button(w, "Back", nullptr, {110, 1020}, {180, 70}, kit::Style::plain());
//   back.button->addListener(...);
//
// Everything sits on the 1920 x 1080 canvas; places are whole canvas points, not relative to the
// parent, and the parent only groups (activation, lookup by path).
#include <string>
#include <string_view>

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace content::kit {

// Colours the screens share.
namespace colors {
constexpr engine::Color kInk{0.2f, 0.15f, 0.1f, 1};
constexpr engine::Color kLight{1, 1, 0.92f, 1};
constexpr engine::Color kGold{0.95f, 0.8f, 0.3f, 1};
constexpr engine::Color kCream{0.96f, 0.9f, 0.76f, 1};
constexpr engine::Color kWood{0.45f, 0.3f, 0.18f, 0.92f};
constexpr engine::Color kShade{0, 0, 0, 0.45f};
}  // namespace colors

// What a button looks like: a picture (a sprite-map id, or empty for a plain fill) in a tint, and
// the caption's size and colour.
struct Style {
  std::string picture = "button";
  engine::Color tint = colors::kGold;
  int fontSize = 40;
  engine::Color ink = colors::kInk;
  bool bold = true;
};

// An object placed on the canvas: a UiRect and nothing else yet.
engine::GameObject& panel(engine::World& w, std::string name, engine::GameObject* parent, engine::Vec2 at,
                          engine::Vec2 size, int order);
// A panel with an image (a plain fill when `picture` is empty).
engine::GameObject& picture(engine::World& w, std::string name, engine::GameObject* parent, engine::Vec2 at,
                            engine::Vec2 size, std::string picture, engine::Color tint, int order);
// A text on the canvas.
engine::Text& label(engine::World& w, std::string name, engine::GameObject* parent, engine::Vec2 at,
                    engine::Vec2 size, std::string text, int fontSize, int order, engine::Color color = {});

struct ButtonParts {
  engine::ObjectRef object;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> caption;  // the child "Label"
};
// A pressable picture with a caption child "Label" (empty captions are allowed and filled later).
ButtonParts button(engine::World& w, std::string name, engine::GameObject* parent, engine::Vec2 at,
                   engine::Vec2 size, const Style& style, std::string caption = {}, int order = 10);

// Below this brightness (0..1) a background takes light letters, above it dark ones.
constexpr float kLightBackground = 0.55f;
// The ink that reads on `background`: kLight on dark colours, kInk on light ones.
engine::Color inkFor(engine::Color background);

struct BoardParts {
  engine::ObjectRef object;
  engine::Ref<engine::Text> caption;  // the child "Caption", near the top
};
// A board: a tinted panel with a caption child "Caption" in the ink its tint needs, inactive until
// something shows it.
BoardParts board(engine::World& w, std::string name, engine::Vec2 at, engine::Vec2 size, engine::Color tint,
                 int order);

struct CardButtonParts {
  engine::ObjectRef object;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> image;  // the card's picture
  engine::Ref<engine::Text> cost;    // the child "Cost": the gold the card costs in battle
  engine::ObjectRef coinBadge;       // the child "Coin" of a priced card, with its own picture
  engine::Ref<engine::Image> coinImage;
};
// A card's button: its picture, its gold cost below, and with `price` above 0 a coin badge "Coin"
// that shows the price in coins.
CardButtonParts cardButton(engine::World& w, std::string name, engine::GameObject* parent, engine::Vec2 at,
                           engine::Vec2 size, std::string cardPicture, int gold, int price, int order);

struct CounterParts {
  engine::ObjectRef object;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> text;  // the child "Text"
};
// An icon with a number beside it (coins on the menus).
CounterParts counter(engine::World& w, std::string name, engine::Vec2 at, std::string icon, int order);

// The menus' music: the object "Music" looping the tune "menu". Home, Settings, the level choice,
// the preview and the loading scene on its way to one of them all have it, so the tune plays on from
// one to the next.
inline constexpr std::string_view kMenuTune = "menu";
void menuMusic(engine::World& w);

}  // namespace content::kit
